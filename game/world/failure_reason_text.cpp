/*
 * Finds the level's handler once, then asks it every frame whether a failure has been noted, and
 * copies the words for it into the panel's line. The failure's own Reason comes first, with
 * WordsFor as the fallback. After that one write, written_ ends the asking.
 */
#include "game/world/failure_reason_text.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/play/level_in_play.h"

namespace game {

void FailureReasonText::Start() {
    handler_ = engine::FindObjectOfType<LevelInPlay>();
}

void FailureReasonText::Update() {
    if (written_ || !handler_ || !Line) return;
    const LevelFailure failure = FailureOf(*handler_);
    if (failure.Cause == FailureCause::None) return;
    Line->Value = failure.Reason.empty() ? WordsFor(failure.Cause) : failure.Reason;
    written_ = true;
}

const std::string& FailureReasonText::WordsFor(FailureCause cause) const {
    switch (cause) {
        case FailureCause::Obstacle:
            return Obstacle;
        case FailureCause::CargoDropped:
            return CargoDropped;
        case FailureCause::Fallen:
            return Fallen;
        // None is listed only to complete the switch: Update returns on it before any words are
        // looked up.
        case FailureCause::FailureZone:
        case FailureCause::None:
            break;
    }
    return FailureZone;
}

void FailureReasonText::Describe(engine::TypeInfo<FailureReasonText>& t) {
    t.Field("Line", &FailureReasonText::Line)
        .Field("FailureZone", &FailureReasonText::FailureZone)
        .Field("Obstacle", &FailureReasonText::Obstacle)
        .Field("CargoDropped", &FailureReasonText::CargoDropped)
        .Field("Fallen", &FailureReasonText::Fallen);
}

namespace {
const bool registered = engine::RegisterComponent<FailureReasonText>("FailureReasonText");
}

}  // namespace game
