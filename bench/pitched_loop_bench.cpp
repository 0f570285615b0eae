// What a pitched loop costs the audio thread: one device buffer (1024 stereo frames, 23 ms at
// 44.1 kHz) read from a one-second loop at a pitch between two of its frames.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/pitched_loop.h"

namespace {

void BM_PitchedLoopDeviceBuffer(benchmark::State& state) {
    std::vector<std::int16_t> clip(44100 * 2);
    for (size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    std::vector<std::int16_t> out(1024 * 2);
    engine::PitchedLoop loop{clip, 0};
    for (auto _ : state) {
        loop.Render(1.37, out);
        benchmark::DoNotOptimize(out.data());
    }
    // It must have moved through the clip as it read: 1.37 frames per frame written.
    const double expected = static_cast<double>(state.iterations()) * 1024 * 1.37;
    const double travelled =
        loop.Position + 44100.0 * static_cast<double>(static_cast<long long>(expected / 44100));
    if (std::abs(travelled - expected) > 1) state.SkipWithError("the loop did not read at its rate");
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_PitchedLoopDeviceBuffer);

}  // namespace
