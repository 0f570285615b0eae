/*
 * Turns the player truck's speed from metres per second into a whole km/h figure and a gear
 * letter, rewriting a text when its own part has changed.
 */
#include "game/drive/speed_readout.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"

namespace game {

namespace {

constexpr float kKmhPerMetrePerSecond = 3.6f;

}  // namespace

void SpeedReadout::Update() {
    const engine::CarController* truck = engine::PlayerVehicle::Current();
    const float speed = truck ? truck->Speed : 0;
    // The sign is dropped for the figure, so -5 m/s reads 18; 0.1 m/s is 0.36 km/h and rounds to
    // 0.
    const int kmh = static_cast<int>(std::lround(std::abs(speed) * kKmhPerMetrePerSecond));
    // The mark follows the figure: a truck that reads 0 km/h is standing, whichever way it creeps.
    const Way way = kmh == 0 ? Way::Standing : (speed < 0 ? Way::Backing : Way::Ahead);
    if (kmh == shownKmh_ && way == shownWay_) return;
    // The shown values are recorded after this check, so without a Text the update is tried again
    // next frame.
    auto* text = Owner().GetComponent<engine::Text>();
    if (!text) return;
    if (kmh != shownKmh_) text->Value = std::to_string(kmh);
    if (Gear && way != shownWay_) Gear->Value.assign(1, GearMark(way));
    shownKmh_ = kmh;
    shownWay_ = way;
}

// Unknown is just the starting value of shownWay_, which makes the first Update differ and write.
char SpeedReadout::GearMark(Way way) {
    switch (way) {
        case Way::Ahead:
            return 'D';
        case Way::Backing:
            return 'R';
        case Way::Standing:
        case Way::Unknown:
            break;
    }
    return 'N';
}

void SpeedReadout::Describe(engine::TypeInfo<SpeedReadout>& t) {
    t.Field("Gear", &SpeedReadout::Gear);
}

namespace {
const bool registered = engine::RegisterComponent<SpeedReadout>("SpeedReadout");
}

}  // namespace game
