/*
 * Makes the wheel component known to the engine under its name and binds its settings to field
 * names; it adds no behaviour of its own.
 */
#include "engine/vehicle/wheel.h"

namespace engine {

static const bool registered = RegisterComponent<Wheel>("Wheel");

void Wheel::Describe(TypeInfo<Wheel>& t) {
    t.Field("Radius", &Wheel::Radius)
        .Field("SuspensionRest", &Wheel::SuspensionRest)
        .Field("Steered", &Wheel::Steered)
        .Field("Driven", &Wheel::Driven)
        .Field("Braked", &Wheel::Braked)
        .Field("Handbrake", &Wheel::Handbrake)
        .Field("LandingGear", &Wheel::LandingGear)
        .Field("Visual", &Wheel::Visual);
}

}  // namespace engine
