/*
 * Enters a collider into the current physics system when it awakes and takes it out when it is
 * destroyed; with no current system both steps do nothing. The body it moves with is looked up
 * through the object's parents on each call, not cached.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Initialised for its side effect: the type is registered during static initialisation.
static const bool registered = RegisterComponent<Collider>("Collider");

void Collider::Describe(TypeInfo<Collider>& t) {
    t.Field("IsTrigger", &Collider::IsTrigger)
        .Field("Center", &Collider::Center)
        .Field("Friction", &Collider::Friction)
        .Field("Restitution", &Collider::Restitution)
        .Field("Layer", &Collider::Layer)
        .Field("SeesLayers", &Collider::SeesLayers);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (GameObject* o = &Owner(); o; o = o->Parent())
        if (auto* body = o->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

void Collider::Awake() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Add(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Remove(*this);
}

// The base has no geometry, so its shape tests false.
detail::ColliderShape Collider::MakeShape(Vec3) const {
    return {};
}

}  // namespace engine
