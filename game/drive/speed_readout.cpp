/*
 * Each frame turns the player vehicle's speed into a rounded figure, so -4.2 m/s gives 15, and
 * touches the text only on a change.
 */
#include "game/drive/speed_readout.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"

namespace game {

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
}

void SpeedReadout::Update() {
    const engine::CarController* truck = engine::PlayerVehicle::Current();
    const int kmh = truck ? static_cast<int>(std::lround(std::abs(truck->Speed) * kKmhPerMetrePerSecond)) : 0;
    if (kmh == shown_) return;
    auto* text = Owner().GetComponent<engine::Text>();
    if (!text) return;
    // Recorded only once a text was found, so a missing one is looked for again next frame.
    shown_ = kmh;
    text->Value = std::to_string(kmh);
}

void SpeedReadout::Describe(engine::TypeInfo<SpeedReadout>&) {}

namespace {
const bool registered = engine::RegisterComponent<SpeedReadout>("SpeedReadout");
}

}  // namespace game
