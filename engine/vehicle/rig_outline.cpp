/*
 * Sizes a truck, with or without a trailer, as distances from the truck's origin. BodyBox bounds
 * one body in its object's frame; Measure takes the truck's box first, then extends the result
 * with the trailer's, placed through the kingpin. Nothing is kept between calls.
 */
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

bool RigOutline::BodyBox(PhysicsSystem& physics, const WheeledBody& vehicle, Vec3& min, Vec3& max) {
    Rigidbody* body = vehicle.Body();
    const btRigidBody* native = body ? physics.NativeBody(*body) : nullptr;
    if (!native) return false;
    const GameObject& owner = vehicle.Owner();
    // Bounds taken in the object's frame don't swell as the vehicle turns, as world-aligned ones
    // would.
    const btTransform toOwn =
        detail::ToBt(owner.Position(), owner.Rotation()).inverse() * native->getWorldTransform();
    btVector3 low;
    btVector3 high;
    native->getCollisionShape()->getAabb(toOwn, low, high);
    min = detail::FromBt(low);
    max = detail::FromBt(high);
    max.y = std::max(max.y, vehicle.DrawnTop);
    return true;
}

RigOutline RigOutline::Measure(PhysicsSystem& physics, CarController& truck, Trailer* trailer) {
    RigOutline outline;
    Vec3 min;
    Vec3 max;
    if (!BodyBox(physics, truck, min, max)) return outline;
    outline.Ahead = max.z;
    outline.Behind = -min.z;
    outline.Top = outline.TruckTop = max.y;
    outline.TrailerFront = min.z;
    // This overwrites min and max, so the truck's extents must already be stored.
    if (!trailer || !BodyBox(physics, *trailer, min, max)) return outline;
    const GameObject& body = truck.Owner();
    Vec3 heading = body.Forward();
    heading.y = 0;
    // A truck pointing straight up or down has no level heading to normalise.
    heading = heading.Length() > 1e-4f ? heading.Normalized() : Vec3{0, 0, 1};
    const float kingpinAlong = (trailer->KingpinPosition() - body.Position()).Dot(heading);
    // With Kingpin.z 4, min.z -6 and kingpinAlong -3, the rear is 4 + 6 + 3 = 13 m behind.
    outline.Behind = std::max(outline.Behind, trailer->Kingpin.z - min.z - kingpinAlong);
    outline.TrailerFront = kingpinAlong + max.z - trailer->Kingpin.z;
    // The top of the trailer's front as it stands: on a slope down, the trailer behind stands higher.
    const float frontRise = (trailer->Owner().TransformPoint({0, max.y, max.z}) - body.Position()).y;
    outline.Top = std::max(outline.Top, frontRise);
    return outline;
}

}  // namespace engine
