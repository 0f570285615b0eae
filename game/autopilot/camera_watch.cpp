#include "game/autopilot/camera_watch.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/player_vehicle.h"
#include "game/drive/play_handler.h"

namespace game {
namespace {

// Every truck of the driving scene has its cab's solid as a child of this name.
constexpr const char* kCab = "Cab";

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
    const engine::GameObject& body = truck->Owner();
    const engine::GameObject* cab = body.FindChild(kCab);
    const engine::Vec3 eye = camera->Owner().Position();
    const engine::Vec3 target = cab ? cab->Position() : body.Position();
    ++report_.Frames;
    if (engine::PhysicsQueries::FirstBodyOnRay(*physics, eye, target) == truck->Body()) ++report_.CabSeen;
    if (engine::PhysicsQueries::SphereOverlaps(*physics, eye, kFreeRadius)) ++report_.Inside;
}

}  // namespace game
