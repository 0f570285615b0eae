/*
 * Checks the record of why a level was failed: the cause noted first in a load stays, a cause
 * noted while the failure overlay is up is dropped, and a new load begins with none. Each test
 * gets a fresh world with an in-memory store, loads the Playground scene, reports causes through
 * NoteFailure and reads them back with FailureOf.
 */
#include "game/world/level_failure.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/drive/play_handler.h"
#include "game/state/game_state.h"
#include "game/state/levels.h"
#include "game/state/run_choice.h"

namespace {

using game::FailureCause;

class LevelFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetGameState();
        engine::Log::SetEcho(false);
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
        game::HandOver({.Mode = game::kModeOffroad, .Level = 1});
    }

    game::PlayHandler& LoadLevel() {
        world.LoadSceneNow("Playground");
        auto* handler = world.FindObjectOfType<game::PlayHandler>();
        // A reference cannot stand for a missing handler, so the throw ends the test here.
        if (!handler) throw std::logic_error("no driving scene controller");
        return *handler;
    }

    // The platform is built from the world, so the world must be declared first: members are
    // constructed in this order and destroyed in reverse.
    engine::World world;
    engine::Platform platform{world};
};

TEST_F(LevelFailureTest, TheFirstCauseOfALoadIsKept) {
    game::PlayHandler& handler = LoadLevel();
    EXPECT_EQ(game::FailureOf(handler).Cause, FailureCause::None);
    game::NoteFailure(handler, FailureCause::Obstacle, "/Level/Rock1");
    game::NoteFailure(handler, FailureCause::Fallen, "/Truck/Roof");
    const game::LevelFailure failure = game::FailureOf(handler);
    EXPECT_EQ(failure.Cause, FailureCause::Obstacle);
    EXPECT_EQ(failure.Where, "/Level/Rock1");
}

// A report that comes once the failure overlay is up fails nothing (the game ignores it), so it is
// no cause either.
TEST_F(LevelFailureTest, AReportWhileTheLevelFailsAlreadyIsNoCause) {
    game::PlayHandler& handler = LoadLevel();
    handler.OverPanel->SetActive(true);
    game::NoteFailure(handler, FailureCause::CargoDropped, "/Trailer/Cargo");
    EXPECT_EQ(game::FailureOf(handler).Cause, FailureCause::None);
}

TEST_F(LevelFailureTest, ALevelLoadedAgainStartsWithoutACause) {
    game::NoteFailure(LoadLevel(), FailureCause::FailureZone, "/Level/Water1");
    // The handler of the first load is not used again after this line.
    const game::PlayHandler& again = LoadLevel();
    EXPECT_EQ(game::FailureOf(again).Cause, FailureCause::None);
}

}  // namespace
