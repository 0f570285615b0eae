/*
 * Fills a stereo buffer from a looped clip by stepping a fractional position through its frames
 * and blending the two around it. The position outlasts the call, so consecutive buffers join
 * without a jump.
 */
#include "engine/audio/pitched_loop.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PitchedLoop::Render(double rate, std::span<std::int16_t> out) {
    const size_t frames = Clip.size() / 2;
    if (frames == 0) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        return;
    }
    rate = std::clamp(rate, kSlowest, kFastest);
    const double length = static_cast<double>(frames);
    // The indexing below needs a position from 0 up to, but not including, the length.
    Position = std::fmod(Position, length);
    if (Position < 0) Position += length;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        const auto at = static_cast<size_t>(Position);
        const size_t next = at + 1 == frames ? 0 : at + 1;
        const double t = Position - static_cast<double>(at);
        for (size_t side = 0; side < 2; ++side) {
            const double a = Clip[at * 2 + side], b = Clip[next * 2 + side];
            // At position 2.25, samples of 100 in frame 2 and 200 in frame 3 give 125.
            out[i + side] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
        Position += rate;
        // One step can pass a very short clip's end several times: with 2 frames, position 1 and
        // rate 8 lead to 9, which wraps to 1.
        if (Position >= length) Position = std::fmod(Position, length);
    }
}

}  // namespace engine
