#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.h"
#include "engine/app/log.h"
#include "engine/app/platform.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "game/menu/main_ui.h"
#include "game/state/game_state.h"
#include "tests/scene_test_files.h"

namespace {

using game::MainUI;

constexpr double kFrame = 1.0 / 60.0;

// The garage menu as a run of the app meets it more than once: a script always starts a new run,
// so coming back to the menu within one run is checked here.
class MainUIReturnTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetGameState();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
        drivingScene = scenes.Write("Driving.json", R"({ "objects": [ { "name": "Level" } ] })");
    }

    MainUI& Menu() {
        MainUI* menu = world.FindObjectOfType<MainUI>();
        if (!menu) throw std::logic_error("no menu controller");
        return *menu;
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            world.Frame(kFrame);
    }
    // Leaves the menu for a scene that slows the game down and pays a reward, as a completed level
    // does, then comes back.
    void DriveAndReturn(int storedBalance) {
        world.LoadSceneNow(drivingScene);
        engine::Time::SetTimeScale(0.01f);
        world.Store().SetInt("TotalMoney", storedBalance);
        world.Frame(kFrame);
        world.LoadScene("MainMenu");
        world.Frame(kFrame);
    }

    engine::World world;
    engine::Platform platform{world};
    testing_support::SceneDir scenes;
    std::string drivingScene;
};

TEST_F(MainUIReturnTest, ReturningSkipsTheSplashReadsTheBalanceAndRunsAtNormalSpeed) {
    world.LoadSceneNow("MainMenu");
    world.Frame(kFrame);
    ASSERT_TRUE(Menu().LoadingMainScreen->ActiveSelf());
    ASSERT_EQ(MainUI::TotalMoney, 1000);

    DriveAndReturn(1600);

    EXPECT_FALSE(Menu().LoadingMainScreen->ActiveSelf());
    EXPECT_EQ(Menu().RunningRoutines("LoadingMainScreenC"), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(MainUI::TotalMoney, 1600);
    world.Frame(kFrame);
    EXPECT_EQ(Menu().TotalMoneyText->Value, "1600");
    // The first-run notice is not shown again.
    RunFor(2.5);
    EXPECT_FALSE(Menu().OptimizGraphicsPopUp->ActiveSelf());
}

TEST_F(MainUIReturnTest, LeavingDuringTheSplashEndsItsRoutineWithTheScene) {
    world.LoadSceneNow("MainMenu");
    world.Frame(kFrame);
    DriveAndReturn(1000);
    // The splash belonged to the first menu; the new one shows none and never switches one off.
    RunFor(5.5);
    EXPECT_FALSE(Menu().LoadingMainScreen->ActiveSelf());
    EXPECT_EQ(engine::Log::Count("Routine stopped by an error: reference to a destroyed object"), 0);
}

}  // namespace
