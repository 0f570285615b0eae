#include <benchmark/benchmark.h>

#include <memory>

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

// Reported per component: divide the frame by the count.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchWorld bench(count);
    for (auto _ : state)
        bench.world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

// Routines waiting on a game-time wait that does not end in the run; one idle component each
// carries them, so the figure includes both.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchWorld bench(count);
    for (IdleComponent* c : bench.components)
        c->StartRoutine(WaitForever(), "WaitForever");
    bench.world.Frame(kFrame);
    for (auto _ : state)
        bench.world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000);

// The frame of an empty world: the fixed cost that the per-item figures above include.
void BM_EmptyFrame(benchmark::State& state) {
    BenchWorld bench(0);
    for (auto _ : state)
        bench.world.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
