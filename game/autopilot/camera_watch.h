#pragma once

#include <cstdint>

#include "engine/core/ref.h"

namespace engine {
class Trailer;
class World;
}  // namespace engine

namespace game {

class PlayHandler;

// What the chase camera showed of a level while it was in play.
struct CameraReport {
    std::int64_t Frames = 0;
    // Frames in which a ray from the camera to the truck's cab roof met the truck before anything
    // else, and passed clear of the trailer's looks.
    std::int64_t CabSeen = 0;
    // Frames whose camera stood inside a solid collider.
    std::int64_t Inside = 0;
    [[nodiscard]] double CabSeenShare() const {
        return Frames > 0 ? static_cast<double>(CabSeen) / Frames : 0;
    }
};

// Watches the main camera after each frame of a level in play (the in-play layer on), through the
// physics world as it stands after the frame. It reads the scene and changes nothing.
class CameraWatch {
public:
    void AfterFrame(engine::World& world);
    [[nodiscard]] const CameraReport& Report() const noexcept { return report_; }

    // The radius round the camera that must be free of solids: about its near plane.
    static constexpr float kFreeRadius = 0.1f;

private:
    engine::Ref<PlayHandler> handler_;
    engine::Ref<engine::Trailer> trailer_;
    CameraReport report_;
};

}  // namespace game
