#include "game/drive/driving_sounds.h"

#include "engine/physics/rigidbody.h"
#include "engine/time/clock.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "game/drive/engine_note.h"
#include "game/state/levels.h"
#include "game/state/run_choice.h"

namespace game {
namespace {

void Follow(engine::AudioSource& source, LoopNote note, float seconds) {
    source.SetPitch(Approach(source.Pitch, note.Pitch, seconds));
    source.SetVolume(Approach(source.Volume, note.Volume, seconds));
}

// The chassis' speed across its own forward axis, in metres per second.
float SideSpeed(const engine::CarController& truck) {
    const engine::Rigidbody* body = truck.Body();
    if (!body) return 0;
    const engine::Vec3 right = truck.Owner().Rotation().Rotate({1, 0, 0});
    return body->Velocity().Dot(right);
}

}  // namespace

void DrivingSounds::Start() {
    engine::AudioSource* ambience =
        CurrentRun::Choice.Mode == kModeOffroad ? OffroadAmbience.Get() : ParkingAmbience.Get();
    if (ambience) ambience->Play();
    for (engine::AudioSource* loop : {EngineSound.Get(), TyreSound.Get()})
        if (loop) loop->Play();
}

void DrivingSounds::Update() {
    const engine::CarController* truck = engine::PlayerVehicle::Current();
    // Real time: the level's end slows the game, not the sound's response.
    const float seconds = engine::Time::UnscaledDeltaTime();
    // With no truck (between its loss and the scene's end) the engine falls quiet at idle.
    LoopNote motor{EngineNote(0, 1, 0).Pitch, 0};
    LoopNote tyres{1, 0};
    if (truck) {
        motor = EngineNote(truck->Speed, truck->MaxSpeed, truck->Command.Throttle);
        tyres = TyreNote(truck->Speed, SideSpeed(*truck), truck->BrakeLevel(), truck->Command.Handbrake,
                         truck->WheelsOnGround > 0);
    }
    if (EngineSound) Follow(*EngineSound, motor, seconds);
    if (TyreSound) Follow(*TyreSound, tyres, seconds);
}

void DrivingSounds::Describe(engine::TypeInfo<DrivingSounds>& t) {
    t.Field("EngineSound", &DrivingSounds::EngineSound)
        .Field("TyreSound", &DrivingSounds::TyreSound)
        .Field("OffroadAmbience", &DrivingSounds::OffroadAmbience)
        .Field("ParkingAmbience", &DrivingSounds::ParkingAmbience);
}

namespace {
const bool registered = engine::RegisterComponent<DrivingSounds>("DrivingSounds");
}

}  // namespace game
