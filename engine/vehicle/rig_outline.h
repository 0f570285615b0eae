#pragma once

#include "engine/base/math.h"

namespace engine {

class CarController;
class PhysicsSystem;
class Trailer;
class WheeledBody;

// How big a rig stands, as a camera that follows it needs to know: metres from the truck's origin
// along its heading (ahead and behind) and up (its top), measured from the bounds of the solid
// colliders of the truck's body and of its trailer's, and from how high their looks stand. The trailer is
// counted trailing straight behind its kingpin, as it runs on a straight road, so the outline does not shrink
// in a bend; its top is its front's as it stands, above the truck's origin, higher on a slope down.
struct RigOutline {
    float Ahead = 0;
    float Behind = 0;
    float Top = 0;
    // The truck's own top, which a camera aims at to see the cab.
    float TruckTop = 0;
    // Where the trailer's front stands along the truck's heading (negative: behind its origin);
    // the truck's rear end when there is no trailer.
    float TrailerFront = 0;

    // `trailer` may be null (the truck alone) or one not hitched yet, wherever it stands.
    [[nodiscard]] static RigOutline Measure(PhysicsSystem& physics, CarController& truck, Trailer* trailer);

    // One body's box in its object's own frame: its solid colliders' bounds, raised to its
    // DrawnTop. False without a body in the physics world.
    [[nodiscard]] static bool BodyBox(PhysicsSystem& physics, const WheeledBody& vehicle, Vec3& min,
                                      Vec3& max);
};

}  // namespace engine
