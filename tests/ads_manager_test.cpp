/*
 * Steps a simulated world frame by frame and checks how the ads manager asks for rewarded videos,
 * shows them, pays for them and survives scene changes. A test launches the manager's scene,
 * usually with a probe in the menu's place, presses through the manager, then runs frames while
 * the fake ad service loads and shows the video. Results are read from the service's counters, the
 * settings store, the static money total and a list of notices written by the probe. Money and
 * notices are static, so the fixture resets them before each test, ahead of any scene load.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/ads/rewarded_video_ad.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/store/settings_store.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_ui.h"
#include "game/state/game_state.h"
#include "tests/scene_test_files.h"

namespace {

using game::AdsManager;
using game::MainUI;

// At this step a real second is twenty frames, which bounds how finely the tests can tell when
// something happened.
constexpr double kFrame = 0.05;
constexpr const char* kAdsScene = "tests/scenes/ads_manager.json";
constexpr const char* kUnitId = "haulage-rewarded-video";
// Compared for equality with the request's whole description, so a changed value, an extra field
// or another field order fails the consent test.
constexpr const char* kPersonalised = "birthday=1985-01-01;child=false;max_ad_content_rating=MA";

// The time is from the real clock, so waits can be measured whatever the time scale is.
struct Notice {
    std::string Name;
    double RealTime;
};

// The probe's routines have no pointer to the fixture, so they write to this one process-wide
// list. It would carry notices from one test to the next if SetUp did not clear it.
std::vector<Notice>& Notices() {
    static std::vector<Notice> notices;
    return notices;
}

// Stands in for the menu controller: found as a MainUI, it notes when the manager starts its notice
// routines and does nothing of the real menu's start-up.
class NoticeProbe : public MainUI {
public:
    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}

    engine::Routine RewardedPopUpC() { return Note("RewardedPopUpC"); }
    engine::Routine AdNotAvailableC() { return Note("AdNotAvailableC"); }

    // Registers the probe's own routines under the two notice names, so a start by name on this
    // type reaches them. The methods are not marked as overrides, so the names must stay as they
    // are.
    static void Describe(engine::TypeInfo<NoticeProbe>& t) {
        t.Routine("RewardedPopUpC", &NoticeProbe::RewardedPopUpC)
            .Routine("AdNotAvailableC", &NoticeProbe::AdNotAvailableC);
    }

private:
    // The name is taken by value so that it lives in the coroutine's frame; a reference to the
    // caller's temporary string could dangle by the time the body runs. The time noted is when the
    // body runs.
    static engine::Routine Note(std::string name) {
        Notices().push_back({std::move(name), engine::World::Current().GetClock().RealTime()});
        co_return;
    }
};

// Registration happens during static initialisation, before a test can run; keeping the result
// lets SetUp stop a test at once if it failed.
const bool probeRegistered = engine::RegisterComponent<NoticeProbe>("AdsNoticeProbe");

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(probeRegistered);
        game::ResetGameState();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        Notices().clear();
        // A fresh store holds no consent entry, which is the state the seeding test starts from.
        world.Store().OpenInMemory();
        // A scene with no manager in it, for tests that need to leave the ads scene or begin
        // without one.
        otherScene = scenes.Write("Other.json", R"({ "objects": [ { "name": "Level" } ] })");
    }

    // The manager's scene, then a menu controller beside it, as the menu scene has both.
    void LaunchMenu() {
        world.LoadSceneNow(kAdsScene);
        world.CreateObject("Menu")->AddComponent<NoticeProbe>();
    }

    engine::AdService& Ads() { return platform.Ads(); }
    engine::RewardedVideoAd& Video() { return platform.Ads().RewardedVideo(); }
    // Throws because a fatal gtest assertion can only be used in a function returning void, and
    // callers need a reference. The exception ends the test as a failure.
    AdsManager& Manager() {
        AdsManager* manager = world.FindObjectOfType<AdsManager>();
        if (!manager) throw std::logic_error("no ads manager");
        return *manager;
    }
    // Counts living managers only, since a destroyed copy may still be listed among the world's
    // components.
    int ManagerCount() const {
        int count = 0;
        for (engine::Component* c : world.AllComponents())
            if (c && c->IsAlive() && dynamic_cast<AdsManager*>(c)) ++count;
        return count;
    }

    double Now() { return world.GetClock().RealTime(); }
    // The tiny slack absorbs rounding in the summed steps. RunFor(0.5) is meant to be ten frames;
    // without the slack a clock standing a hair below the end would run an eleventh.
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() + 1e-9 < end)
            world.Frame(kFrame);
    }
    // Runs frames until the video shows; the real seconds that took, or -1 after `limit`.
    double SecondsUntilShowing(double limit) {
        // A video that is already showing gives 0 and a timeout gives -1, so callers that assert a
        // result above 0 reject both.
        const double began = Now();
        while (!Video().IsShowing()) {
            if (Now() - began > limit) return -1;
            world.Frame(kFrame);
        }
        return Now() - began;
    }
    std::vector<std::string> NoticeNames() const {
        std::vector<std::string> names;
        for (const Notice& n : Notices())
            names.push_back(n.Name);
        return names;
    }

    engine::World world;
    // Must stay below the world: members are built in order of declaration and destroyed in
    // reverse, so the world exists for as long as the platform refers to it.
    engine::Platform platform{world};
    testing_support::SceneDir scenes;
    std::string otherScene;
};

// No frame is run here, so everything checked must already be done when the scene load returns.
TEST_F(AdsManagerTest, CreationStepSurvivesSeedsConsentAndLoadsOnce) {
    LaunchMenu();
    AdsManager& manager = Manager();
    EXPECT_EQ(manager.Owner().OwnerScene(), &world.Survivors());
    ASSERT_TRUE(manager.AdMayAppearPanel);
    EXPECT_EQ(manager.AdMayAppearPanel->Parent(), &manager.Owner());
    EXPECT_EQ(world.Store().GetString("Gdpr"), "ShowRelevant");
    EXPECT_EQ(Ads().Initializations(), 1);
    EXPECT_EQ(manager.rewardBasedVideo.Get(), &Video());
    EXPECT_EQ(Video().OnAdLoaded.HandlerCount(), 1u);
    EXPECT_EQ(Video().OnAdLeavingApplication.HandlerCount(), 1u);
    EXPECT_EQ(Video().LoadsRequested(), 1);
    EXPECT_EQ(Video().LastAdUnitId(), kUnitId);
    EXPECT_FALSE(manager.MoveOnAfterAd());
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // log.
    EXPECT_EQ(engine::Log::Lines().size(), 0u) << engine::Log::Lines().front();
}

TEST_F(AdsManagerTest, RequestsFollowTheStoredConsent) {
    struct Case {
        const char* name;
        bool stored;
        std::string value;
        std::string request;
        std::string afterwards;
    };
    // Only the exact text ShowRelevant brings the personalised request; different capitals already
    // count as a refusal. An absent entry is seeded with ShowRelevant, while a stored one is left
    // as it was found.
    const std::vector<Case> cases = {
        {"absent", false, "", kPersonalised, "ShowRelevant"},
        {"relevant", true, "ShowRelevant", kPersonalised, "ShowRelevant"},
        {"other case", true, "showrelevant", "npa=1", "showrelevant"},
        {"empty", true, "", "npa=1", ""},
        {"declined", true, "ShowNonRelevant", "npa=1", "ShowNonRelevant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World run;
        engine::Platform runPlatform(run);
        game::ResetGameState();
        run.Store().OpenInMemory();
        // Without fill the press misses and asks again, with a request made afresh.
        runPlatform.Ads().Settings().Fill = false;
        if (c.stored) run.Store().SetString("Gdpr", c.value);
        run.LoadSceneNow(kAdsScene);
        engine::RewardedVideoAd& video = runPlatform.Ads().RewardedVideo();
        ASSERT_TRUE(video.LastRequest().has_value());
        EXPECT_EQ(video.LastRequest()->Describe(), c.request);
        EXPECT_EQ(run.Store().GetString("Gdpr"), c.afterwards);
        // Read again on every request: a change of mind applies to the next load.
        run.Store().SetString("Gdpr", c.request == kPersonalised ? "No" : "ShowRelevant");
        run.FindObjectOfType<AdsManager>()->ShowRewardedVideoAd();
        // One long frame carries the press to its look at one second, where the missing video
        // causes the new request.
        run.Frame(1.0);
        EXPECT_EQ(video.LastRequest()->Describe(), c.request == kPersonalised ? "npa=1" : kPersonalised);
    }
}

TEST_F(AdsManagerTest, LoadedVideoShowsOneRealSecondAfterThePress) {
    // The small scale tells real time from game time: a one-second wait on game time would last
    // 10000 real seconds and come back as -1.
    for (float scale : {1.0f, 0.0001f}) {
        SCOPED_TRACE(scale);
        game::ResetGameState();
        world.Store().OpenInMemory();
        LaunchMenu();
        RunFor(0.5);
        ASSERT_TRUE(Video().IsLoaded());
        world.GetClock().SetTimeScale(scale);
        const int loads = Video().LoadsRequested();
        Manager().ShowRewardedVideoAd();
        EXPECT_FALSE(Video().IsShowing()) << "shown at once";
        EXPECT_NEAR(SecondsUntilShowing(3), 1.0, 1e-6);
        // The video was ready at the press, so the look at one second has no reason to ask for
        // another.
        EXPECT_EQ(Video().LoadsRequested(), loads);
        RunFor(3);
        EXPECT_TRUE(Notices().empty());
        EXPECT_EQ(MainUI::TotalMoney, 0) << "paid without the reward";
        // The manager outlives scene loads, so the world is shut down to let the next pass launch
        // its own, and the scale goes back to normal.
        world.Shutdown();
        world.GetClock().SetTimeScale(1);
    }
}

TEST_F(AdsManagerTest, VideoLoadedBetweenTheLooksShowsAtTwoSeconds) {
    // The launch load arrives at 1.5 s. The look at 1 s misses it and asks again, and the look at
    // 2 s finds it.
    Ads().Settings().LoadDelay = 1.5;
    LaunchMenu();
    Manager().ShowRewardedVideoAd();
    EXPECT_NEAR(SecondsUntilShowing(4), 2.0, 1e-6);
    EXPECT_EQ(Video().LoadsRequested(), 2) << "the miss at 1 s asks for one load";
    RunFor(3);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(AdsManagerTest, NoVideoAsksTwiceThenStartsTheNoAdNotice) {
    Ads().Settings().Fill = false;
    MainUI::TotalMoney = 1000;
    LaunchMenu();
    RunFor(1);
    const int loads = Video().LoadsRequested();
    const double pressed = Now();
    Manager().ShowRewardedVideoAd();
    // Runs well past the second look, so a third request or a repeated notice would be caught.
    RunFor(5);
    EXPECT_EQ(Video().LoadsRequested(), loads + 2);
    ASSERT_EQ(NoticeNames(), std::vector<std::string>{"AdNotAvailableC"});
    EXPECT_NEAR(Notices()[0].RealTime - pressed, 2.0, 1e-6);
    EXPECT_FALSE(Video().IsShowing());
    EXPECT_EQ(MainUI::TotalMoney, 1000);
}

TEST_F(AdsManagerTest, WatchedVideoPaysTwoHundredAndLoadsTheNext) {
    // The network's payout differs from the game's on purpose: the player must get 200 money
    // whatever currency and amount the ad reports.
    Ads().Settings().Payout = {"Gems", 5};
    MainUI::TotalMoney = 1000;
    LaunchMenu();
    // The second view can only show the video requested after the first, so the total goes 1000,
    // 1200, 1400.
    for (int view = 1; view <= 2; ++view) {
        SCOPED_TRACE(view);
        RunFor(0.5);
        Manager().ShowRewardedVideoAd();
        ASSERT_GT(SecondsUntilShowing(3), 0);
        // Counted once the video is showing, so that the one extra load below can only come from
        // the reward.
        const int loads = Video().LoadsRequested();
        RunFor(0.5);
        EXPECT_EQ(MainUI::TotalMoney, 1000 + 200 * (view - 1)) << "paid before the end of the video";
        const double watched = Now();
        ASSERT_TRUE(Video().Watch());
        world.Frame(kFrame);
        EXPECT_EQ(MainUI::TotalMoney, 1000 + 200 * view);
        ASSERT_EQ(Notices().size(), static_cast<size_t>(view));
        EXPECT_EQ(Notices().back().Name, "RewardedPopUpC");
        EXPECT_NEAR(Notices().back().RealTime - watched, kFrame, 1e-6);
        EXPECT_EQ(Video().LoadsRequested(), loads + 1);
        EXPECT_EQ(Video().LastAdUnitId(), kUnitId);
    }
}

TEST_F(AdsManagerTest, VideoClosedEarlyPaysNothingAndAsksForNothing) {
    MainUI::TotalMoney = 1000;
    LaunchMenu();
    RunFor(0.5);
    Manager().ShowRewardedVideoAd();
    ASSERT_GT(SecondsUntilShowing(3), 0);
    // Taken while the video shows, so any request caused by closing it would raise the count.
    const int loads = Video().LoadsRequested();
    ASSERT_TRUE(Video().Close());
    RunFor(3);
    EXPECT_EQ(MainUI::TotalMoney, 1000);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Video().LoadsRequested(), loads);
}

// Payment must not depend on finding a menu controller; only the notice does.
TEST_F(AdsManagerTest, RewardWithoutAMenuStillPays) {
    world.LoadSceneNow(kAdsScene);
    RunFor(0.5);
    Manager().ShowRewardedVideoAd();
    ASSERT_GT(SecondsUntilShowing(3), 0);
    Video().Watch();
    world.Frame(kFrame);
    EXPECT_EQ(MainUI::TotalMoney, 200);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(AdsManagerTest, MenuLoadedAgainKeepsTheFirstManager) {
    LaunchMenu();
    AdsManager* first = &Manager();
    engine::GameObject* panel = first->AdMayAppearPanel.Get();
    RunFor(1);
    // Leaves the ads scene, returns to it, then loads it over itself. Both later loads bring a
    // second manager, which must give way to the first at once, before a frame runs.
    for (const std::string& scene : {otherScene, std::string(kAdsScene), std::string(kAdsScene)}) {
        SCOPED_TRACE(scene);
        world.LoadSceneNow(scene);
        EXPECT_EQ(ManagerCount(), 1);
        EXPECT_EQ(&Manager(), first);
        EXPECT_EQ(first->AdMayAppearPanel.Get(), panel);
    }
    world.Frame(kFrame);
    EXPECT_EQ(world.FindObjectOfType<AdsManager>(), first) << "the copy was not removed";
    EXPECT_EQ(Ads().Initializations(), 1);
    EXPECT_EQ(Video().LoadsRequested(), 1);
    EXPECT_EQ(Video().OnAdRewarded.HandlerCount(), 1u);

    // One subscription: a view pays once.
    world.CreateObject("Menu")->AddComponent<NoticeProbe>();
    Manager().ShowRewardedVideoAd();
    ASSERT_GT(SecondsUntilShowing(3), 0);
    Video().Watch();
    world.Frame(kFrame);
    // A second subscription left by a copy would have paid 400.
    EXPECT_EQ(MainUI::TotalMoney, 200);
    EXPECT_EQ(NoticeNames(), std::vector<std::string>{"RewardedPopUpC"});
}

TEST_F(AdsManagerTest, HandOverHidesThePanelAndTheFlagStaysUp) {
    LaunchMenu();
    AdsManager& manager = Manager();
    manager.AdMayAppearPanel->SetActive(true);
    EXPECT_FALSE(manager.MoveOnAfterAd());
    manager.ShowInterstitial();
    EXPECT_FALSE(manager.AdMayAppearPanel->ActiveSelf());
    EXPECT_TRUE(manager.MoveOnAfterAd());
    // The flag belongs to the surviving manager, so neither a scene without one nor a scene
    // bringing a copy lowers it.
    for (const std::string& scene : {otherScene, std::string(kAdsScene)}) {
        world.LoadSceneNow(scene);
        RunFor(1);
        EXPECT_TRUE(Manager().MoveOnAfterAd()) << scene;
    }
}

TEST_F(AdsManagerTest, WaitingCallerGoesOnAtItsFirstLook) {
    LaunchMenu();
    AdsManager& manager = Manager();
    int resumedFrame = -1;
    // The lambda captures nothing and takes its data as reference parameters, which the coroutine
    // frame keeps; both objects must outlive the routine. The flag is raised before the wait
    // begins, so the first check already passes.
    auto waitForAd = [](AdsManager& ads, int& resumed) -> engine::Routine {
        ads.ShowInterstitial();
        co_await engine::WaitUntil{[&ads] { return ads.MoveOnAfterAd(); }};
        resumed = static_cast<int>(engine::World::Current().GetClock().FrameCount());
    };
    const int before = static_cast<int>(world.GetClock().FrameCount());
    manager.StartRoutine(waitForAd(manager, resumedFrame), "WaitForAd");
    world.Frame(kFrame);
    EXPECT_EQ(resumedFrame, before + 1);
}

TEST_F(AdsManagerTest, InstanceMakesABareManagerWhenNoneIsAlive) {
    world.LoadSceneNow(otherScene);
    // A manager made in code has no values from a scene file, hence no ad-unit id and no panel,
    // yet it still initialises the service and seeds the consent.
    AdsManager& made = AdsManager::Instance();
    EXPECT_EQ(made.Owner().Name, "AdsManager");
    EXPECT_EQ(made.Owner().OwnerScene(), &world.Survivors());
    EXPECT_EQ(&AdsManager::Instance(), &made);
    EXPECT_EQ(ManagerCount(), 1);
    EXPECT_EQ(Ads().Initializations(), 1);
    EXPECT_EQ(Video().LastAdUnitId(), "");
    EXPECT_EQ(world.Store().GetString("Gdpr"), "ShowRelevant");

    // Without an ad-unit id every load fails, and the hand-over works without a panel.
    Manager().ShowRewardedVideoAd();
    RunFor(3);
    EXPECT_FALSE(Video().IsShowing());
    made.ShowInterstitial();
    EXPECT_TRUE(made.MoveOnAfterAd());

    // The menu's manager arriving later is the copy.
    world.LoadSceneNow(kAdsScene);
    EXPECT_EQ(ManagerCount(), 1);
    // The first to exist wins, even though the scene's manager is the one with an id and a panel.
    EXPECT_EQ(&Manager(), &made);
}

TEST_F(AdsManagerTest, InstanceReturnsTheSceneManager) {
    LaunchMenu();
    EXPECT_EQ(&AdsManager::Instance(), &Manager());
    EXPECT_EQ(AdsManager::Instance().RewardedVideoId, kUnitId);
}

TEST_F(AdsManagerTest, ANewRunStartsWithoutAManager) {
    LaunchMenu();
    RunFor(1);
    // Raises the flag in the first run, so that finding it down in the next proves nothing was
    // carried over.
    Manager().ShowInterstitial();
    world.Shutdown();
    world.Store().OpenInMemory();
    game::ResetGameState();
    // The static pointer outlives the world, so shutdown has to clear it or the next run would
    // take a dead manager for a living one. It is read through the type registry.
    const engine::FieldDesc* instance = engine::TypeRegistry::Find("AdsManager")->FindStatic("instance");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetStatic().As<engine::Component*>(), nullptr);

    engine::World next;
    engine::Platform nextPlatform(next);
    next.Store().OpenInMemory();
    next.LoadSceneNow(kAdsScene);
    AdsManager* manager = next.FindObjectOfType<AdsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->MoveOnAfterAd());
    EXPECT_EQ(nextPlatform.Ads().Initializations(), 1);
    EXPECT_EQ(nextPlatform.Ads().RewardedVideo().LoadsRequested(), 1);
}

}  // namespace
