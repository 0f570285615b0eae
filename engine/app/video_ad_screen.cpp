/*
 * Times a rewarded video on the clock passed to Update, which notices the video starting and calls
 * Watch once Seconds have passed. TakePointer and the progress getters work from the state the
 * last Update left, so Update has to run first in a frame.
 */
#include "engine/app/video_ad_screen.h"

#include <algorithm>

#include "engine/ads/rewarded_video_ad.h"
#include "engine/ui/canvas_space.h"

namespace engine {

void VideoAdScreen::Update(double realTime) {
    now_ = realTime;
    const bool showing = video_.IsShowing();
    // Only the change from hidden to showing restarts the clock: begun at 10.0, the video is
    // watched at 15.0.
    if (showing && !showing_) {
        began_ = realTime;
        pressedClose_ = false;
    }
    showing_ = showing;
    if (showing_ && realTime - began_ >= Seconds) {
        video_.Watch();
        showing_ = false;
    }
}

bool VideoAdScreen::TakePointer(const PointerEvent& e, float width, float height) {
    if (!showing_) return false;
    if (e.Button != 0) return true;
    const Square close = CloseControl(width, height);
    if (e.Action == PointerAction::Down) pressedClose_ = close.Contains(e.X, e.Y);
    if (e.Action == PointerAction::Up) {
        // As a button does: pressed and released on the control.
        if (pressedClose_ && close.Contains(e.X, e.Y) && video_.Close()) showing_ = false;
        // Cleared even when the release missed, so an old press cannot pair with a later release.
        pressedClose_ = false;
    }
    return true;
}

double VideoAdScreen::Remaining() const noexcept {
    return showing_ ? std::max(0.0, Seconds - (now_ - began_)) : 0.0;
}

float VideoAdScreen::Played() const noexcept {
    return showing_ ? static_cast<float>(std::clamp((now_ - began_) / Seconds, 0.0, 1.0)) : 0.0f;
}

VideoAdScreen::Square VideoAdScreen::CloseControl(float width, float height) {
    // Sized by the interface's scale, as a button of the canvas would be: square and never stretched.
    const float side = CloseSize * Canvas::ReferenceHeight * CanvasSpace::Scale(width, height);
    // With a side of 80 in a window 1000 wide, the margin is 20 and the left edge 900.
    const float margin = side * 0.25f;
    return {width - side - margin, margin, side};
}

}  // namespace engine
