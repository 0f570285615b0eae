/*
 * Tests ad requests, the timing of the ad service's events and the full-screen video by stepping
 * an engine world frame by frame. Most tests use a fixture whose handlers write to a journal: a
 * call is made, the journal is checked to be still empty, then frames run and the expected events
 * are compared. Loads wait for a configured delay, while shows, player actions and initialisation
 * are heard on the next frame. Later tests cover the end of a run, throwing handlers, separate
 * platforms and the screen that turns pointer input into video actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/ad_request.h"
#include "engine/ads/ad_service.h"
#include "engine/ads/rewarded_video_ad.h"
#include "engine/app/platform.h"
#include "engine/app/video_ad_screen.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

using engine::AdRequest;
using engine::AdService;
using engine::RewardedVideoAd;

constexpr double kFrame = 0.05;

// A world with its platform, whose ad service writes every event it raises to a journal together
// with the real time of the frame that delivered it.
class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Subscribe(); }

    // Separate from SetUp so that a test can attach the journal again after a reset. Calling it
    // twice without one would record each event twice.
    void Subscribe() {
        RewardedVideoAd& video = Video();
        // The generic second parameter fits whatever argument type an event passes. Failures and
        // rewards have their own handlers because the journal also records their contents.
        auto note = [this](const char* what) {
            return [this, what](RewardedVideoAd&, const auto&) { events.push_back(what); };
        };
        video.OnAdLoaded.Subscribe(note("loaded"));
        video.OnAdFailedToLoad.Subscribe([this](RewardedVideoAd&, const engine::AdFailedToLoadEventArgs& e) {
            events.push_back("failed: " + e.Message);
        });
        video.OnAdOpening.Subscribe(note("opening"));
        video.OnAdStarted.Subscribe(note("started"));
        video.OnAdRewarded.Subscribe([this](RewardedVideoAd&, const engine::Reward& r) {
            // The amount is cut to a whole number, so a payout of 7 Coins is recorded as "rewarded
            // Coins 7".
            events.push_back("rewarded " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
        });
        video.OnAdClosed.Subscribe(note("closed"));
        video.OnAdLeavingApplication.Subscribe(note("left"));
    }

    AdService& Ads() { return platform.Ads(); }
    RewardedVideoAd& Video() { return platform.Ads().RewardedVideo(); }
    double Now() { return world.GetClock().RealTime(); }
    void Frame() { world.Frame(kFrame); }
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        // The tolerance keeps rounding in the summed clock from adding a frame: half a second
        // takes ten frames even if the sum ends a hair short.
        while (Now() + 1e-9 < end)
            Frame();
    }
    // Loads with fill and waits for the video.
    void LoadVideo() {
        Video().LoadAd(AdRequest::Builder().Build(), "unit");
        RunFor(Ads().Settings().LoadDelay);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(Video().IsLoaded());
        events.clear();
    }

    // The platform is built from the world, so the world must be declared first: members are
    // constructed in this order and destroyed in reverse.
    engine::World world;
    engine::Platform platform{world};
    std::vector<std::string> events;
};

TEST(AdRequest, DescribesItsContentsInAFixedOrder) {
    struct Case {
        AdRequest request;
        std::string expected;
    };
    // Together these fix the format: birthday, child flag, then extras sorted by key, with days
    // padded to two digits. In the last case a repeated key keeps its later value.
    const std::vector<Case> cases = {
        {AdRequest::Builder()
             .AddExtra("max_ad_content_rating", "MA")
             .TagForChildDirectedTreatment(false)
             .SetBirthday({1985, 1, 1})
             .Build(),
         "birthday=1985-01-01;child=false;max_ad_content_rating=MA"},
        {AdRequest::Builder().AddExtra("npa", "1").Build(), "npa=1"},
        {AdRequest::Builder().Build(), ""},
        {AdRequest::Builder().TagForChildDirectedTreatment(true).Build(), "child=true"},
        {AdRequest::Builder().SetBirthday({2003, 11, 9}).Build(), "birthday=2003-11-09"},
        {AdRequest::Builder().AddExtra("zeta", "z").AddExtra("alpha", "a").AddExtra("mid", "m").Build(),
         "alpha=a;mid=m;zeta=z"},
        {AdRequest::Builder().AddExtra("npa", "0").AddExtra("npa", "1").Build(), "npa=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request.Describe(), c.expected);
}

TEST(AdRequest, BuilderKeepsEachRequestApart) {
    AdRequest::Builder builder;
    builder.AddExtra("npa", "1");
    // The built request is independent of the builder, so the birthday set next reaches only the
    // second request, which still carries the earlier extra.
    const AdRequest first = builder.Build();
    builder.SetBirthday({1985, 1, 1});
    EXPECT_EQ(first.Describe(), "npa=1");
    EXPECT_FALSE(first.Birthday().has_value());
    EXPECT_EQ(builder.Build().Describe(), "birthday=1985-01-01;npa=1");
}

TEST_F(AdServiceTest, LoadOutcomeArrivesAfterTheDelay) {
    struct Case {
        bool fill;
        std::string unit;
        double delay;
        std::string event;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {true, "unit", 0.5, "loaded", true},
        {false, "unit", 0.5, "failed: No fill", false},
        {true, "", 0.5, "failed: Invalid ad unit id", false},
        {true, "unit", 1.5, "loaded", true},
        {false, "unit", 0.25, "failed: No fill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + " after " + std::to_string(c.delay));
        // Reset takes away the previous case's loaded video and its handlers, so the journal has
        // to be subscribed again.
        Video().Reset();
        Subscribe();
        events.clear();
        Ads().Settings().Fill = c.fill;
        Ads().Settings().LoadDelay = c.delay;
        Video().LoadAd(AdRequest::Builder().Build(), c.unit);
        EXPECT_TRUE(events.empty()) << "raised inside the load call";
        // Stops one frame short of the delay. For 0.25 this runs four frames, and the single Frame
        // below is the fifth, which must deliver the event.
        RunFor(c.delay - kFrame);
        EXPECT_TRUE(events.empty()) << "raised before the delay";
        EXPECT_FALSE(Video().IsLoaded());
        Frame();
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(Video().IsLoaded(), c.loaded);
    }
}

TEST_F(AdServiceTest, FillAndDelayAreTakenWhenTheLoadIsRequested) {
    Ads().Settings().Fill = false;
    Ads().Settings().LoadDelay = 1;
    Video().LoadAd(AdRequest::Builder().Build(), "unit");
    // The first load must keep the values it was requested with. The second, with the new ones,
    // finishes at 0.1 s, ahead of the first, which still fails at 1 s.
    Ads().Settings().Fill = true;
    Ads().Settings().LoadDelay = 0.1;
    Video().LoadAd(AdRequest::Builder().Build(), "unit");
    RunFor(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    // Brings the total to 1 s, when the first load falls due.
    RunFor(0.9);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "failed: No fill"}));
    EXPECT_TRUE(Video().IsLoaded()) << "a later failure does not take the loaded video away";
}

TEST_F(AdServiceTest, RecordsEveryLoadAndTheLastRequest) {
    EXPECT_EQ(Video().LoadsRequested(), 0);
    EXPECT_FALSE(Video().LastRequest().has_value());
    Video().LoadAd(AdRequest::Builder().AddExtra("npa", "1").Build(), "first");
    Video().LoadAd(AdRequest::Builder().TagForChildDirectedTreatment(false).Build(), "second");
    // No frame has run, so the count and the last request are recorded by the call itself and not
    // when a load finishes.
    EXPECT_EQ(Video().LoadsRequested(), 2);
    ASSERT_TRUE(Video().LastRequest().has_value());
    EXPECT_EQ(Video().LastRequest()->Describe(), "child=false");
    EXPECT_EQ(Video().LastAdUnitId(), "second");
}

TEST_F(AdServiceTest, ShowingTakesTheLoadedVideoAndReportsOnTheNextFrame) {
    EXPECT_FALSE(Video().Show()) << "nothing is loaded yet";
    LoadVideo();
    EXPECT_TRUE(Video().Show());
    EXPECT_TRUE(Video().IsShowing());
    EXPECT_FALSE(Video().IsLoaded());
    EXPECT_FALSE(Video().Show()) << "the one video is already showing";
    EXPECT_TRUE(events.empty()) << "raised inside Show";
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "started"}));
    // About 200 frames pass without a player action: the video object does not end the show by
    // itself. Ending it after a set time is left to VideoAdScreen.
    RunFor(10);
    EXPECT_TRUE(Video().IsShowing()) << "a shown video waits for the player";
}

TEST_F(AdServiceTest, ThePlayerEndsAShownVideo) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive all three actions. Each returns false while
        // nothing is showing and true when it takes effect.
        bool (RewardedVideoAd::*act)();
        std::vector<std::string> events;
        bool stillShowing;
    };
    const std::vector<Case> cases = {
        {"watch", &RewardedVideoAd::Watch, {"rewarded Coins 7", "closed"}, false},
        {"close", &RewardedVideoAd::Close, {"closed"}, false},
        {"leave", &RewardedVideoAd::LeaveApplication, {"left"}, true},
    };
    // Differs from the default payout, which the window's test below sees as "Reward 1", so the
    // event must take its reward from the settings.
    Ads().Settings().Payout = {"Coins", 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE((Video().*c.act)()) << "nothing is showing";
        LoadVideo();
        ASSERT_TRUE(Video().Show());
        Frame();
        events.clear();
        EXPECT_TRUE((Video().*c.act)());
        EXPECT_EQ(Video().IsShowing(), c.stillShowing);
        EXPECT_TRUE(events.empty()) << "raised inside the player's action";
        Frame();
        EXPECT_EQ(events, c.events);
        // Leaving the application keeps the video up. It is closed here, and the frame below
        // delivers that event, so that a case placed after this one would not start with a video
        // showing.
        if (c.stillShowing) Video().Close();
        Frame();
    }
}

TEST_F(AdServiceTest, LoadsAskedForByAHandlerWaitForALaterFrame) {
    // With no delay, a load requested inside a handler is due at once. It must still wait for the
    // next frame, or a handler that always reloads would keep one frame from ending.
    Ads().Settings().LoadDelay = 0;
    int loads = 0;
    Video().OnAdLoaded.Subscribe([&loads](RewardedVideoAd& sender, const engine::AdEventArgs&) {
        if (++loads < 3) sender.LoadAd(AdRequest::Builder().Build(), "unit");
    });
    Video().LoadAd(AdRequest::Builder().Build(), "unit");
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        // The first load and two reloads give counts of 1, 2, 3 and 3 after frames 1 to 4.
        EXPECT_EQ(loads, std::min(frame, 3)) << "frame " << frame;
    }
}

TEST_F(AdServiceTest, InitialisationCompletesOnTheNextFrame) {
    int completed = 0;
    Ads().Initialize([&completed] { ++completed; });
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Ads().Initializations(), 1);
    Frame();
    EXPECT_EQ(completed, 1);
    // A further frame shows that the callback is dropped after its one call.
    Frame();
    EXPECT_EQ(completed, 1);
    // An empty callback is accepted, and the initialisation is still counted.
    Ads().Initialize({});
    Frame();
    EXPECT_EQ(Ads().Initializations(), 2);
}

TEST_F(AdServiceTest, TheEndOfARunDropsItsState) {
    Ads().Initialize({});
    LoadVideo();
    Ads().Settings().Fill = false;
    // No frame follows before the shutdown, so the run ends with one video loaded and this second
    // load still pending.
    Video().LoadAd(AdRequest::Builder().Build(), "unit");
    world.Shutdown();
    EXPECT_EQ(Ads().Initializations(), 0);
    EXPECT_EQ(Video().LoadsRequested(), 0);
    EXPECT_FALSE(Video().IsLoaded());
    EXPECT_FALSE(Video().LastRequest().has_value());
    EXPECT_EQ(Video().OnAdLoaded.HandlerCount(), 0u);
    EXPECT_FALSE(Ads().Settings().Fill) << "the settings are the stand-in network's, not the run's";
    RunFor(1);
    EXPECT_TRUE(events.empty()) << "a load of the ended run came through";
}

// Counts the frames that reach their per-frame step.
class AdFrameCounter : public engine::Component {
public:
    int Updates = 0;
    void Update() override { ++Updates; }
    static void Describe(engine::TypeInfo<AdFrameCounter>&) {}
};

// The initialiser registers the type before the test bodies run; the test that uses it asserts the
// result first.
const bool counterRegistered = engine::RegisterComponent<AdFrameCounter>("AdFrameCounter");

// Handlers are game code: one that throws is logged (named by its component where it gave one),
// the handlers after it still hear the event, and the frame that delivered it runs to its end.
TEST_F(AdServiceTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    ASSERT_TRUE(counterRegistered);
    engine::Log::SetEcho(false);
    // The whole list of lines is compared at the end, so entries from earlier tests must be gone.
    engine::Log::Clear();
    world.ActivateScene(std::make_unique<engine::Scene>("Ads", -1));
    auto* counter = world.CreateObject("Counter")->AddComponent<AdFrameCounter>();
    auto* gone = world.CreateObject("Gone")->AddComponent<AdFrameCounter>();
    Video().OnAdLoaded.Subscribe(
        [](RewardedVideoAd&, const engine::AdEventArgs&) { throw std::runtime_error("handler broke"); });
    // Throws an int, which carries no message, so the log line can only say "an unknown error".
    // Subscribing with a component is what puts its name and object path in that line.
    Video().OnAdLoaded.Subscribe(*counter, [](RewardedVideoAd&, const engine::AdEventArgs&) { throw 7; });
    // Bound to a component whose object is destroyed before the event is raised, so this handler
    // must be skipped.
    Video().OnAdLoaded.Subscribe(*gone, [this](RewardedVideoAd&, const engine::AdEventArgs&) {
        events.push_back("heard by a destroyed component");
    });
    Video().OnAdLoaded.Subscribe(
        [this](RewardedVideoAd&, const engine::AdEventArgs&) { events.push_back("after"); });
    // Falls in the same frame as the load, whose delay is zero. Its log line is expected first, so
    // the start-up callback runs ahead of the load's handlers.
    Ads().Initialize([] { throw std::runtime_error("start-up broke"); });
    world.Destroy(&gone->Owner());
    Ads().Settings().LoadDelay = 0;
    Video().LoadAd(AdRequest::Builder().Build(), "unit");
    EXPECT_NO_THROW(Frame());
    // "loaded" comes from the fixture's handler, subscribed before the throwing ones, and "after"
    // from the last one, subscribed behind them.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "after"}));
    // The component's own update still ran, once, in the frame whose handlers threw.
    EXPECT_EQ(counter->Updates, 1);
    const auto& lines = engine::Log::Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              (std::vector<std::string>{
                  "Ad service start-up callback failed: start-up broke",
                  "Ad event OnAdLoaded handler failed: handler broke",
                  "Ad event OnAdLoaded handler of AdFrameCounter on /Counter failed: an unknown error"}));
    // The checks made since the echo was turned off are EXPECTs, which continue after a failure,
    // so a failed one does not leave the echo off for later tests.
    engine::Log::SetEcho(true);
}

TEST(AdServicePlatform, EachPlatformHasAServiceOfItsOwnInTheFrame) {
    engine::World world;
    {
        engine::Platform first(world);
        first.Ads().RewardedVideo().LoadAd(AdRequest::Builder().Build(), "unit");
        // This platform's settings are untouched, and one frame of half a second is enough for its
        // default load delay.
        world.Frame(0.5);
        EXPECT_TRUE(first.Ads().RewardedVideo().IsLoaded()) << "the service is not in the frame";
    }
    // The first platform is destroyed at the end of the block above. The second one joins the same
    // world, must become the current platform and must inherit no loads.
    engine::Platform second(world);
    EXPECT_EQ(&engine::Platform::Current().Ads(), &second.Ads());
    EXPECT_EQ(second.Ads().RewardedVideo().LoadsRequested(), 0);
    EXPECT_FALSE(second.Ads().RewardedVideo().IsLoaded());
}

// The window's full-screen video: a player who watches to the end is rewarded, one who closes it
// early is not, and no press while it shows reaches the game.
TEST_F(AdServiceTest, TheWindowsVideoPaysWhenWatchedToTheEndAndNotWhenClosed) {
    using engine::PointerAction;
    using engine::VideoAdScreen;
    constexpr float kWidth = 1280, kHeight = 720;
    const VideoAdScreen::Square close = VideoAdScreen::CloseControl(kWidth, kHeight);
    // The centre of the close control, so that a press there lies inside it.
    const float cx = close.X + close.Side / 2, cy = close.Y + close.Side / 2;
    struct Case {
        const char* Name;
        bool CloseEarly;
        std::vector<std::string> Events;
    };
    for (const Case& c : {Case{"watched", false, {"opening", "started", "rewarded Reward 1", "closed"}},
                          Case{"closed", true, {"opening", "started", "closed"}}}) {
        LoadVideo();
        VideoAdScreen screen(Video());
        EXPECT_FALSE(screen.TakePointer({0, PointerAction::Down, cx, cy}, kWidth, kHeight))
            << "nothing is taken while no video shows";
        ASSERT_TRUE(Video().Show());
        const double shown = Now();
        // No frame has run since Show, so the screen is up before the opening event is heard.
        screen.Update(Now());
        ASSERT_TRUE(screen.Showing()) << c.Name;
        // A press in the middle of the screen is the video's, and closes nothing.
        EXPECT_TRUE(screen.TakePointer({0, PointerAction::Down, 640, 360}, kWidth, kHeight));
        EXPECT_TRUE(screen.TakePointer({0, PointerAction::Up, 640, 360}, kWidth, kHeight));
        // Pressed beside the control and released on it is not a click on it.
        EXPECT_TRUE(screen.TakePointer({0, PointerAction::Down, 640, 360}, kWidth, kHeight));
        EXPECT_TRUE(screen.TakePointer({0, PointerAction::Up, cx, cy}, kWidth, kHeight));
        // Stops about a second before the full length, so the check inside the loop cannot meet
        // the video's own end.
        while (Now() - shown < VideoAdScreen::Seconds - 1) {
            Frame();
            screen.Update(Now());
            ASSERT_TRUE(screen.Showing()) << c.Name << " at " << Now() - shown;
        }
        // Down and up both land on the control, which takes the screen away at once; the closed
        // event follows in a later frame.
        if (c.CloseEarly) {
            EXPECT_TRUE(screen.TakePointer({0, PointerAction::Down, cx, cy}, kWidth, kHeight));
            EXPECT_TRUE(screen.TakePointer({0, PointerAction::Up, cx, cy}, kWidth, kHeight));
            EXPECT_FALSE(screen.Showing());
        }
        // The window updates the screen before each frame, whose ad step raises what it caused.
        for (const double end = Now() + 2; Now() < end;) {
            screen.Update(Now());
            Frame();
        }
        EXPECT_FALSE(screen.Showing()) << c.Name;
        EXPECT_FALSE(Video().IsShowing()) << c.Name;
        // LoadVideo emptied the journal at the start of the case, so this covers the whole show,
        // from opening to closing.
        EXPECT_EQ(events, c.Events) << c.Name;
    }
}

}  // namespace
