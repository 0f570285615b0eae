#pragma once

#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "engine/vehicle/driving_command.h"
#include "engine/vehicle/wheeled_body.h"

namespace engine {

class Trailer;

// A driven vehicle (the truck): engine force on the driven wheels, brakes, a handbrake and
// steering whose lock narrows with speed. The registered player vehicle takes the player's driving
// input every physics step; any other car drives by the Command that code gives it. Throttle
// against the direction of travel brakes, and at a near standstill it drives the other way. Once
// it has stopped with no throttle the brakes hold it until the throttle is used again, so it rests
// on slopes.
class CarController : public WheeledBody {
public:
    float EngineForce = 40000;  // newtons at the driven wheels, in all
    float ReverseForce = 20000;
    float BrakeForce = 80000;          // newtons at full brake, over the braked wheels
    float HandbrakeForce = 60000;      // newtons, over the handbrake wheels
    float RollingResistance = 0.015f;  // share of the weight that slows a coasting car
    float MaxSpeed = 25;               // metres per second forward: the engine's pull fades to 0 there
    float MaxReverseSpeed = 6;
    float SteerAngle = 35;  // degrees of full lock, up to SteerLimitSpeed
    // Above this speed (metres per second) full lock narrows in proportion to the speed, so the
    // sideways pull of a full turn grows only with the speed itself: a loaded truck takes full-lock
    // turns at town speeds upright, and tips when flung into one much faster.
    float SteerLimitSpeed = 2.5f;
    float SteerRate = 70;           // degrees per second at which the wheels turn
    Vec3 Coupling{0, 1.2f, -1.5f};  // the trailer coupling (fifth wheel), in the own frame
    // Registers itself as the player vehicle at its first frame (scenes without a controller that
    // does it).
    bool IsPlayer = false;

    // The controls when this car is not the player vehicle; the player vehicle's own input otherwise.
    DrivingCommand Command;
    // Kept by the car.
    float SteerAngleNow = 0;  // degrees, positive to the right

    // The trailer hitched to this car, or null.
    [[nodiscard]] Trailer* HitchedTrailer() const { return trailer_.Get(); }
    // The coupling's world position.
    [[nodiscard]] Vec3 CouplingPosition() const;
    // Share of full braking this step (service brake, or throttle against the travel), 0 to 1: a
    // hitched trailer brakes with it.
    [[nodiscard]] float BrakeLevel() const noexcept { return brakeLevel_; }
    // Stopped with no throttle: the brakes hold it (and its hitched trailer) where it stands.
    [[nodiscard]] bool IsHeld() const noexcept { return held_; }
    // The hitch control was pressed for this car in the last physics step.
    [[nodiscard]] bool HitchRequested() const noexcept { return hitchRequestSteps_ > 0; }

    // Full lock at this speed, in degrees.
    [[nodiscard]] float SteerLimit(float speed) const;

    void Start() override;

    static void Describe(TypeInfo<CarController>& t);

protected:
    void Drive(float step) override;

private:
    friend class Trailer;
    void TakePlayerInput();

    Ref<Trailer> trailer_;
    float brakeLevel_ = 0;
    bool parked_ = true;
    bool held_ = false;
    int hitchRequestSteps_ = 0;
};

}  // namespace engine
