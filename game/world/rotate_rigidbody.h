#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace game {

// Spins the rigid body of its object about an axis at a fixed rate: windmills, fans, turntables.
// The turn goes through the physics engine, which moves the body at its next step, so whatever the
// body touches is pushed as it turns.
class RotateRigidbody : public engine::Component {
public:
    float speed = 0;    // degrees per second of game time
    engine::Vec3 axis;  // in the object's own frame; its length scales the rate
    float _angle = 0;   // this frame's step alone, in degrees
    engine::Ref<engine::Rigidbody> _rb;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<RotateRigidbody>& t);
};

}  // namespace game
