/*
 * Publishes the driving-scene controller's four scene references by name and registers the type; a
 * derived class supplies the completion step, which is pure virtual here.
 */
#include "game/play/level_in_play.h"

#include "engine/ui/widgets.h"

namespace game {

void LevelInPlay::Describe(engine::TypeInfo<LevelInPlay>& t) {
    t.Field("ScreenButtons", &LevelInPlay::ScreenButtons)
        .Field("OverPanel", &LevelInPlay::OverPanel)
        .Field("ParkingImage", &LevelInPlay::ParkingImage)
        .Field("ParkingFillImage", &LevelInPlay::ParkingFillImage);
}

namespace {
const bool registered = engine::RegisterComponent<LevelInPlay>("LevelInPlay");
}

}  // namespace game
