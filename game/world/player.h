#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace game {

class LevelInPlay;

// The truck's share of the world rules: puts the truck at its level's start marker and turns its
// trigger contacts into failure, the parking fill, completion and the barrier gates' signal.
class Player : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef HeadLight;
    // Entry n - 1 for off-road level n.
    std::vector<ObjectRef> PlayerStartingPos;
    // Only entry 0 is used, for every parking level.
    std::vector<ObjectRef> PlayerStartingPosParking;
    bool islevelFail = false;
    engine::Ref<LevelInPlay> PlayHndler;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Routine RollBack();

    static void Describe(engine::TypeInfo<Player>& t);

private:
    [[nodiscard]] bool IsVehicle() const;
    // The target counts the truck while its trailer is hitched; a truck that takes no trailer
    // always counts, or its levels could never be completed.
    [[nodiscard]] static bool TargetCounts();
};

}  // namespace game
