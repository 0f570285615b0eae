#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/player_driver.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/raycast_wheels.h"
#include "engine/vehicle/trailer.h"
#include "engine/vehicle/wheel.h"

namespace engine {

static const bool registered = RegisterComponent<CarController>("CarController");

void CarController::Describe(TypeInfo<CarController>& t) {
    t.Base<WheeledBody>()
        .Field("EngineForce", &CarController::EngineForce)
        .Field("ReverseForce", &CarController::ReverseForce)
        .Field("BrakeForce", &CarController::BrakeForce)
        .Field("HandbrakeForce", &CarController::HandbrakeForce)
        .Field("RollingResistance", &CarController::RollingResistance)
        .Field("MaxSpeed", &CarController::MaxSpeed)
        .Field("MaxReverseSpeed", &CarController::MaxReverseSpeed)
        .Field("SteerAngle", &CarController::SteerAngle)
        .Field("SteerLimitSpeed", &CarController::SteerLimitSpeed)
        .Field("SteerRate", &CarController::SteerRate)
        .Field("Coupling", &CarController::Coupling)
        .Field("IsPlayer", &CarController::IsPlayer)
        .Field("SteerAngleNow", &CarController::SteerAngleNow);
}

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
// Below this speed, throttle the other way drives instead of braking.
constexpr float kTurnaroundSpeed = 0.5f;
// Below this speed with no throttle the brakes hold the car.
constexpr float kHoldSpeed = 0.3f;
// Steps a hitch press stays visible: trailers that step before the car see it one step later.
constexpr int kHitchPressSteps = 2;

// The engine's pull, full from a standstill and gone at the top speed.
float Fade(float speed, float top) {
    if (top <= 0) return 0;
    return std::clamp(1 - speed / top, 0.0f, 1.0f);
}

}  // namespace

void CarController::Start() {
    if (IsPlayer) PlayerVehicle::Register(*this);
}

Vec3 CarController::CouplingPosition() const {
    return Owner().TransformPoint(Coupling);
}

float CarController::SteerLimit(float speed) const {
    const float v = std::abs(speed);
    if (v <= SteerLimitSpeed) return SteerAngle;
    return SteerAngle * SteerLimitSpeed / v;
}

void CarController::TakePlayerInput() {
    PlayerDriver* driver = PlayerDriver::Current();
    const PlayerDriver::Step step = driver ? driver->TakeStep() : PlayerDriver::Step{};
    Command = step.Command;
    if (!step.Hitch) return;
    if (Trailer* trailer = trailer_.Get())
        trailer->Unhitch();
    else
        hitchRequestSteps_ = kHitchPressSteps;
}

void CarController::Drive(float step) {
    if (hitchRequestSteps_ > 0) --hitchRequestSteps_;
    if (PlayerVehicle::Current() == this) TakePlayerInput();

    const float v = Speed;
    float throttle = std::clamp(Command.Throttle, -1.0f, 1.0f);
    float brake = std::clamp(Command.Brake, 0.0f, 1.0f);
    if ((throttle > 0 && v < -kTurnaroundSpeed) || (throttle < 0 && v > kTurnaroundSpeed)) {
        brake = std::max(brake, std::abs(throttle));
        throttle = 0;
    }
    float pull = 0;
    if (brake == 0) {
        if (throttle > 0) pull = throttle * EngineForce * Fade(v, MaxSpeed);
        if (throttle < 0) pull = throttle * ReverseForce * Fade(-v, MaxReverseSpeed);
    }
    // Once stopped without throttle the car stays held, even if a slope or a push gets it rolling.
    if (throttle != 0) parked_ = false;
    if (throttle == 0 && std::abs(v) < kHoldSpeed) parked_ = true;
    held_ = parked_ && throttle == 0;
    brakeLevel_ = held_ ? 1.0f : brake;
    HoldStill(held_);

    detail::RaycastWheels& wheels = Wheels();
    int driven = 0;
    for (size_t i = 0; i < wheels.Count(); ++i)
        if (const Wheel* w = wheels.WheelAt(i); w && w->Driven) ++driven;
    for (size_t i = 0; i < wheels.Count(); ++i) {
        const Wheel* w = wheels.WheelAt(i);
        // Bullet ignores a wheel's brake while it has engine force: the handbrake declutches its wheels.
        const bool pulls = w && w->Driven && driven > 0 && !(Command.Handbrake && w->Handbrake);
        wheels.SetEngineForce(i, pulls ? pull / static_cast<float>(driven) : 0.0f);
    }

    const Rigidbody* body = Body();
    const float rolling = pull == 0 && body ? RollingResistance * body->Mass * kGravity : 0.0f;
    ApplyBrakes(brakeLevel_ * BrakeForce + rolling, Command.Handbrake ? HandbrakeForce : 0.0f, step);

    const float target = std::clamp(Command.Steer, -1.0f, 1.0f) * SteerLimit(v);
    const float turn = SteerRate * step;
    SteerAngleNow = std::clamp(target, SteerAngleNow - turn, SteerAngleNow + turn);
    for (size_t i = 0; i < wheels.Count(); ++i) {
        const Wheel* w = wheels.WheelAt(i);
        wheels.SetSteering(i, w && w->Steered ? SteerAngleNow * kDegToRad : 0.0f);
    }
}

}  // namespace engine
