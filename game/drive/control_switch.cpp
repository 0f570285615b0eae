#include "game/drive/control_switch.h"

#include "engine/vehicle/driving_input.h"
#include "game/drive/play_handler.h"

namespace game {

void ControlSwitch::Update() {
    if (!PlayHandler::WhichControl) return;
    PlayHandler::WhichControl = false;
    engine::DrivingInput::SetSteeringSource(PlayHandler::IsSteering ? engine::SteeringSource::Arrows
                                                                    : engine::SteeringSource::Wheel);
}

void ControlSwitch::Describe(engine::TypeInfo<ControlSwitch>&) {}

namespace {
const bool registered = engine::RegisterComponent<ControlSwitch>("ControlSwitch");
}

}  // namespace game
