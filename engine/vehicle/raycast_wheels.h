#pragma once

// The wheels of one car or trailer on Bullet's raycast vehicle. Private to engine/vehicle.

#include <cstdint>
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class btCollisionObject;
class btRigidBody;

namespace engine {
class PhysicsSystem;
class Rigidbody;
class Wheel;
}  // namespace engine

namespace engine::detail {

class VehicleRaycaster;
class GuardedVehicle;

// Suspension and tyres. Stiffness is per unit of the body's mass, so one set of values serves
// trucks of any weight: 30 on each of six wheels lets a body settle about 5 cm.
struct SuspensionTuning {
    float Stiffness = 30;        // newtons per metre of compression, per kilogram of the body
    float Damping = 0.4f;        // share of critical damping
    float Travel = 0.3f;         // metres
    float Grip = 1.0f;           // tyre friction coefficient
    float RollInfluence = 0.8f;  // 1: side forces act at the ground (tips easily); 0: at the centre of mass
};

class RaycastWheels final : public PendingPose {
public:
    RaycastWheels();
    RaycastWheels(const RaycastWheels&) = delete;
    RaycastWheels& operator=(const RaycastWheels&) = delete;
    ~RaycastWheels();

    // Builds from the Wheel components on the children of the chassis' object. False while there is
    // no physics or no body yet.
    bool Build(Rigidbody& chassis, const SuspensionTuning& tuning);
    void Release();
    // Built, and the physics system it was built in still runs.
    [[nodiscard]] bool Built() const;

    // Bodies the rays pass through besides the chassis (a hitched trailer, its truck).
    void SetIgnored(const std::vector<const btCollisionObject*>& others);
    [[nodiscard]] btRigidBody* Chassis() const noexcept { return chassisBody_; }

    [[nodiscard]] size_t Count() const noexcept { return wheels_.size(); }
    [[nodiscard]] Wheel* WheelAt(size_t i) const { return wheels_[i].Get(); }
    void SetEngineForce(size_t i, float newtons);
    // Brake as a force in newtons; Bullet takes it as an impulse per step.
    void SetBrakeForce(size_t i, float newtons, float step);
    void SetSteering(size_t i, float radians);
    void RetractLandingGear(bool retracted);

    // Speed along the chassis' forward axis, metres per second (negative backwards).
    [[nodiscard]] float ForwardSpeed() const;
    [[nodiscard]] int WheelsInContact() const;
    // Marks each wheel's visual object as due to be put where Bullet has the wheel, which is worked
    // out when its pose is next read (drawn, or asked for by code).
    void MarkVisualsDue();
    void Apply(GameObject& visual) override;

private:
    PhysicsSystem* physics_ = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<GuardedVehicle> vehicle_;
    std::vector<Ref<Wheel>> wheels_;
    std::vector<float> restLengths_;
    float travelCm_ = 0;
    btRigidBody* chassisBody_ = nullptr;
    // The visuals marked due, with their wheels' state at the mark: posed at the latest when the
    // wheels go.
    struct MarkedVisual {
        Ref<GameObject> Visual;
        int Wheel = 0;
        float SuspensionLength = 0;
        float Steering = 0;
        float Rolled = 0;
    };
    std::vector<MarkedVisual> marked_;
    // What the visuals were last marked for (the chassis' pose is also what they are posed from).
    bool posed_ = false;
    std::uint64_t posedAtStep_ = 0;
    btTransform posedChassis_;
};

}  // namespace engine::detail
