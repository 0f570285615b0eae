#pragma once

#include "engine/vehicle/driving_command.h"

namespace engine {

// Which on-screen control steers: the arrow buttons or the steering wheel.
enum class SteeringSource { Arrows, Wheel };

enum class DrivingButton { Throttle, Brake, Left, Right, Handbrake };

// One physics step of driving as the player vehicle takes it.
struct DrivingStep {
    DrivingCommand Command;
    SteeringSource Source = SteeringSource::Arrows;
    bool Hitch = false;  // the hitch control was pressed
};

// Sees, and may replace, every step of driving the player vehicle takes (a recorder, a replay).
class DrivingTap {
public:
    virtual ~DrivingTap() = default;
    virtual void OnStep(DrivingStep& step) = 0;
};

// The keys the keyboard drives with, as the window layer sees them this frame.
struct DrivingKeys {
    bool Up = false;     // arrow up or W
    bool Down = false;   // arrow down or S
    bool Left = false;   // arrow left or A
    bool Right = false;  // arrow right or D
    bool Space = false;  // handbrake
};

// A gamepad's state: left stick across steers, the right trigger drives, the left trigger brakes
// (and reverses from a standstill), the south button holds the handbrake.
struct GamepadState {
    float LeftStickX = 0;    // -1 to 1
    float RightTrigger = 0;  // 0 to 1
    float LeftTrigger = 0;   // 0 to 1
    bool South = false;
};

// The player's driving input, merged from the keyboard, a gamepad, the on-screen arrow buttons and
// the on-screen steering wheel (only the selected on-screen source steers), or replaced by a
// scripted hold. The registered player vehicle reads it every physics step.
class DrivingInput {
public:
    // Devices report their current state (the window layer, every frame).
    static void SetKeys(const DrivingKeys& keys);
    static void SetGamepad(const GamepadState& pad);
    // On-screen controls report every frame while they are held or turned; one that stops
    // reporting (its widget switched off) counts as released from the frame after next.
    static void SetButton(DrivingButton button, bool down);
    [[nodiscard]] static bool IsButtonDown(DrivingButton button);
    static void SetWheel(float steer);  // -1 to 1
    static void SetSteeringSource(SteeringSource source);
    [[nodiscard]] static SteeringSource GetSteeringSource();
    // The hitch control (a key, a button, a binding): one press, taken by the player vehicle at its
    // next physics step. It hitches a trailer within reach, or unhitches the one hitched.
    static void PressHitch();
    [[nodiscard]] static bool TakeHitchPress();

    // Scripted driving (scenarios, tests): replaces every device until released.
    static void Hold(const DrivingCommand& command);
    static void ReleaseHold();
    [[nodiscard]] static bool IsHolding();

    // The merged command for this moment.
    [[nodiscard]] static DrivingCommand Current();
    // What the player vehicle drives by in this physics step: the merged command, the steering
    // source and a hitch press taken, as the tap leaves them.
    [[nodiscard]] static DrivingStep TakeStep();
    // Null: none. The tap outlives Reset (a new run's devices, not its recorder).
    static void SetTap(DrivingTap* tap);
    // A new run: everything released, the arrows steer.
    static void Reset();
};

}  // namespace engine
