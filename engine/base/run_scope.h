#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/current_instance.h"

namespace engine {

// One run of the app, for the services whose state belongs to a run (queued input, the screen's
// size, the driving input, the player vehicle, the quit request): while a run scope is alive each
// such service keeps its state in it, made fresh the first time the run asks for it and gone with
// the run, so nothing one run leaves behind reaches the next. The platform opens one per run; runs
// nest like every current instance. Outside any run (a unit test of one component) one
// process-wide state of each kind stands in.
//
// A service whose state is public static data (the render settings, the audio pause) cannot live
// in a run; it asks instead to be set back at the start of every run.
class RunScope {
public:
    RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    ~RunScope() = default;

    // The state of kind T of the current run (or the process-wide one outside any run). Main loop
    // only; the reference is valid while the run lasts.
    template <class T>
    [[nodiscard]] static T& State();

    // Called from a service's own source, once: `reset` runs whenever a run begins. Returns true,
    // for a static initialiser.
    static bool ResetAtStart(void (*reset)());

private:
    struct Slot {
        const void* kind;
        std::shared_ptr<void> state;
    };

    template <class T>
    [[nodiscard]] static const void* KindOf() noexcept {
        static const char kind = 0;
        return &kind;
    }

    std::vector<Slot> slots_;
    CurrentInstance<RunScope> current_{*this};
};

template <class T>
T& RunScope::State() {
    RunScope* run = CurrentInstance<RunScope>::Get();
    if (!run) {
        static T outside;
        return outside;
    }
    for (const Slot& slot : run->slots_)
        if (slot.kind == KindOf<T>()) return *static_cast<T*>(slot.state.get());
    auto state = std::make_shared<T>();
    T& made = *state;
    run->slots_.push_back({KindOf<T>(), std::move(state)});
    return made;
}

}  // namespace engine
