#include "game/drive/control_switch.h"

#include "engine/controls/driving_input.h"
#include "engine/core/world.h"
#include "game/drive/play_handler.h"

namespace game {

// What the player sees is what steers: a restarted scene shows its own layout, whatever the last
// choice was.
void ControlSwitch::Start() {
    const PlayHandler* handler = engine::FindObjectOfType<PlayHandler>();
    if (!handler || !handler->ArrowsControl) return;
    engine::DrivingInput::SetSteeringSource(handler->ArrowsControl->ActiveSelf()
                                                ? engine::SteeringSource::Arrows
                                                : engine::SteeringSource::Wheel);
}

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
