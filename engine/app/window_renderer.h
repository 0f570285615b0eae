#pragma once

#include <filesystem>

#include "engine/core/frame_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/scene_target.h"
#include "engine/ui/ui_painter.h"

namespace engine {

class GameWindow;
class VideoAdScreen;
class World;

// The frame's render step in a window: the scene through the main camera, then the interface over
// it. It adds itself to the world's frame and leaves it when destroyed; headless runs never make one.
class WindowRenderer final : public FrameSystem {
public:
    // The quality level from which the scene's edges are smoothed.
    static constexpr int SmoothQuality = 4;

    WindowRenderer(World& world, const GameWindow& window);
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;
    ~WindowRenderer() override;

    [[nodiscard]] SceneRenderer& Scene() noexcept { return scene_; }
    void OnRender() override;
    void OnSceneUnloading(engine::Scene& scene) override;

    // Writes the frame just drawn (before it is shown) to a PNG file; false when it cannot.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    // A full-screen video drawn over the interface while it shows (none by default).
    void SetVideoAd(const VideoAdScreen* video) noexcept { video_ = video; }

private:
    void DrawVideoAd(int width, int height);

    World& world_;
    const GameWindow& window_;
    SceneRenderer scene_;
    UiPainter ui_;
    SceneTarget target_;
    const VideoAdScreen* video_ = nullptr;
};

}  // namespace engine
