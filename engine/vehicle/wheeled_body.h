#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

class Rigidbody;

namespace detail {
class RaycastWheels;
}

// A body on raycast wheels: the Rigidbody of its own object, carried by the Wheel components on
// its children. Base of the truck (CarController) and the trailer (Trailer); on its own it is a
// cart that rolls where it is pushed. The wheels are built at the first physics step and rebuilt
// when the physics world changes. The body never sleeps: a sleeping body ignores its wheels.
class WheeledBody : public Component {
public:
    float SuspensionStiffness = 30;  // newtons per metre, per kilogram of the body, on each wheel
    float SuspensionDamping = 0.4f;  // share of critical damping
    float SuspensionTravel = 0.3f;   // metres up and down from rest
    float Grip = 1.0f;               // tyre friction coefficient
    // Height at which the tyres' side forces act: 1 at the ground, 0 at the centre of mass. Higher
    // makes the body lean and tip in hard turns.
    float RollInfluence = 0.8f;
    // Metres above the origin that the body's looks reach where they stand higher than its
    // colliders (a box or a tank over a flat deck), for a camera that frames it; 0: no higher.
    float DrawnTop = 0;

    // Kept by the body each physics step.
    float Speed = 0;  // along its own forward axis, metres per second
    int WheelsOnGround = 0;

    WheeledBody();
    ~WheeledBody() override;

    [[nodiscard]] Rigidbody* Body() const;
    [[nodiscard]] bool HasWheels() const;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<WheeledBody>& t);

protected:
    // One physics step's controls, once the wheels exist; before the Bullet step.
    virtual void Drive(float /*step*/) {}
    [[nodiscard]] detail::RaycastWheels& Wheels() const { return *wheels_; }
    // The rays of both bodies pass through the other while they are linked (a hitched trailer).
    static void Link(WheeledBody& a, WheeledBody& b);
    static void Unlink(WheeledBody& a, WheeledBody& b);
    // Service brakes spread over the braked wheels, the handbrake over the handbrake wheels.
    void ApplyBrakes(float serviceNewtons, float handbrakeNewtons, float step);
    // Called every step: whether the brakes hold the body where it stopped. Bullet's wheels brake
    // on the speed left after each step, which a slope, a hitched load or a leaning spring turns
    // into a creep of centimetres a second; a held body is kept at the place it came to rest.
    void HoldStill(bool held);

private:
    bool EnsureWheels();
    void IgnoreLinked();

    std::unique_ptr<detail::RaycastWheels> wheels_;
    Ref<WheeledBody> linked_;
    // Body() is asked for several times a step, and a search of the components by type each time
    // is not needed: components are only added after it and leave with their object, so while the
    // one found lives it is still the first.
    mutable Ref<Rigidbody> body_;
    Vec3 anchor_;
    bool anchored_ = false;
};

}  // namespace engine
