#pragma once

#include <cstdint>
#include <span>

namespace engine {

// A looped clip of interleaved 16-bit stereo frames, read at a rate other than its own: at rate 2
// it sounds an octave up and its loop comes round twice as often. Frames between two of the clip's
// are interpolated; the loop's end leads straight into its start.
struct PitchedLoop {
    std::span<const std::int16_t> Clip;
    // Where the next frame is read, in the clip's frames; kept between calls.
    double Position = 0;

    // Fills `out` (interleaved stereo) and moves the position on. A rate outside kSlowest to
    // kFastest is taken as the nearest of the two; an empty clip gives silence.
    void Render(double rate, std::span<std::int16_t> out);

    static constexpr double kSlowest = 0.1;
    static constexpr double kFastest = 8;
};

}  // namespace engine
