/*
 * Adds a sine of the absolute game time to a position saved once in Start, so rounding errors do
 * not build up from frame to frame.
 */
#include "game/world/oscillate.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/clock.h"

namespace game {

void Oscillate::Start() {
    _initPos = Owner().Position();
}

void Oscillate::Update() {
    // With height 2 and speed 3, half a second gives sin(1.5) * 2, a lift of about 1.995.
    const double lift = std::sin(static_cast<double>(speed) * engine::Time::GameTime()) * height;
    Owner().SetPosition({_initPos.x, _initPos.y + static_cast<float>(lift), _initPos.z});
}

void Oscillate::Describe(engine::TypeInfo<Oscillate>& t) {
    t.Field("height", &Oscillate::height)
        .Field("speed", &Oscillate::speed)
        .Field("_initPos", &Oscillate::_initPos);
}

namespace {
const bool registered = engine::RegisterComponent<Oscillate>("Oscillate");
}

}  // namespace game
