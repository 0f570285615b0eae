#pragma once

// A run of the real game on the real scenes, with its settings in memory, started in a level as the
// command line's quick start does: for the tests of replays and of the trucks' handling.

#include <stdexcept>
#include <string>

#include "app/quick_start.h"
#include "engine/app/app_session.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "game/state/game_state.h"

namespace testing_support {

inline constexpr double kFrame = 1.0 / 60.0;

struct GameRun {
    explicit GameRun(const QuickStart& start) : session(Options()) {
        engine::Log::SetEcho(false);
        session.Launch();
        session.Frame(kFrame);
        const std::string refused = StartLevel(session.GetWorld(), start);
        if (!refused.empty()) throw std::runtime_error(refused);
    }
    static engine::AppOptions Options() {
        game::ResetGameState();
        engine::AppOptions options;
        options.InMemoryStore = true;
        return options;
    }
    // Real seconds of frames of `step`.
    void Run(double seconds, double step = kFrame) {
        for (double t = 0; t < seconds; t += step)
            session.Frame(step);
    }
    engine::World& World() { return session.GetWorld(); }

    engine::AppSession session;
};

// Practice on a level: everything open, nothing stored.
inline QuickStart Level(bool offroad, int level, int truck, int trailer, int cargo = 0) {
    QuickStart start;
    start.Offroad = offroad;
    start.Level = level;
    start.Truck = truck;
    start.Trailer = trailer;
    start.Cargo = cargo;
    start.UnlockAll = true;
    return start;
}

}  // namespace testing_support
