/*
 * Runs the menu scene through several visits in one world, checking what must start afresh on each
 * visit and what must carry over. Each test gets its own world, in-memory store and temporary
 * scenes, then moves time on by hand with fixed frames, so no real waiting is involved. Helpers
 * leave the menu either directly or by a level press, and the checks then look at the new menu,
 * the ad manager or the log. Static game state and the log outlast a world, so they are cleared
 * before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/ads/rewarded_video_ad.h"
#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "engine/ui/widgets.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_ui.h"
#include "game/state/game_state.h"
#include "tests/scene_test_files.h"

namespace {

using game::AdsManager;
using game::MainUI;

constexpr double kFrame = 1.0 / 60.0;

// The garage menu as a run of the app meets it more than once: a script always starts a new run,
// so coming back to the menu within one run is checked here.
class MainUIReturnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics such as MainUI::TotalMoney outlive the world of one test, so this comes before
        // any scene is loaded.
        game::ResetGameState();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
        drivingScene = scenes.Write("Driving.json", R"({ "objects": [ { "name": "Level" } ] })");
    }

    // Looks the controller up on every call, since each load of the menu brings a new one: do not
    // keep the reference across a scene change. With no controller it throws, which ends the test
    // instead of dereferencing null.
    MainUI& Menu() {
        MainUI* menu = world.FindObjectOfType<MainUI>();
        if (!menu) throw std::logic_error("no menu controller");
        return *menu;
    }
    void RunFor(double seconds) {
        // Counts the frame steps passed in, not scaled game time: 2.5 s is about 150 frames
        // whatever the time scale is.
        for (double t = 0; t < seconds; t += kFrame)
            world.Frame(kFrame);
    }
    // Leaves the menu for a scene that slows the game down and pays a reward, as a completed level
    // does, then comes back.
    void DriveAndReturn(int storedBalance) {
        world.LoadSceneNow(drivingScene);
        engine::Time::SetTimeScale(0.01f);
        // The new balance goes to the store alone, so MainUI::TotalMoney can only show it if the
        // returning menu reads the store again.
        world.Store().SetInt("TotalMoney", storedBalance);
        world.Frame(kFrame);
        world.LoadScene("MainMenu");
        world.Frame(kFrame);
    }

    // The real way into the driving scene: a level press and the whole loading screen.
    void SelectLevelAndDrive(int level) {
        Menu().OnSelectLevel(level);
        // Gives up quietly after ten seconds of frames, about 600, so callers must check the
        // active scene's name themselves.
        for (double t = 0; t < 10 && world.ActiveScene()->Name() != "Playground"; t += kFrame)
            world.Frame(kFrame);
    }
    int ManagerCount() const {
        int count = 0;
        // Destroyed components are passed over, so a duplicate that has already been removed does
        // not count.
        for (engine::Component* c : world.AllComponents())
            if (c && c->IsAlive() && dynamic_cast<AdsManager*>(c)) ++count;
        return count;
    }

    engine::World world;
    // Declared after the world it refers to, and so destroyed before it.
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
    // DriveAndReturn left the scale at 0.01, so a value of 1 here is the menu's doing.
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

TEST_F(MainUIReturnTest, TheMenuLoadedAgainKeepsTheRunsOneAdManager) {
    world.LoadSceneNow("MainMenu");
    world.Frame(kFrame);
    // This pointer is used after every later scene change, which relies on the manager outliving
    // the scene it came from.
    AdsManager* first = world.FindObjectOfType<AdsManager>();
    ASSERT_NE(first, nullptr);
    engine::GameObject* panel = first->AdMayAppearPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), &first->Owner());
    EXPECT_FALSE(first->MoveOnAfterAd());

    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        SelectLevelAndDrive(1);
        ASSERT_EQ(world.ActiveScene()->Name(), "Playground");
        EXPECT_TRUE(first->MoveOnAfterAd());
        world.LoadScene(0);
        world.Frame(kFrame);
        world.Frame(kFrame);
        ASSERT_EQ(world.ActiveScene()->Name(), "MainMenu");
        EXPECT_EQ(ManagerCount(), 1);
        EXPECT_EQ(world.FindObjectOfType<AdsManager>(), first);
        EXPECT_EQ(first->AdMayAppearPanel.Get(), panel);
        EXPECT_TRUE(first->MoveOnAfterAd()) << "the flag stays up for the rest of the run";
    }
    // The menu has been loaded three times by now, once at the start and once per visit. A second
    // manager setting itself up would raise these counts, and a second handler would answer each
    // reward twice.
    EXPECT_EQ(platform.Ads().Initializations(), 1);
    EXPECT_EQ(platform.Ads().RewardedVideo().LoadsRequested(), 1);
    EXPECT_EQ(platform.Ads().RewardedVideo().OnAdRewarded.HandlerCount(), 1u);
}

// A driving scene that cannot be loaded: the menu stays with its level page, a notice names the
// file, the log says why, and the next press goes through the loading screen again.
TEST_F(MainUIReturnTest, LevelThatCannotBeLoadedLeavesAUsableMenuWithANotice) {
    const std::string broken = scenes.Write("Playground.json", "{\"broken");
    std::vector<engine::SceneEntry> scenesBuilt = world.BuildList();
    // Only the file changes; the entry keeps its name, so a level press takes its usual path and
    // fails at the reading.
    for (engine::SceneEntry& scene : scenesBuilt)
        if (scene.Name == "Playground") scene.File = broken;
    world.SetBuildList(scenesBuilt);
    world.LoadSceneNow("MainMenu");
    RunFor(6);
    Menu().OnButtonClick("OffroadeMode");

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Cleared on each attempt so that the count of one below holds for this press alone.
        engine::Log::Clear();
        SelectLevelAndDrive(1);
        ASSERT_EQ(world.ActiveScene()->Name(), "MainMenu");
        EXPECT_FALSE(Menu().Loading->ActiveSelf()) << "the loading screen still covers the menu";
        EXPECT_TRUE(Menu().LevelSelectionPanel->ActiveSelf());
        EXPECT_EQ(Menu().LoadingCircle->FillAmount(), 0);
        ASSERT_TRUE(Menu().LevelLoadFailed->ActiveSelf());
        // The notice shows just the last folder and the file: for /tmp/run/Playground.json its
        // second line ends in run/Playground.json. The log line checked below carries the full
        // path.
        EXPECT_EQ(Menu().LevelLoadFailed->FindChild("Message")->GetComponent<engine::Text>()->Value,
                  "The level cannot be loaded\nfrom " +
                      (std::filesystem::path(broken).parent_path().filename() / "Playground.json").string());
        int logged = 0;
        for (const std::string& line : engine::Log::Lines())
            if (line.starts_with("Scene load failed: " + broken)) ++logged;
        EXPECT_EQ(logged, 1);
        RunFor(4.5);
        EXPECT_FALSE(Menu().LevelLoadFailed->ActiveSelf());
    }
}

TEST_F(MainUIReturnTest, EveryLevelButtonSelectsItsOwnLevel) {
    world.LoadSceneNow("MainMenu");
    for (const char* page : {"LevelSelectionPanel", "LevelParkingSelectionPanel"}) {
        engine::GameObject* panel = world.ActiveScene()->FindRoot("Canvas")->FindChild(page);
        ASSERT_NE(panel, nullptr) << page;
        // Both pages number their buttons from 1 to 16, so Level7 must pass 7 on the parking page
        // too. The bindings are read, not pressed, which keeps the menu in place for all 32
        // buttons.
        for (int level = 1; level <= 16; ++level) {
            SCOPED_TRACE(std::string(page) + " level " + std::to_string(level));
            engine::GameObject* levelButton = panel->FindChild("Level" + std::to_string(level));
            ASSERT_NE(levelButton, nullptr);
            const std::vector<engine::CallBinding>& bindings =
                levelButton->GetComponent<engine::Button>()->OnClick;
            ASSERT_EQ(bindings.size(), 1u) << "a locked level makes no sound";
            EXPECT_EQ(bindings[0].Type, "MainUI");
            EXPECT_EQ(bindings[0].Method, "OnSelectLevel");
            EXPECT_EQ(bindings[0].Argument.Kind, engine::ArgKind::Int);
            EXPECT_EQ(bindings[0].Argument.Int, level);
        }
    }
}

}  // namespace
