#pragma once

namespace engine {

// The driver's controls for one physics step. Throttle -1 (full reverse) to 1: against the
// direction of travel it brakes first. Brake 0 to 1. Steer -1 (full left) to 1 (full right).
struct DrivingCommand {
    float Throttle = 0;
    float Brake = 0;
    float Steer = 0;
    bool Handbrake = false;
};

}  // namespace engine
