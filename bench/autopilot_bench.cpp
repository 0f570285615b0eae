// A whole level driven by the autopilot headless, one frame per physics step, with the longest
// rig: the wall-clock seconds a level takes (the figure --autopilot's closing line adds up), and
// the autopilot's own share of each frame. Each run refuses to count unless the level was
// completed.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/headless_world.h"
#include "engine/core/world.h"
#include "game/autopilot/autopilot.h"

namespace {

constexpr double kFrame = 0.02;
constexpr double kLongest = 700;

struct LevelRun {
    bool Completed = false;
    double Frames = 0;
    double PilotSeconds = 0;
};

// The driving scene as the garage hands it over, loaded straight away and driven to its end.
LevelRun DriveLevel(bool offroad, int level) {
    bench_support::HeadlessWorld headless;
    engine::World& world = headless.world;
    bench_support::HeadlessWorld::HandOverLongestRig(offroad, level);
    world.LoadSceneNow("Playground");
    game::Autopilot pilot;
    LevelRun run;
    for (double t = 0; t < kLongest && !pilot.Finished(); t += kFrame) {
        const auto began = std::chrono::steady_clock::now();
        pilot.BeforeFrame(world);
        run.PilotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        world.Frame(kFrame);
        ++run.Frames;
    }
    run.Completed = pilot.Report().Outcome == game::AutopilotReport::Result::Completed;
    world.Shutdown();
    return run;
}

void BM_AutopilotLevel(benchmark::State& state) {
    const bool offroad = state.range(0) == 1;
    const int level = static_cast<int>(state.range(1));
    LevelRun last;
    for (auto _ : state) {
        last = DriveLevel(offroad, level);
        if (!last.Completed) return state.SkipWithError("the autopilot did not complete the level");
    }
    state.counters["frames"] = last.Frames;
    state.counters["pilot_us_per_frame"] = last.PilotSeconds / last.Frames * 1e6;
}
// Mode 1 off-road, 2 parking; the first and the longest level of each.
BENCHMARK(BM_AutopilotLevel)
    ->Args({1, 1})
    ->Args({1, 16})
    ->Args({2, 1})
    ->Args({2, 16})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
