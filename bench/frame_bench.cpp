#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A component with every per-frame step overridden and doing nothing: what the engine itself
// costs for each live component in a frame.
class IdleComponent : public engine::Component {
public:
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
    static void Describe(engine::TypeInfo<IdleComponent>&) {}
};

engine::Routine WaitForever() {
    co_await engine::WaitForSeconds{1e12};
}

const bool registered = engine::RegisterComponent<IdleComponent>("BenchIdleComponent");

struct BenchWorld {
    explicit BenchWorld(int objects) {
        world.ActivateScene(std::make_unique<engine::Scene>("Bench", -1));
        for (int i = 0; i < objects; ++i)
            components.push_back(world.CreateObject("Idle")->AddComponent<IdleComponent>());
        world.Frame(kFrame);  // first-frame steps out of the way
    }
    engine::World world;
    std::vector<IdleComponent*> components;
};

// The seconds one frame of `bench` takes, averaged over enough frames to steady the figure.
double SecondsPerFrame(BenchWorld& bench, int frames = 2000) {
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        bench.world.Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / frames;
}

// Times each frame by hand, so that the figure per item can take the baseline out.
double TimedFrames(benchmark::State& state, BenchWorld& bench) {
    double total = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        bench.world.Frame(kFrame);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / static_cast<double>(state.iterations());
}

void ReportPerItem(benchmark::State& state, double perFrame, double baseline, int count) {
    state.counters["ns_per_item"] = (perFrame - baseline) * 1e9 / count;
    state.counters["baseline_ns"] = baseline * 1e9;
}

// Per component: the frame less the empty world's frame, divided by the count.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchWorld empty(0);
    const double baseline = SecondsPerFrame(empty);
    BenchWorld bench(count);
    ReportPerItem(state, TimedFrames(state, bench), baseline, count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->UseManualTime();

// Per routine waiting on a game-time wait that does not end in the run: the frame less the frame
// of the same idle components that carry them, divided by the count.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchWorld bench(count);
    const double baseline = SecondsPerFrame(bench);
    for (IdleComponent* c : bench.components)
        c->StartRoutine(WaitForever(), "WaitForever");
    bench.world.Frame(kFrame);
    if (bench.world.Routines().Count(*bench.components.front(), "WaitForever") != 1) {
        state.SkipWithError("the routines are not waiting");
        return;
    }
    ReportPerItem(state, TimedFrames(state, bench), baseline, count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Arg(10000)->UseManualTime();

// The frame of an empty world: the fixed cost taken out of the per-item figures above.
void BM_EmptyFrame(benchmark::State& state) {
    BenchWorld bench(0);
    for (auto _ : state)
        bench.world.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
