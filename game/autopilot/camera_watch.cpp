#include "game/autopilot/camera_watch.h"

#include <algorithm>
#include <utility>

#include "engine/camera/chase_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/rig_outline.h"
#include "engine/vehicle/trailer.h"
#include "game/drive/play_handler.h"

namespace game {
namespace {

// Every truck of the driving scene has its cab's roof as a solid child of this name: the part of
// the truck a camera behind a tall trailer sees over it.
constexpr const char* kRoof = "Roof";

// Whether the segment from `from` to `to` crosses the box, all in the box's frame.
bool Crosses(engine::Vec3 from, engine::Vec3 to, engine::Vec3 min, engine::Vec3 max) {
    float enter = 0;
    float leave = 1;
    const engine::Vec3 along = to - from;
    const float starts[3] = {from.x, from.y, from.z};
    const float steps[3] = {along.x, along.y, along.z};
    const float lows[3] = {min.x, min.y, min.z};
    const float highs[3] = {max.x, max.y, max.z};
    for (int i = 0; i < 3; ++i) {
        if (steps[i] == 0) {
            if (starts[i] < lows[i] || starts[i] > highs[i]) return false;
            continue;
        }
        float near = (lows[i] - starts[i]) / steps[i];
        float far = (highs[i] - starts[i]) / steps[i];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    return enter <= leave;
}

// Whether the trailer's drawn box (its looks stand higher than its colliders: a box, a tank)
// lies across the line of sight.
bool TrailerInTheWay(engine::PhysicsSystem& physics, const engine::Trailer& trailer, engine::Vec3 eye,
                     engine::Vec3 target) {
    engine::Vec3 min;
    engine::Vec3 max;
    if (!engine::RigOutline::BodyBox(physics, trailer, min, max)) return false;
    const engine::GameObject& body = trailer.Owner();
    const engine::Quat back = body.Rotation().Inverse();
    return Crosses(back.Rotate(eye - body.Position()), back.Rotate(target - body.Position()), min, max);
}

}  // namespace

void CameraWatch::AfterFrame(engine::World& world) {
    if (!handler_) handler_ = world.FindObjectOfType<PlayHandler>();
    const PlayHandler* handler = handler_.Get();
    engine::CarController* truck = engine::PlayerVehicle::Current();
    const engine::ChaseCamera* camera = engine::ChaseCamera::Active();
    engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
    if (!handler || !truck || !camera || !physics || !handler->ScreenButtons ||
        !handler->ScreenButtons->ActiveInHierarchy())
        return;
    if (!trailer_) trailer_ = world.FindObjectOfType<engine::Trailer>();
    const engine::GameObject& body = truck->Owner();
    const engine::GameObject* roof = body.FindChild(kRoof);
    const engine::Vec3 eye = camera->Owner().Position();
    const engine::Vec3 target = roof ? roof->Position() : body.Position();
    ++report_.Frames;
    const engine::Trailer* trailer = trailer_.Get();
    if (engine::PhysicsQueries::FirstBodyOnRay(*physics, eye, target) == truck->Body() &&
        !(trailer && TrailerInTheWay(*physics, *trailer, eye, target)))
        ++report_.CabSeen;
    if (engine::PhysicsQueries::SphereOverlaps(*physics, eye, kFreeRadius)) ++report_.Inside;
}

}  // namespace game
