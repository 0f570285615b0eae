#pragma once

#include <optional>

namespace engine {

// Whether the app fills the screen. The window reports what it shows (at its opening and on every
// change, F11 among them); anything may ask for a change, which the window takes at its next
// frame. Headless, a request is simply what counts as shown.
struct DisplayMode {
    [[nodiscard]] static bool Fullscreen() noexcept;
    static void Request(bool fullscreen) noexcept;
    // The window: the request since its last look, if any.
    [[nodiscard]] static std::optional<bool> TakeRequest() noexcept;
    // The window: what it shows now.
    static void Shown(bool fullscreen) noexcept;
    static void Reset() noexcept;
};

}  // namespace engine
