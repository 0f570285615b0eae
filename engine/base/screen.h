#pragma once

namespace engine {

// The app's drawing surface, the frame that pointer positions are measured in: pixels from its
// top-left corner, x to the right and y down. The window sets the size when it opens and on every
// resize; headless it is 1920 x 1080, the canvas's reference size, so one pixel is one reference
// pixel.
struct Screen {
    static constexpr float DefaultWidth = 1920;
    static constexpr float DefaultHeight = 1080;

    [[nodiscard]] static float Width() noexcept;
    [[nodiscard]] static float Height() noexcept;
    // A side that is not a positive number (a minimised window) takes the default, so that nothing
    // divides by it.
    static void SetSize(float width, float height) noexcept;
    static void Reset() noexcept;
};

}  // namespace engine
