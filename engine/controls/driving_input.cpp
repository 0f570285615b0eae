#include "engine/controls/driving_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/base/run_scope.h"
#include "engine/core/world.h"
#include "engine/vehicle/player_driver.h"

namespace engine {
namespace {

// A worn stick rests a little off centre; below this it steers nothing.
constexpr float kStickDeadZone = 0.15f;

// An on-screen control's report, valid for the frame it came in and the next one: the physics
// steps of a frame run before the controls' own per-frame step.
struct Report {
    float value = 0;
    std::uint64_t frame = 0;
};

struct State {
    DrivingKeys keys;
    GamepadState pad;
    Report buttons[5];
    Report wheel;
    SteeringSource source = SteeringSource::Arrows;
    bool hitchPressed = false;
    std::optional<DrivingCommand> hold;
};

State& S() {
    return RunScope::State<State>();
}

// The tap belongs to whoever records or replays, which sets it before the run begins.
DrivingTap*& Tap() {
    static DrivingTap* tap = nullptr;
    return tap;
}

float Clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

float DeadZone(float v) {
    const float magnitude = std::abs(v);
    if (magnitude <= kStickDeadZone) return 0;
    return std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), v);
}

std::uint64_t FrameNow() {
    return World::HasCurrent() ? World::Current().GetClock().FrameCount() : 0;
}

float Fresh(const Report& r) {
    return FrameNow() <= r.frame + 1 ? r.value : 0.0f;
}

bool Down(DrivingButton b) {
    return Fresh(S().buttons[static_cast<int>(b)]) != 0;
}

DrivingCommand FromKeys(const DrivingKeys& k) {
    return {Axis(k.Down, k.Up), 0, Axis(k.Left, k.Right), k.Space};
}

DrivingCommand FromPad(const GamepadState& p) {
    return {Clamp01(p.RightTrigger) - Clamp01(p.LeftTrigger), 0, DeadZone(Clamp1(p.LeftStickX)), p.South};
}

DrivingCommand FromScreen() {
    DrivingCommand c;
    c.Throttle = Axis(false, Down(DrivingButton::Throttle));
    c.Brake = Down(DrivingButton::Brake) ? 1.0f : 0.0f;
    c.Steer = S().source == SteeringSource::Arrows
                  ? Axis(Down(DrivingButton::Left), Down(DrivingButton::Right))
                  : Fresh(S().wheel);
    c.Handbrake = Down(DrivingButton::Handbrake);
    return c;
}

// The player vehicle drives by the player's driving input, in every program the engine is part of.
class InputDriver final : public PlayerDriver {
public:
    Step TakeStep() override {
        const DrivingStep step = DrivingInput::TakeStep();
        return {step.Command, step.Hitch};
    }

private:
    CurrentInstance<PlayerDriver> current_{*this};
};

InputDriver inputDriver;

}  // namespace

void DrivingInput::SetKeys(const DrivingKeys& keys) {
    S().keys = keys;
}

void DrivingInput::SetGamepad(const GamepadState& pad) {
    S().pad = pad;
}

void DrivingInput::SetButton(DrivingButton button, bool down) {
    S().buttons[static_cast<int>(button)] = {down ? 1.0f : 0.0f, FrameNow()};
}

bool DrivingInput::IsButtonDown(DrivingButton button) {
    return Down(button);
}

void DrivingInput::SetWheel(float steer) {
    S().wheel = {Clamp1(steer), FrameNow()};
}

void DrivingInput::SetSteeringSource(SteeringSource source) {
    S().source = source;
}

SteeringSource DrivingInput::GetSteeringSource() {
    return S().source;
}

void DrivingInput::PressHitch() {
    S().hitchPressed = true;
}

bool DrivingInput::TakeHitchPress() {
    return std::exchange(S().hitchPressed, false);
}

void DrivingInput::Hold(const DrivingCommand& command) {
    S().hold = DrivingCommand{Clamp1(command.Throttle), Clamp01(command.Brake), Clamp1(command.Steer),
                              command.Handbrake};
}

void DrivingInput::ReleaseHold() {
    S().hold.reset();
}

bool DrivingInput::IsHolding() {
    return S().hold.has_value();
}

DrivingCommand DrivingInput::Current() {
    const State& s = S();
    if (s.hold) return *s.hold;
    // Every device can drive at once (a pad and the screen); their pulls add up and are clamped.
    const DrivingCommand sources[] = {FromKeys(s.keys), FromPad(s.pad), FromScreen()};
    DrivingCommand c;
    for (const DrivingCommand& d : sources) {
        c.Throttle += d.Throttle;
        c.Brake += d.Brake;
        c.Steer += d.Steer;
        c.Handbrake = c.Handbrake || d.Handbrake;
    }
    c.Throttle = Clamp1(c.Throttle);
    c.Brake = Clamp01(c.Brake);
    c.Steer = Clamp1(c.Steer);
    return c;
}

DrivingStep DrivingInput::TakeStep() {
    DrivingStep step{Current(), S().source, TakeHitchPress()};
    if (DrivingTap* tap = Tap()) tap->OnStep(step);
    return step;
}

void DrivingInput::SetTap(DrivingTap* tap) {
    Tap() = tap;
}

void DrivingInput::Reset() {
    S() = State{};
}

}  // namespace engine
