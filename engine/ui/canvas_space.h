#pragma once

#include "engine/ui/rect_transform.h"

namespace engine {

// Where the interface's reference pixels land on the screen. The 1920 x 1080 reference canvas is
// grown along one axis to the screen's aspect (a 4:3 screen gets a taller canvas, an ultra-wide
// one a wider canvas) and then scaled by one factor onto the screen, so that nothing stretches:
// text keeps its proportions and a square stays square. Widgets' anchors decide where the grown
// part goes. Everything that maps between the screen and the interface (hit tests, painting, the
// on-screen controls, the video's close control) goes through here.
struct CanvasSpace {
    // Screen pixels per reference pixel on a screen of this size: the smaller of the two axes'
    // factors, so the whole reference canvas fits.
    [[nodiscard]] static float Scale(float screenWidth, float screenHeight) noexcept;
    // The same for the Screen's current size.
    [[nodiscard]] static float Scale() noexcept;
    // The canvas in reference pixels at the Screen's current size: at least 1920 x 1080, and of the
    // screen's aspect.
    [[nodiscard]] static float Width() noexcept;
    [[nodiscard]] static float Height() noexcept;
    // Screen pixels to reference pixels and back, at the Screen's current size.
    [[nodiscard]] static float FromScreen(float pixels) noexcept;
    [[nodiscard]] static UiRect ToScreen(const UiRect& rect) noexcept;
};

}  // namespace engine
