#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

class Rigidbody;

namespace detail {
struct PhysicsAccess;
struct ColliderEntry;
struct ColliderShape;
}  // namespace detail

// Base of the collider shapes. A collider belongs to its object; it moves with the nearest
// Rigidbody on its object or above it (part of that body's compound shape), or is static when
// there is none. A trigger collider reports entry, stay and exit instead of taking part in contacts.
// Switching a collider off (SetEnabled(false)) or its object leaving the active scene ends its
// contacts at that moment with no exit report; switched on again, it reports a fresh entry.
class Collider : public Component {
public:
    bool IsTrigger = false;
    // Offset of the shape from the object's origin, in the object's own frame (unscaled units).
    Vec3 Center;
    // Surface material. A body built from several colliders uses its first solid collider's values.
    float Friction = 0.6f;
    float Restitution = 0;
    // Collision layers, for a rule that must see some colliders and not others: two colliders meet
    // (touch, report) only when each one's Layer is among the other's SeesLayers, bit n standing for
    // layer n (0 to 31). By default every collider is on layer 0 and sees every layer. Read when
    // the collider is placed in the physics world. A body meets another object when any of its
    // solid colliders does; its reports come from the pairs that meet.
    int Layer = 0;
    int SeesLayers = ~0;

    // The body this collider moves with, or null when it is static.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

    void Awake() override;
    void OnDestroy() override;

    // The Bullet shape for this collider at the given scale; an empty shape takes no part in physics.
    [[nodiscard]] virtual detail::ColliderShape MakeShape(Vec3 scale) const;

    static void Describe(TypeInfo<Collider>& t);

private:
    friend class PhysicsSystem;
    friend struct detail::PhysicsAccess;
    detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
