#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

// One wheel of a car or trailer, on a child object placed at the wheel's centre with the suspension
// at rest. The suspension's top sits SuspensionRest above the centre; the wheel's ray runs down from
// there. A landing gear is a trailer's front support: it reaches the ground only while unhitched.
class Wheel : public Component {
public:
    float Radius = 0.5f;
    float SuspensionRest = 0.4f;
    bool Steered = false;
    bool Driven = false;
    bool Braked = true;
    bool Handbrake = false;
    bool LandingGear = false;
    // Optional: an object that shows the wheel, posed where Bullet has the wheel after each step
    // when its pose is next read (drawn, or asked for by code).
    Ref<GameObject> Visual;

    static void Describe(TypeInfo<Wheel>& t);
};

}  // namespace engine
