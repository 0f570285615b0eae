/*
 * Keeps the size in the current run's state, so a new run starts from the defaults.
 */
#include "engine/base/screen.h"

#include <cmath>

#include "engine/base/run_scope.h"

namespace engine {
namespace {

struct ScreenSize {
    float width = Screen::DefaultWidth;
    float height = Screen::DefaultHeight;
};

ScreenSize& Size() noexcept {
    return RunScope::State<ScreenSize>();
}

}  // namespace

float Screen::Width() noexcept {
    return Size().width;
}

float Screen::Height() noexcept {
    return Size().height;
}

void Screen::SetSize(float width, float height) noexcept {
    // NaN fails the comparison and infinity fails isfinite; each side falls back alone, so 0 x 600
    // becomes 1920 x 600.
    Size().width = width > 0 && std::isfinite(width) ? width : DefaultWidth;
    Size().height = height > 0 && std::isfinite(height) ? height : DefaultHeight;
}

void Screen::Reset() noexcept {
    Size() = ScreenSize();
}

}  // namespace engine
