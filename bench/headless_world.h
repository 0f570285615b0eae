#pragma once

// A world as a headless run of the game has it, for the benchmarks that load the game's scenes:
// fresh game state, the services installed, the settings kept in memory and the game's build list.

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/state/game_state.h"
#include "game/state/run_choice.h"
#include "game/state/trucks.h"

namespace bench_support {

struct HeadlessWorld {
    HeadlessWorld() {
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
    }

    // The level's choice as the garage hands it over, with the longest rig.
    static void HandOverLongestRig(bool offroad, int level) {
        game::HandOver({.Mode = game::ModeOf(offroad),
                        .Level = level,
                        .Truck = game::kLongestRigTruck,
                        .Trailer = game::kLongestRigTrailer});
    }

    // Before the world: each run begins from the game's starting state, and quietly.
    struct Fresh {
        Fresh() {
            game::ResetGameState();
            engine::Log::SetEcho(false);
        }
    } fresh;
    engine::World world;
    engine::Platform platform{world};
};

}  // namespace bench_support
