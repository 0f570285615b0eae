/*
 * Converts between screen pixels and the interface's reference pixels with one shared factor, read
 * afresh from Screen on each call.
 */
#include "engine/ui/canvas_space.h"

#include <algorithm>

#include "engine/base/screen.h"

namespace engine {

float CanvasSpace::Scale(float screenWidth, float screenHeight) noexcept {
    // A 1600 x 1200 screen gives min(0.833, 1.111) = 0.833, so the canvas becomes 1920 x 1440.
    return std::min(screenWidth / Canvas::ReferenceWidth, screenHeight / Canvas::ReferenceHeight);
}

float CanvasSpace::Scale() noexcept {
    return Scale(Screen::Width(), Screen::Height());
}

float CanvasSpace::Width() noexcept {
    return Screen::Width() / Scale();
}

float CanvasSpace::Height() noexcept {
    return Screen::Height() / Scale();
}

float CanvasSpace::FromScreen(float pixels) noexcept {
    return pixels / Scale();
}

UiRect CanvasSpace::ToScreen(const UiRect& rect) noexcept {
    const float s = Scale();
    return {rect.X * s, rect.Y * s, rect.Width * s, rect.Height * s};
}

}  // namespace engine
