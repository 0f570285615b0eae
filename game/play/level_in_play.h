#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The driving scene's controller as the scene's own parts see it: whether the level is in play or
// already failed, the parking gauge they fill, and the level's two ends that they report. The
// controller (PlayHandler) is one; the world's rules hold references of this type, so they and the
// controller stand side by side and neither includes the other.
class LevelInPlay : public engine::Component {
public:
    // The failure routine, started by name with the seconds it waits before the panel.
    static constexpr const char* kOnGameOverCo = "OnGameOverCo";

    // While this layer is active in the scene the level is in play.
    engine::Ref<engine::GameObject> ScreenButtons;
    // Up from the moment the level fails, never taken down: further failure reports are ignored.
    engine::Ref<engine::GameObject> OverPanel;
    engine::Ref<engine::GameObject> ParkingImage;
    // Its fill amount is the parking fill.
    engine::Ref<engine::Image> ParkingFillImage;

    // The gauge is full: pay, record and show the completed panel.
    virtual void OnLevelComplete() = 0;

    static void Describe(engine::TypeInfo<LevelInPlay>& t);
};

}  // namespace game
