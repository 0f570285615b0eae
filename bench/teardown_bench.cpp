// Tearing down many objects: one by one in the order they were made (as game code destroys what it
// spawned), and the whole world at once (as a scene unload does), each with and without a waiting
// routine per object. The figure is per object and should stay flat from 1,000 to 10,000: a cost
// that grows with the count means a search over the other objects per destroyed one.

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

class TeardownComponent : public engine::Component {
public:
    static void Describe(engine::TypeInfo<TeardownComponent>&) {}
};

const bool registered = engine::RegisterComponent<TeardownComponent>("BenchTeardownComponent");

engine::Routine WaitForever() {
    co_await engine::WaitForSeconds{1e12};
}

struct Populated {
    Populated(int count, bool withRoutines) {
        world.ActivateScene(std::make_unique<engine::Scene>("Teardown", -1));
        for (int i = 0; i < count; ++i) {
            engine::GameObject* o = world.CreateObject("Crate");
            auto* c = o->AddComponent<TeardownComponent>();
            if (withRoutines) c->StartRoutine(WaitForever(), "WaitForever");
            objects.push_back(o);
        }
        world.Frame(1.0 / 60);
    }
    engine::World world;
    std::vector<engine::GameObject*> objects;
};

bool AllGone(Populated& p) {
    const engine::Scene* scene = p.world.ActiveScene();
    return p.world.AllComponents().empty() && p.world.Routines().RoutineCount() == 0 &&
           (!scene || scene->Roots().empty());
}

template <class Teardown>
void TimeTeardown(benchmark::State& state, Teardown teardown) {
    const int count = static_cast<int>(state.range(0));
    const bool withRoutines = state.range(1) != 0;
    double seconds = 0;
    for (auto _ : state) {
        Populated p(count, withRoutines);
        if (withRoutines && p.world.Routines().RoutineCount() != static_cast<size_t>(count))
            return state.SkipWithError("the routines did not start");
        const auto began = std::chrono::steady_clock::now();
        teardown(p);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(took);
        seconds += took;
        if (!AllGone(p)) return state.SkipWithError("objects or routines outlived the teardown");
    }
    state.counters["ns_per_object"] = seconds * 1e9 / (count * static_cast<double>(state.iterations()));
}

// Destroy for each object in creation order, then the frame that frees them (and sweeps routines).
void BM_DestroyOneByOne(benchmark::State& state) {
    TimeTeardown(state, [](Populated& p) {
        for (engine::GameObject* o : p.objects)
            p.world.Destroy(o);
        p.world.Frame(1.0 / 60);
    });
}
BENCHMARK(BM_DestroyOneByOne)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"objects", "routine"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The whole world, back to front, as an unload tears down its scene.
void BM_DestroyAll(benchmark::State& state) {
    TimeTeardown(state, [](Populated& p) { p.world.Shutdown(); });
}
BENCHMARK(BM_DestroyAll)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"objects", "routine"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
