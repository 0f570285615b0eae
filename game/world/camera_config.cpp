#include "game/world/camera_config.h"

#include "engine/camera/chase_camera.h"

namespace game {

// A delayed call waits in game time, so a game stopped before the half second keeps the chase
// camera's own values until it runs again.
void CameraConfig::Start() {
    Invoke("Cam", DelaySeconds);
}

void CameraConfig::Cam() {
    engine::ChaseCamera* camera = engine::ChaseCamera::Active();
    if (!camera) return;
    camera->Height = Hight;
    camera->Distance = Distance;
    camera->Pitch = TpsPitchAngle;
}

void CameraConfig::Describe(engine::TypeInfo<CameraConfig>& t) {
    t.Field("Hight", &CameraConfig::Hight)
        .Field("Distance", &CameraConfig::Distance)
        .Field("TpsPitchAngle", &CameraConfig::TpsPitchAngle)
        .Method("Cam", &CameraConfig::Cam);
}

namespace {
const bool registered = engine::RegisterComponent<CameraConfig>("CameraConfig");
}

}  // namespace game
