// A level's load headless, as the garage hands it over: the driving scene built into a fresh world
// (the menu scene loaded first, as a run starts), woken, and its first frame run. The first load of
// the process also reads the file's text (first_load_ms); the later ones build from what it read.
// Every run checks that the level it loaded is the driving scene with the rig the hand-over chose
// in it. BM_DrivingSceneParse is the part of a first load that reading the text into its compact
// document takes (in a window, done during the menu's splash on a thread of its own).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/headless_world.h"
#include "engine/base/regular_file.h"
#include "engine/base/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_document.h"
#include "engine/core/world.h"
#include "engine/vehicle/player_vehicle.h"

namespace {

constexpr double kFrame = 0.02;

// Seconds the driving scene's load and its first frame take, or a negative number when the level
// did not come up.
double LoadLevel(bool offroad, int level) {
    bench_support::HeadlessWorld headless;
    engine::World& world = headless.world;
    world.LoadSceneNow("MainMenu");
    world.Frame(kFrame);
    bench_support::HeadlessWorld::HandOverLongestRig(offroad, level);
    const auto began = std::chrono::steady_clock::now();
    world.LoadSceneNow("Playground");
    world.Frame(kFrame);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const bool loaded = world.ActiveScene() && world.ActiveScene()->Name() == "Playground" &&
                        engine::PlayerVehicle::Current() != nullptr;
    world.Shutdown();
    return loaded ? took : -1;
}

void BM_LevelLoad(benchmark::State& state) {
    const bool offroad = state.range(0) == 1;
    const int level = static_cast<int>(state.range(1));
    static bool first = true;
    for (auto _ : state) {
        const double took = LoadLevel(offroad, level);
        if (took < 0) return state.SkipWithError("the driving scene did not come up with its truck");
        state.SetIterationTime(took);
        if (first) state.counters["first_load_ms"] = took * 1e3;
        first = false;
    }
}
// Mode 1 off-road, 2 parking.
BENCHMARK(BM_LevelLoad)
    ->Args({1, 1})
    ->Args({2, 16})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();

void BM_DrivingSceneParse(benchmark::State& state) {
    const engine::FileRead read = engine::ReadRegularFile(
        engine::Resources::Resolve("scenes/Playground.json"), std::size_t{64} << 20, "a scene file");
    if (!read.Ok()) return state.SkipWithError(read.Error.c_str());
    for (auto _ : state) {
        const auto doc = engine::SceneDocument::Parse("scenes/Playground.json", read.Bytes);
        if (doc->Root().Find("objects").Size() == 0) return state.SkipWithError("the scene has no objects");
    }
    state.counters["text_mb"] = static_cast<double>(read.Bytes.size()) / 1e6;
}
BENCHMARK(BM_DrivingSceneParse)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
