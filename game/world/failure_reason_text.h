#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/widgets.h"
#include "game/world/level_failure.h"

namespace game {

class LevelInPlay;

// Writes the failed panel's line that says why the level failed: the words of the object that
// failed it (FailureReason) where it has them, else the words the scene gives for its kind of
// failure. It sits on the failure overlay, which comes up as the level fails, so the line is written
// once, seconds before the panel shows it.
class FailureReasonText : public engine::Component {
public:
    engine::Ref<engine::Text> Line;
    std::string FailureZone;
    std::string Obstacle;
    std::string CargoDropped;
    std::string Fallen;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<FailureReasonText>& t);

private:
    [[nodiscard]] const std::string& WordsFor(FailureCause cause) const;

    engine::Ref<LevelInPlay> handler_;
    bool written_ = false;
};

}  // namespace game
