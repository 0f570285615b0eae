/*
 * Keeps what the screen is taken to show and a request not yet collected. A request sets both, so
 * Fullscreen gives the new answer before the window acts, and a later request replaces one still
 * waiting.
 */
#include "engine/base/display_mode.h"

#include "engine/base/run_scope.h"

namespace engine {
namespace {

bool shown = false;
std::optional<bool> requested;

const bool resetEachRun = RunScope::ResetAtStart([] { DisplayMode::Reset(); });

}  // namespace

bool DisplayMode::Fullscreen() noexcept {
    return shown;
}

void DisplayMode::Request(bool fullscreen) noexcept {
    requested = fullscreen;
    shown = fullscreen;
}

std::optional<bool> DisplayMode::TakeRequest() noexcept {
    const std::optional<bool> taken = requested;
    requested.reset();
    return taken;
}

void DisplayMode::Shown(bool fullscreen) noexcept {
    shown = fullscreen;
}

void DisplayMode::Reset() noexcept {
    shown = false;
    requested.reset();
}

}  // namespace engine
