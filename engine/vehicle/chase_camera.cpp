/*
 * Moves its own object toward a place behind and above the player vehicle in each late step. The
 * position eases toward that place, while the rotation is set at once from the vehicle's heading
 * and the fixed pitch.
 */
#include "engine/vehicle/chase_camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"

namespace engine {

static const bool registered = RegisterComponent<ChaseCamera>("ChaseCamera");

void ChaseCamera::Describe(TypeInfo<ChaseCamera>& t) {
    t.Field("Height", &ChaseCamera::Height)
        .Field("Distance", &ChaseCamera::Distance)
        .Field("Pitch", &ChaseCamera::Pitch)
        .Field("Sharpness", &ChaseCamera::Sharpness);
}

namespace {
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;
}

ChaseCamera* ChaseCamera::Active() {
    return World::HasCurrent() ? World::Current().FindObjectOfType<ChaseCamera>() : nullptr;
}

void ChaseCamera::LateUpdate() {
    const CarController* car = PlayerVehicle::Current();
    if (!car) return;
    const GameObject& target = car->Owner();
    // The heading on the ground plane: a vehicle pitching over a bump does not swing the camera.
    Vec3 forward = target.Forward();
    forward.y = 0;
    // A vehicle pointing straight up or down has almost no heading on the ground, and normalizing
    // that would divide by nearly zero; world +Z is used instead.
    forward = forward.Length() > 1e-4f ? forward.Normalized() : Vec3{0, 0, 1};
    const Vec3 place = target.Position() - forward * Distance + Vec3{0, Height, 0};
    // Yaw is measured from +Z: a forward of (1, 0, 0) gives 90 degrees.
    const Quat look = Quat::Euler({Pitch, std::atan2(forward.x, forward.z) * kRadToDeg, 0});

    GameObject& self = Owner();
    const float step = Time::DeltaTime();
    // The exponential makes easing independent of the frame rate: at Sharpness 6, one 0.1 s step
    // covers about 45% of the gap, and so do two of 0.05 s.
    const float blend = Sharpness > 0 ? 1 - std::exp(-Sharpness * step) : 1.0f;
    self.SetPosition(self.Position() + (place - self.Position()) * blend);
    self.SetRotation(look);
}

}  // namespace engine
