#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

class Camera;
class CarController;
class Trailer;
struct RigOutline;

// The third-person camera that follows the registered player vehicle, moved in the late step so
// that it sees where the vehicle ended the frame. Without a player vehicle it stays where it is.
//
// It frames the whole rig: the truck, and the trailer hitched to it or waiting for it close
// behind. Height, Distance and Pitch are its least values, the view of the truck alone; a long rig
// is followed from RearGap metres behind its rear end and from higher up, so that the truck shows
// past the trailer, and the view tilts down as far as it must to keep the rig's rear end on the
// screen. It looks at the truck's top, led LookAhead seconds along its travel (forwards, more
// road ahead; backing up, the gap behind the truck); while a trailer waits to be hitched it swings
// HitchSide degrees to the freer side and looks at the gap between them. Between the truck and the camera a
// sphere of Radius is kept clear of the world's solids: the camera comes in front of a tree or a wall at once
// and eases back out, and never ends inside a collider.
class ChaseCamera : public Component {
public:
    float Height = 4;     // least metres above the vehicle's origin
    float Distance = 10;  // least metres behind it, along its heading on the ground plane
    float Pitch = 15;     // least degrees down
    // How fast the camera closes on its place, per second; 0 follows rigidly.
    float Sharpness = 6;
    float RearGap = 9;          // metres kept behind the rig's rear end
    float TopClearance = 0.3f;  // metres the line of sight to the truck's top passes over the rig
    float LookAhead = 0.5f;     // seconds of travel the view's aim leads the truck by
    float MaxLookAhead = 5;     // metres, at most
    float Radius = 0.4f;        // metres kept clear round the camera
    // Degrees round to the truck's side (the one with more room) the camera swings while a trailer
    // waits to be hitched.
    float HitchSide = 35;

    // The chase camera of the running scene (the first active one), or null.
    [[nodiscard]] static ChaseCamera* Active();

    void LateUpdate() override;

    static void Describe(TypeInfo<ChaseCamera>& t);

private:
    struct Frame {
        Vec3 Place;  // where the camera would be with nothing in the way
        Vec3 Aim;    // what it looks at
        Vec3 Pivot;  // above the truck: the end of the camera's line that is always clear
        Vec3 Rear;   // the rig's rear end, on the ground under the truck's origin's height
        Vec3 Heading;
    };
    [[nodiscard]] Frame Framing(const CarController& car, const RigOutline& rig, const Trailer* waiting,
                                float side) const;
    [[nodiscard]] float ClearerSide(const CarController& car, const RigOutline& rig,
                                    const Trailer& waiting) const;
    [[nodiscard]] Trailer* RigTrailer(const CarController& car);
    [[nodiscard]] Vec3 Clear(const Frame& frame, Vec3 place, const CarController& car, const Trailer* trailer,
                             float step);
    [[nodiscard]] Quat Look(const Frame& frame, Vec3 from) const;

    // The lens on the camera's own object, looked for again only once the one found is gone.
    [[nodiscard]] const Camera* Lens() const;

    Ref<CarController> following_;
    mutable Ref<Camera> lens_;
    Ref<Trailer> waiting_;
    double lastTrailerSearch_ = -1;
    Vec3 place_;
    Vec3 aim_;
    float reach_ = 1;      // share of the way from the pivot to the place that is clear, eased out
    float hitchSide_ = 0;  // 1 left, -1 right, 0 not chosen: kept while the trailer waits
};

}  // namespace engine
