/*
 * Writes the caption once, in Start, from the run's choice, so a choice or language changed later
 * does not reach a caption already written.
 */
#include "game/drive/level_caption.h"

#include "engine/core/game_object.h"
#include "engine/ui/translation.h"
#include "engine/ui/widgets.h"
#include "game/state/run_choice.h"

namespace game {

void LevelCaption::Start() {
    auto* text = Owner().GetComponent<engine::Text>();
    if (!text) return;
    const std::string& mode = CurrentRun::Choice.Offroad ? OffroadName : ParkingName;
    // Only the name goes through the translation; the level number is appended as plain digits.
    text->Value = std::string(engine::Translation::Of(mode)) + " " + std::to_string(CurrentRun::Choice.Level);
}

void LevelCaption::Describe(engine::TypeInfo<LevelCaption>& t) {
    t.Field("OffroadName", &LevelCaption::OffroadName).Field("ParkingName", &LevelCaption::ParkingName);
}

namespace {
const bool registered = engine::RegisterComponent<LevelCaption>("LevelCaption");
}

}  // namespace game
