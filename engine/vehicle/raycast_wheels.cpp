#include "engine/vehicle/raycast_wheels.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_raycaster.h"
#include "engine/vehicle/wheel.h"

namespace engine::detail {

// Bullet's raycast vehicle, silent while its body's object is out of the scene: the body is then
// out of Bullet's world, and pushing it would leave stale velocities for its return.
class GuardedVehicle final : public btRaycastVehicle {
public:
    GuardedVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                   Rigidbody& owner)
        : btRaycastVehicle(tuning, chassis, raycaster), owner_(&owner) {}

    void updateAction(btCollisionWorld* world, btScalar step) override {
        Rigidbody* owner = owner_.Get();
        if (!owner || !owner->Owner().ActiveInHierarchy()) return;
        btRaycastVehicle::updateAction(world, step);
        ++steps_;
    }

    // Steps it has taken: the wheels move only in them.
    [[nodiscard]] std::uint64_t Steps() const noexcept { return steps_; }

private:
    Ref<Rigidbody> owner_;
    std::uint64_t steps_ = 0;
};

namespace {

void CollectWheels(const GameObject& o, std::vector<Ref<Wheel>>& out) {
    for (const auto& child : o.Children()) {
        if (Wheel* w = child->GetComponent<Wheel>()) out.emplace_back(w);
        CollectWheels(*child, out);
    }
}

}  // namespace

RaycastWheels::RaycastWheels() = default;

RaycastWheels::~RaycastWheels() {
    Release();
}

bool RaycastWheels::Built() const {
    return vehicle_ && physics_ && physics_ == PhysicsSystem::Current();
}

void RaycastWheels::Release() {
    // A visual still due takes the pose of the last step now, as it would have been drawn.
    for (const MarkedVisual& marked : marked_)
        if (GameObject* o = marked.Visual.Get(); o && o->PoseIsPendingFrom(this)) o->SettlePose();
    marked_.clear();
    // A physics system that has gone took its world with it: nothing to take the action out of.
    if (vehicle_ && physics_ && physics_ == PhysicsSystem::Current())
        physics_->NativeWorld().removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    wheels_.clear();
    restLengths_.clear();
    chassisBody_ = nullptr;
    posed_ = false;
    physics_ = nullptr;
}

bool RaycastWheels::Build(Rigidbody& chassis, const SuspensionTuning& tuning) {
    Release();
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics) return false;
    btRigidBody* body = chassis.Native();
    if (!body) return false;
    physics_ = physics;
    chassisBody_ = body;
    const GameObject& o = chassis.Owner();
    CollectWheels(o, wheels_);
    const float mass = chassis.Mass;
    const int count = std::max<int>(1, static_cast<int>(wheels_.size()));
    const float critical = 2 * std::sqrt(tuning.Stiffness / static_cast<float>(count));

    btRaycastVehicle::btVehicleTuning bt;
    bt.m_suspensionStiffness = tuning.Stiffness;
    bt.m_suspensionCompression = tuning.Damping * critical;
    bt.m_suspensionDamping = tuning.Damping * critical * 1.5f;
    bt.m_maxSuspensionTravelCm = tuning.Travel * 100;
    travelCm_ = bt.m_maxSuspensionTravelCm;
    bt.m_frictionSlip = tuning.Grip;
    // Bullet's default limit (6000 N a wheel) holds up a car, not a loaded truck.
    bt.m_maxSuspensionForce = mass * 9.81f * 4;
    raycaster_ = std::make_unique<VehicleRaycaster>(physics->NativeWorld());
    vehicle_ = std::make_unique<GuardedVehicle>(bt, body, raycaster_.get(), chassis);
    vehicle_->setCoordinateSystem(0, 1, 2);

    // Wheel positions in the body's frame: the object's frame shifted to the centre of mass.
    const Quat toLocal = o.Rotation().Inverse();
    const Vec3 com = chassis.CenterOfMass.Scaled(o.LossyScale());
    for (const Ref<Wheel>& ref : wheels_) {
        const Wheel& w = *ref;
        const Vec3 centre = toLocal.Rotate(w.Owner().Position() - o.Position());
        const Vec3 top = centre + Vec3{0, w.SuspensionRest, 0} - com;
        btWheelInfo& info = vehicle_->addWheel(ToBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w.SuspensionRest, w.Radius, bt, w.Steered);
        info.m_rollInfluence = tuning.RollInfluence;
        restLengths_.push_back(w.SuspensionRest);
    }
    SetIgnored({});
    physics->NativeWorld().addAction(vehicle_.get());
    return true;
}

void RaycastWheels::SetIgnored(const std::vector<const btCollisionObject*>& others) {
    if (!raycaster_) return;
    std::vector<const btCollisionObject*> ignored = others;
    ignored.push_back(chassisBody_);
    raycaster_->SetIgnored(std::move(ignored));
}

void RaycastWheels::SetEngineForce(size_t i, float newtons) {
    vehicle_->applyEngineForce(newtons, static_cast<int>(i));
}

void RaycastWheels::SetBrakeForce(size_t i, float newtons, float step) {
    vehicle_->setBrake(newtons * step, static_cast<int>(i));
}

void RaycastWheels::SetSteering(size_t i, float radians) {
    // Bullet turns a positive angle from +z towards +x: to the right.
    vehicle_->setSteeringValue(radians, static_cast<int>(i));
}

void RaycastWheels::RetractLandingGear(bool retracted) {
    for (size_t i = 0; i < wheels_.size(); ++i) {
        const Wheel* w = wheels_[i].Get();
        if (!w || !w->LandingGear) continue;
        btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        // A retracted leg's ray is a centimetre long: it reaches nothing, and the raycaster skips it.
        info.m_suspensionRestLength1 = retracted ? -w->Radius + 0.01f : restLengths_[i];
        info.m_maxSuspensionTravelCm = retracted ? 0.0f : travelCm_;
    }
}

float RaycastWheels::ForwardSpeed() const {
    if (!vehicle_) return 0;
    const btVector3 forward = chassisBody_->getWorldTransform().getBasis().getColumn(2);
    return static_cast<float>(chassisBody_->getLinearVelocity().dot(forward));
}

int RaycastWheels::WheelsInContact() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

void RaycastWheels::MarkVisualsDue() {
    if (!vehicle_) return;
    // A frame without a step (or a pose by code) leaves the wheels where the last pose put them.
    const btTransform& chassis = chassisBody_->getWorldTransform();
    if (posed_ && posedAtStep_ == vehicle_->Steps() && posedChassis_ == chassis) return;
    posed_ = true;
    posedAtStep_ = vehicle_->Steps();
    posedChassis_ = chassis;
    marked_.clear();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        const Wheel* w = wheels_[i].Get();
        GameObject* visual = w ? w->Visual.Get() : nullptr;
        if (!visual) continue;
        visual->SetPendingPose(this);
        // The step's state as it is now: a read later in the frame, or after the chassis has gone,
        // gives the pose this frame would have drawn.
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        marked_.push_back({visual, static_cast<int>(i), info.m_raycastInfo.m_suspensionLength,
                           info.m_steering, info.m_rotation});
    }
}

void RaycastWheels::Apply(GameObject& visual) {
    if (!vehicle_) return;
    // Bullet's own wheel transform, worked out from the step's wheel state without asking Bullet
    // (its pose update recomputes the rays' frame and clears their contacts): the wheel hangs at its
    // suspension length below its hard point, and its frame is the chassis' turned by the steering
    // about the chassis' up axis, then rolled about the axle (the axes Build gives every wheel).
    // From what was kept when it was marked: the Wheel, and the chassis' body, may have gone since.
    const btTransform& chassis = posedChassis_;
    for (const MarkedVisual& marked : marked_) {
        if (marked.Visual.Get() != &visual) continue;
        const btWheelInfo& info = vehicle_->getWheelInfo(marked.Wheel);
        const btVector3 centre = chassis(info.m_chassisConnectionPointCS) +
                                 chassis.getBasis() * info.m_wheelDirectionCS * marked.SuspensionLength;
        const Quat rotation = FromBt(chassis.getRotation()) * Quat::AxisAngle({0, 1, 0}, marked.Steering) *
                              Quat::AxisAngle({1, 0, 0}, marked.Rolled);
        visual.SetPositionAndRotation(FromBt(centre), rotation);
        return;
    }
}

}  // namespace engine::detail
