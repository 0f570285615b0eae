#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "game/play/cargo_carrier.h"

namespace game {

class LevelInPlay;

// The trailer's share of the world rules: its start marker, the cargo chosen in the menu, dropping
// a cargo on request, and the truck's trigger rules, with the target counting it hitched or not.
class TrailerHandler : public engine::Component, public CargoCarrier {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Entry n - 1 for off-road level n.
    std::vector<ObjectRef> TrailerStartingPos;
    // Only entry 0 is used, for every parking level.
    std::vector<ObjectRef> TrailerParkingPos;
    // Entry i is the model of cargo index i, the menu's indices.
    std::vector<ObjectRef> FromCargoList;
    // Shown together with cargos 0 and 1.
    ObjectRef Cell;
    bool islevelFail = false;
    engine::Ref<LevelInPlay> PlayHndler;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Shows cargo `WhichCargoNo` and leaves it behind: it no longer moves with the trailer.
    void OnSelectTrailerCargo(int WhichCargoNo) override;
    engine::Routine RollBack();

    static void Describe(engine::TypeInfo<TrailerHandler>& t);

private:
    // Trucks that take no trailer drive without one: a trailer active anyway takes no part.
    [[nodiscard]] static bool Ignored();
    [[nodiscard]] bool IsTrailer() const;
};

}  // namespace game
