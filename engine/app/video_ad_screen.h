#pragma once

#include "engine/base/input.h"

namespace engine {

class RewardedVideoAd;

// The stand-in network's rewarded video as a window shows it: while the video object is showing,
// it fills the screen for Seconds of real time with its own close control in the top-right corner,
// and takes every pointer press so nothing beneath it is clicked. Watched to the end it counts as
// watched (the reward follows); the close control ends it early without one.
class VideoAdScreen {
public:
    static constexpr double Seconds = 5;
    // The close control's side, as a share of the reference canvas's height.
    static constexpr float CloseSize = 0.12f;

    explicit VideoAdScreen(RewardedVideoAd& video) : video_(video) {}

    // Each frame before the game's, at the run's real time: starts the count when the video has
    // begun showing and watches it to the end when the time is up.
    void Update(double realTime);
    // A pointer event in window pixels of a screen this size, before the game sees it: true when
    // the video took it (every event while it shows; a release on the close control closes it).
    bool TakePointer(const PointerEvent& e, float width, float height);

    [[nodiscard]] bool Showing() const noexcept { return showing_; }
    // Seconds still to play, and the share played (0 to 1).
    [[nodiscard]] double Remaining() const noexcept;
    [[nodiscard]] float Played() const noexcept;
    // The close control's rect in window pixels: x, y, side.
    struct Square {
        float X, Y, Side;
        [[nodiscard]] bool Contains(float px, float py) const {
            return px >= X && px <= X + Side && py >= Y && py <= Y + Side;
        }
    };
    [[nodiscard]] static Square CloseControl(float width, float height);

private:
    RewardedVideoAd& video_;
    bool showing_ = false;
    bool pressedClose_ = false;
    double began_ = 0;
    double now_ = 0;
};

}  // namespace engine
