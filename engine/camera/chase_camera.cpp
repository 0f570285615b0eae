#include "engine/camera/chase_camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/rig_outline.h"
#include "engine/vehicle/trailer.h"

namespace engine {

static const bool registered = RegisterComponent<ChaseCamera>("ChaseCamera");

void ChaseCamera::Describe(TypeInfo<ChaseCamera>& t) {
    t.Field("Height", &ChaseCamera::Height)
        .Field("Distance", &ChaseCamera::Distance)
        .Field("Pitch", &ChaseCamera::Pitch)
        .Field("Sharpness", &ChaseCamera::Sharpness)
        .Field("RearGap", &ChaseCamera::RearGap)
        .Field("TopClearance", &ChaseCamera::TopClearance)
        .Field("LookAhead", &ChaseCamera::LookAhead)
        .Field("MaxLookAhead", &ChaseCamera::MaxLookAhead)
        .Field("Radius", &ChaseCamera::Radius)
        .Field("HitchSide", &ChaseCamera::HitchSide);
}

namespace {

constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;
// A trailer not hitched yet belongs in the picture while the truck is this close to it (metres
// between coupling and kingpin): backing up to hitch, the gap between them shows.
constexpr float kWaitingReach = 14;
// How often the scene is searched for such a trailer, in real seconds.
constexpr double kTrailerSearchEvery = 1;
// A place farther than this from the camera is a new start (a placed or restarted truck): the
// camera goes there at once instead of flying across the level.
constexpr float kSnapDistance = 40;
// Degrees kept between the rig's rear end and the bottom edge of the view.
constexpr float kRearMargin = 4;
constexpr float kSteepest = 80;
// Where the camera aims along the truck, as a share of how far it reaches ahead of its origin:
// over the cab of a tractor.
constexpr float kAimAlongAhead = 0.75f;
// Tries at pulling a camera that still touches a solid further in, each to this share of the way.
constexpr int kPullTries = 8;
constexpr float kPullShare = 0.7f;
// The share of Radius that must be free at the camera's final place.
constexpr float kFreeShare = 0.75f;

Vec3 GroundHeading(const GameObject& object) {
    Vec3 forward = object.Forward();
    forward.y = 0;
    return forward.Length() > 1e-4f ? forward.Normalized() : Vec3{0, 0, 1};
}

float Blend(float sharpness, float step) {
    return sharpness > 0 ? 1 - std::exp(-sharpness * step) : 1.0f;
}

}  // namespace

ChaseCamera* ChaseCamera::Active() {
    return World::HasCurrent() ? World::Current().FindObjectOfType<ChaseCamera>() : nullptr;
}

Trailer* ChaseCamera::RigTrailer(const CarController& car) {
    if (Trailer* hitched = car.HitchedTrailer()) return hitched;
    if (Time::RealTime() - lastTrailerSearch_ >= kTrailerSearchEvery || lastTrailerSearch_ < 0) {
        lastTrailerSearch_ = Time::RealTime();
        waiting_ = World::Current().FindObjectOfType<Trailer>();
    }
    Trailer* trailer = waiting_.Get();
    if (!trailer || trailer->Hitched || !trailer->Owner().ActiveInHierarchy()) return nullptr;
    if (trailer->Truck && trailer->Truck.Get() != &car) return nullptr;
    const Vec3 gap = trailer->KingpinPosition() - car.CouplingPosition();
    const bool behind = gap.Dot(GroundHeading(car.Owner())) < 0;
    return behind && gap.Length() <= kWaitingReach ? trailer : nullptr;
}

ChaseCamera::Frame ChaseCamera::Framing(const CarController& car, const RigOutline& rig,
                                        const Trailer* waiting, float side) const {
    const GameObject& truck = car.Owner();
    const Vec3 heading = GroundHeading(truck);
    const Vec3 up{0, 1, 0};
    const float distance = std::max(Distance, rig.Behind + RearGap);
    float height = std::max(Height, Distance > 0 ? distance * Height / Distance : 0);
    // The line from the camera to the truck's top passes over a trailer that stands higher, at
    // the trailer's front.
    const float aimAlong = std::max(0.5f, rig.Ahead * kAimAlongAhead);
    const Vec3 top = truck.TransformPoint({0, rig.TruckTop, aimAlong});
    const float topRise = top.y - truck.Position().y;
    const float span = std::max(0.5f, aimAlong - rig.TrailerFront);
    if (rig.Top > rig.TruckTop)
        height =
            std::max(height, topRise + (rig.Top + TopClearance - topRise) * (distance + aimAlong) / span);

    Vec3 lead{};
    if (const Rigidbody* body = car.Body()) {
        lead = body->Velocity() * LookAhead;
        lead.y = 0;
        if (lead.Length() > MaxLookAhead) lead = lead.Normalized() * MaxLookAhead;
    }
    Frame frame;
    frame.Place = truck.Position() - heading * distance + up * height;
    frame.Aim = top + lead;
    if (waiting) {
        // Backing up to hitch: seen from behind and to the side, the gap between the coupling and
        // the kingpin shows beside the trailer's nose.
        const Quat aside = Quat::AxisAngle(up, side * HitchSide / kRadToDeg);
        frame.Place = truck.Position() + aside.Rotate(-heading * distance) + up * height;
        frame.Aim = (car.CouplingPosition() + waiting->KingpinPosition()) * 0.5f + lead;
    }
    frame.Pivot = top + up * (Radius + 0.1f);
    frame.Rear = truck.Position() - heading * rig.Behind;
    frame.Heading = heading;
    return frame;
}

const Camera* ChaseCamera::Lens() const {
    if (const Camera* known = lens_.Get()) return known;
    lens_ = Owner().GetComponent<Camera>();
    return lens_.Get();
}

Quat ChaseCamera::Look(const Frame& frame, Vec3 from) const {
    const Vec3 toAim = frame.Aim - from;
    const float run = std::hypot(toAim.x, toAim.z);
    float pitch = std::max(Pitch, std::atan2(-toAim.y, run) * kRadToDeg);
    // Tilted down far enough to keep the rig's rear end above the view's bottom edge.
    const Camera* lens = Lens();
    const float halfView = (lens ? lens->FieldOfView : 60) / 2;
    // Along the ground in the direction the camera looks, which is off the heading while it waits
    // beside a trailer to be hitched.
    const Vec3 ahead = run > 1e-4f ? Vec3{toAim.x / run, 0, toAim.z / run} : frame.Heading;
    const float rearRun = (frame.Rear - from).Dot(ahead);
    if (rearRun > 0)
        pitch = std::max(pitch,
                         std::atan2(from.y - frame.Rear.y, rearRun) * kRadToDeg - (halfView - kRearMargin));
    const float yaw =
        run > 1e-4f ? std::atan2(toAim.x, toAim.z) : std::atan2(frame.Heading.x, frame.Heading.z);
    return Quat::Euler({std::min(pitch, kSteepest), yaw * kRadToDeg, 0});
}

// The side of the truck with more room for the camera to swing to, by a cast towards each: left
// (1) unless the right (-1) is clearly freer.
float ChaseCamera::ClearerSide(const CarController& car, const RigOutline& rig,
                               const Trailer& waiting) const {
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics) return 1;
    const std::array<Rigidbody*, 2> bodies{car.Body(), waiting.Body()};
    float reach[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Frame frame = Framing(car, rig, &waiting, i == 0 ? 1.0f : -1.0f);
        reach[i] =
            PhysicsQueries::SphereCast(*physics, frame.Pivot, frame.Place, Radius, bodies).value_or(1.0f);
    }
    return reach[1] > reach[0] + 0.05f ? -1.0f : 1.0f;
}

Vec3 ChaseCamera::Clear(const Frame& frame, Vec3 place, const CarController& car, const Trailer* trailer,
                        float step) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics) return place;
    // The rig does not push the camera in (a trailer waiting to be hitched is part of it too).
    const std::array<Rigidbody*, 2> rig{car.Body(), trailer ? trailer->Body() : nullptr};
    const Vec3 line = place - frame.Pivot;
    const float clear = PhysicsQueries::SphereCast(*physics, frame.Pivot, place, Radius, rig).value_or(1.0f);
    // In front of an obstacle at once; back out as smoothly as the camera follows.
    reach_ = clear < reach_ ? clear : reach_ + (clear - reach_) * Blend(Sharpness, step);
    Vec3 at = frame.Pivot + line * reach_;
    // A sweep that starts grazing a solid can pass it: the final place is checked against every
    // solid, the rig's own included, and pulled further in until it is free.
    for (int i = 0; i < kPullTries && PhysicsQueries::SphereOverlaps(*physics, at, Radius * kFreeShare);
         ++i) {
        reach_ *= kPullShare;
        at = frame.Pivot + line * reach_;
    }
    return at;
}

void ChaseCamera::LateUpdate() {
    CarController* car = PlayerVehicle::Current();
    if (!car) return;
    PhysicsSystem* physics = PhysicsSystem::Current();
    Trailer* trailer = RigTrailer(*car);
    const RigOutline rig = physics ? RigOutline::Measure(*physics, *car, trailer) : RigOutline{};
    const Trailer* waiting = trailer && !trailer->Hitched ? trailer : nullptr;
    if (!waiting)
        hitchSide_ = 0;
    else if (hitchSide_ == 0)
        hitchSide_ = ClearerSide(*car, rig, *waiting);
    const Frame frame = Framing(*car, rig, waiting, hitchSide_);

    GameObject& self = Owner();
    const float step = Time::DeltaTime();
    if (following_.Get() != car || (frame.Place - place_).Length() > kSnapDistance) {
        following_ = car;
        place_ = frame.Place;
        aim_ = frame.Aim;
        reach_ = 1;
    } else {
        const float blend = Blend(Sharpness, step);
        place_ = place_ + (frame.Place - place_) * blend;
        aim_ = aim_ + (frame.Aim - aim_) * blend;
    }
    Frame smoothed = frame;
    smoothed.Aim = aim_;
    const Vec3 at = Clear(smoothed, place_, *car, trailer, step);
    self.SetPosition(at);
    self.SetRotation(Look(smoothed, at));
}

}  // namespace engine
