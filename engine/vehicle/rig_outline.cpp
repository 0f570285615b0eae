#include "engine/vehicle/rig_outline.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/trailer.h"

namespace engine {
namespace {

struct Box {
    Vec3 Min;
    Vec3 Max;
};

// The body's collider bounds in its object's own frame; none without a body in the world.
bool OwnBounds(PhysicsSystem& physics, const WheeledBody& vehicle, Box& out) {
    Rigidbody* body = vehicle.Body();
    const btRigidBody* native = body ? physics.NativeBody(*body) : nullptr;
    if (!native) return false;
    const GameObject& owner = vehicle.Owner();
    const btTransform toOwn =
        detail::ToBt(owner.Position(), owner.Rotation()).inverse() * native->getWorldTransform();
    btVector3 min;
    btVector3 max;
    native->getCollisionShape()->getAabb(toOwn, min, max);
    out = {detail::FromBt(min), detail::FromBt(max)};
    return true;
}

}  // namespace

RigOutline RigOutline::Measure(PhysicsSystem& physics, CarController& truck, Trailer* trailer) {
    RigOutline outline;
    Box own;
    if (!OwnBounds(physics, truck, own)) return outline;
    outline.Ahead = own.Max.z;
    outline.Behind = -own.Min.z;
    outline.Top = outline.TruckTop = own.Max.y;
    if (!trailer || !OwnBounds(physics, *trailer, own)) return outline;
    const GameObject& body = truck.Owner();
    Vec3 heading = body.Forward();
    heading.y = 0;
    heading = heading.Length() > 1e-4f ? heading.Normalized() : Vec3{0, 0, 1};
    const float kingpinAlong = (trailer->KingpinPosition() - body.Position()).Dot(heading);
    outline.Behind = std::max(outline.Behind, trailer->Kingpin.z - own.Min.z - kingpinAlong);
    outline.Top = std::max(outline.Top, own.Max.y);
    return outline;
}

}  // namespace engine
