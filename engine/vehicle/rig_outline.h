#pragma once

#include "engine/base/math.h"

namespace engine {

class CarController;
class PhysicsSystem;
class Trailer;

// How big a rig stands, as a camera that follows it needs to know: metres from the truck's origin
// along its heading (ahead and behind) and up (its top), measured from the bounds of the solid
// colliders of the truck's body and of its trailer's. The trailer is counted trailing straight
// behind its kingpin, as it runs on a straight road, so the outline does not shrink in a bend.
struct RigOutline {
    float Ahead = 0;
    float Behind = 0;
    float Top = 0;
    // The truck's own top, which a camera aims at to see the cab.
    float TruckTop = 0;

    // `trailer` may be null (the truck alone) or one not hitched yet, wherever it stands.
    [[nodiscard]] static RigOutline Measure(PhysicsSystem& physics, CarController& truck, Trailer* trailer);
};

}  // namespace engine
