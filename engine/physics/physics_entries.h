#pragma once

// The physics system's bookkeeping for each collider and body. Private to engine/physics and the
// vehicle controller.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btDefaultMotionState.h>

#include "engine/base/math.h"
#include "engine/physics/collider_shape.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyEntry;

// An object's own transform values, kept to see without any arithmetic whether they were changed.
struct LocalPose {
    Vec3 Position;
    Quat Rotation;
    Vec3 Scale;
};

// What a Bullet object's user index says its user pointer is.
enum UserKind : int { kUserCollider = 1, kUserBody = 2 };

// A collider's collision layer as a bit, and the layers it sees; a body's are its solids' together.
struct Layers {
    std::uint32_t On = 1;
    std::uint32_t Sees = ~0U;
};

[[nodiscard]] inline bool Meet(Layers a, Layers b) noexcept {
    return (a.On & b.Sees) != 0 && (b.On & a.Sees) != 0;
}

struct ColliderEntry {
    Collider* Owner = nullptr;
    std::weak_ptr<const bool> Token;  // expires when the collider is destroyed
    std::uint32_t Serial = 0;         // registration order: the stable order of contact reports
    bool Trigger = false;
    Layers Layer;
    // Placed: taking part in Bullet, either standalone (static solid, trigger) or in Body's compound.
    bool Placed = false;
    ColliderShape Shape;
    std::unique_ptr<btCollisionObject> Standalone;
    BodyEntry* Body = nullptr;  // the body it moves with; reports reach that body's object as well
    int ChildIndex = -1;        // index in Body's compound, for solid children
    // The object's ancestors at placement: a different chain means the collider was re-parented.
    std::vector<GameObject*> Chain;
    Vec3 LastPosition;  // standalone pose last given to Bullet
    Quat LastRotation;
    // The local transforms of the object and of each ancestor when the pose was last taken: while
    // none differs, the world pose cannot have moved and need not be worked out again.
    std::vector<LocalPose> ChainPoses;
};

struct BodyEntry {
    Rigidbody* Owner = nullptr;
    std::weak_ptr<const bool> Token;
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btDefaultMotionState> Motion;
    std::vector<ColliderEntry*> Children;  // solid colliders, in compound order
    std::vector<ColliderShape> Retired;    // shapes the compound may still point to until rebuilt
    Layers Layer;  // every layer one of its solids is on, and every layer one of them sees
    bool InWorld = false;
    bool Dirty = true;
    bool Kinematic = false;
    bool Dynamic = false;
    Vec3 CenterOfMass;
    Vec3 LastPosition;  // the object's pose as the physics system last saw or wrote it
    Quat LastRotation;
};

}  // namespace engine::detail
