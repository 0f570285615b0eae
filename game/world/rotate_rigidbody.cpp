#include "game/world/rotate_rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/time/clock.h"

namespace game {

void RotateRigidbody::Start() {
    _angle = 0;
    _rb = GetComponent<engine::Rigidbody>();
}

void RotateRigidbody::Update() {
    _angle = engine::Time::DeltaTime() * speed;
    if (!_rb) return;
    // A frame without a physics step leaves the last target waiting: this frame's step goes on top
    // of it, or it would be lost whenever frames come faster than physics steps and the rate would
    // follow the frame rate.
    const engine::Quat current = _rb->PendingRotation().value_or(Owner().Rotation());
    // Quat::Euler turns about z, then x, then y; on the right, about the object's own axes.
    const engine::Quat turn = engine::Quat::Euler(axis * _angle);
    _rb->MoveRotation((current * turn).Normalized());
}

void RotateRigidbody::Describe(engine::TypeInfo<RotateRigidbody>& t) {
    t.Field("speed", &RotateRigidbody::speed)
        .Field("axis", &RotateRigidbody::axis)
        .Field("_angle", &RotateRigidbody::_angle)
        .Field("_rb", &RotateRigidbody::_rb);
}

namespace {
const bool registered = engine::RegisterComponent<RotateRigidbody>("RotateRigidbody");
}

}  // namespace game
