/*
 * Pins down when routines and delayed calls start, resume, stop and fail, by stepping a world one
 * frame at a time. The fixture gives each test a new world with one active scene and one probe
 * component. Tests start coroutines on the probe, advance frames, then compare step counts, the
 * frame number in which a wait ended, logged lines and the number of coroutine frames still alive.
 * The live count and the log are static state that outlasts a test; setup clears the log, and many
 * tests check that the count is back at zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/time/clock.h"
#include "tests/case_names.h"

namespace {

using engine::Arg;
using engine::Component;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::Time;
using engine::TypeInfo;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using engine::World;

constexpr double kFrame = 1.0 / 60;
// The first stepped frame is number 1, so 0 is free to mean that a routine has not resumed.
constexpr std::uint64_t kNever = 0;

// Counts the coroutine frames alive: a routine that is stopped must release its locals at once.
struct FrameGuard {
    // Rises when a body reaches its guard and falls when the locals go, whether the body finishes,
    // throws or is destroyed while suspended. A coroutine whose body never began is not counted.
    static inline int Alive = 0;
    FrameGuard() { ++Alive; }
    ~FrameGuard() { --Alive; }
    // A copy would be destroyed without having been counted, and the total would drift below the
    // truth.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

class RoutineProbe : public Component {
public:
    int Steps = 0;
    int Pings = 0;
    std::vector<std::string> Heard;
    std::function<void(RoutineProbe&)> OnUpdate;     // set by tests, not by scenes
    std::function<void(RoutineProbe&)> OnDestroyed;  // likewise

    void Update() override {
        if (OnUpdate) OnUpdate(*this);
    }
    void OnDestroy() override {
        if (OnDestroyed) OnDestroyed(*this);
    }

    // Counts first and waits after, so the first step lands in the start call. The end needs one
    // resume more than the last count: with n = 3, Steps is 1 at the start, 2 and 3 after the next
    // two frames, and the third frame only leaves the loop.
    Routine CountTo(int n) {
        FrameGuard guard;
        for (int i = 0; i < n; ++i) {
            ++Steps;
            co_await NextFrame{};
        }
    }
    // The word is taken by value, so it is kept in the coroutine frame and is still there after
    // the wait. A reference could outlive the caller's string.
    Routine Say(std::string word) {
        Heard.push_back(word);
        co_await NextFrame{};
        Heard.push_back(word + " again");
    }
    // Waits first and counts after, the reverse of CountTo: starting it adds nothing, and each
    // frame in which it resumes adds one. Tests can therefore read Steps as routines times frames.
    Routine Forever() {
        FrameGuard guard;
        for (;;) {
            co_await NextFrame{};
            ++Steps;
        }
    }
    void Ping() { ++Pings; }

    static void Describe(TypeInfo<RoutineProbe>& t) {
        // These are the names that a start by name and Invoke look up. A string passed beside a
        // ready-made Routine, such as "count" or "Loop", is only a label for that run and needs no
        // entry here.
        t.Routine("CountTo", &RoutineProbe::CountTo)
            .Routine("Say", &RoutineProbe::Say)
            .Routine("Forever", &RoutineProbe::Forever)
            .Method("Ping", &RoutineProbe::Ping);
    }
};

// Runs during static initialisation, so the type is known before a test adds the component; SetUp
// asserts the result.
const bool registered = engine::RegisterComponent<RoutineProbe>("RoutineProbe");

// Resumes after the wait and writes down the frame it resumed in.
template <class Wait>
Routine MarkAfter(Wait wait, std::uint64_t* resumedAt) {
    // The pointer must stay valid until the routine resumes or is dropped. A test whose wait
    // throws may pass nullptr, since the write is then not reached.
    FrameGuard guard;
    co_await std::move(wait);
    *resumedAt = Time::FrameCount();
}

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registered);
        engine::Log::Clear();
        // Several tests provoke errors on purpose. With the echo off the lines are still kept for
        // Logged() to search, and TearDown switches it back on because the setting is not part of
        // the fixture.
        engine::Log::SetEcho(false);
        world.ActivateScene(std::make_unique<engine::Scene>("Routines", -1));
        probe = Probe("Owner");
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    RoutineProbe* Probe(const std::string& name) {
        return world.CreateObject(name)->AddComponent<RoutineProbe>();
    }
    void Frames(int count, double step = kFrame) {
        for (int i = 0; i < count; ++i)
            world.Frame(step);
    }
    // Runs frames until the flag is set or the limit is reached.
    void FramesUntil(const std::uint64_t& flag, int limit) {
        // The flag is a reference to the variable the routine writes through its pointer, so it is
        // read afresh after each frame and the loop stops in the very frame that sets it. The
        // limit ends the cases in which the wait is not expected to finish.
        for (int i = 0; i < limit && flag == kNever; ++i)
            world.Frame(kFrame);
    }
    static bool Logged(const std::string& part) {
        for (const std::string& line : engine::Log::Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    World world;
    RoutineProbe* probe = nullptr;
};

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    probe->StartRoutine(probe->CountTo(3), "count");
    EXPECT_EQ(probe->Steps, 1);
    EXPECT_EQ(probe->RunningRoutines("count"), 1);
    Frames(1);
    EXPECT_EQ(probe->Steps, 2);
    // Only two of these five frames do anything: frame 2 makes the third count and frame 3 leaves
    // the loop, which ends the routine and frees its guard.
    Frames(5);
    EXPECT_EQ(probe->Steps, 3);
    EXPECT_EQ(probe->RunningRoutines("count"), 0);
    EXPECT_EQ(FrameGuard::Alive, 0);
}

// For a game-time wait the expected frame is seconds / scale * 60: 0.05 s at scale 0.01 takes 5
// real seconds, so 300 frames. A real-time wait leaves the scale out: 0.25 s is 15 frames at
// whatever scale. A wait of 0 started before the first frame ends in frame 1.
struct WaitCase {
    const char* what;
    float scale;
    bool real;
    double seconds;
    std::uint64_t frame;  // the frame whose routines step ends the wait, at 1/60 s per frame
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.what;
}

class TimedWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TimedWaits, EndAtTheFirstFrameWithEnoughTimeElapsed) {
    const WaitCase& c = GetParam();
    world.GetClock().SetTimeScale(c.scale);
    std::uint64_t resumedAt = kNever;
    if (c.real)
        probe->StartRoutine(MarkAfter(WaitForSecondsRealtime{c.seconds}, &resumedAt));
    else
        probe->StartRoutine(MarkAfter(WaitForSeconds{c.seconds}, &resumedAt));
    EXPECT_EQ(resumedAt, kNever) << "a timed wait never ends inside the start call";
    // The limit has to lie above the largest expected frame, 600. One game second at scale 0.0001
    // would need 600000 frames, so within this limit it counts as never.
    FramesUntil(resumedAt, 2000);
    EXPECT_EQ(resumedAt, c.frame) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Routines, TimedWaits,
                         ::testing::Values(WaitCase{"game 1 s", 1, false, 1.0, 60},
                                           WaitCase{"game 0.5 s", 1, false, 0.5, 30},
                                           WaitCase{"game 0 s", 1, false, 0, 1},
                                           WaitCase{"real 0.25 s", 1, true, 0.25, 15},
                                           WaitCase{"game, half speed", 0.5f, false, 0.5, 60},
                                           WaitCase{"real 1 s at 0.01", 0.01f, true, 1.0, 60},
                                           WaitCase{"game 0.01 s at 0.01", 0.01f, false, 0.01, 60},
                                           WaitCase{"game 0.05 s at 0.01", 0.01f, false, 0.05, 300},
                                           WaitCase{"real 0.5 s at 0.0001", 0.0001f, true, 0.5, 30},
                                           WaitCase{"game 0.001 s at 0.0001", 0.0001f, false, 0.001, 600},
                                           WaitCase{"game 1 s at 0.0001", 0.0001f, false, 1.0, kNever},
                                           WaitCase{"game, paused", 0, false, 0.1, kNever},
                                           WaitCase{"real, paused", 0, true, 0.1, 6}),
                         [](const auto& info) { return testing_support::CaseName(info.param.what); });

TEST_F(Routines, GameWaitAtScaleOneHundredthTakesAHundredTimesLonger) {
    world.GetClock().SetTimeScale(0.01f);
    std::uint64_t game = kNever, real = kNever;
    probe->StartRoutine(MarkAfter(WaitForSeconds{1.0}, &game));
    probe->StartRoutine(MarkAfter(WaitForSecondsRealtime{1.0}, &real));
    // Both waits run side by side under one scale. The limit leaves room above the 6000 frames of
    // the slower one: 1 s / 0.01 = 100 real seconds, at 60 frames each.
    FramesUntil(game, 7000);
    EXPECT_EQ(real, 60u);
    EXPECT_EQ(game, 6000u);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
}

TEST_F(Routines, WaitStartedInAnUpdateCountsFromThatFrame) {
    std::uint64_t zero = kNever, oneFrame = kNever, twoFrames = kNever, next = kNever;
    probe->OnUpdate = [&](RoutineProbe& p) {
        // The hook is called in every frame, and this test lets it start the waits once, in the
        // middle of a run.
        if (Time::FrameCount() != 10) return;
        // The updates step of frame 10: that frame's step is already on the clock.
        p.StartRoutine(MarkAfter(WaitForSeconds{0}, &zero));
        p.StartRoutine(MarkAfter(WaitForSeconds{kFrame}, &oneFrame));
        p.StartRoutine(MarkAfter(WaitForSecondsRealtime{2 * kFrame}, &twoFrames));
        // Here NextFrame and a wait of 0 part ways: the routines step of frame 10 is still to
        // come, and it ends the zero wait but leaves NextFrame for frame 11.
        p.StartRoutine(MarkAfter(NextFrame{}, &next));
    };
    Frames(13);
    EXPECT_EQ(zero, 10u) << "a wait of 0 ends at the same frame's routines step";
    EXPECT_EQ(oneFrame, 11u);
    EXPECT_EQ(twoFrames, 12u);
    EXPECT_EQ(next, 11u);
}

TEST_F(Routines, WaitsInARowEachStartWhenTheLastEnds) {
    std::vector<std::uint64_t> ends;
    // The lambda captures nothing and takes its target as a parameter. Parameters are kept in the
    // coroutine frame, while captures stay in the lambda object, which would then have to outlive
    // every suspension.
    auto chain = [](std::vector<std::uint64_t>* out) -> Routine {
        co_await WaitForSeconds{0.5};
        out->push_back(Time::FrameCount());
        co_await WaitForSeconds{0.25};
        out->push_back(Time::FrameCount());
        co_await NextFrame{};
        out->push_back(Time::FrameCount());
    };
    probe->StartRoutine(chain(&ends));
    Frames(60);
    // 0.5 s is 30 frames, 0.25 s counted from there is 15 more, and the last wait takes one. Had
    // the waits all counted from the start, the second would have been over already at frame 30.
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{30, 45, 46}));
}

TEST_F(Routines, ConditionIsTestedOncePerFrame) {
    int tests = 0;
    bool open = false;
    std::uint64_t resumedAt = kNever;
    probe->StartRoutine(MarkAfter(WaitUntil{[&] {
                                      ++tests;
                                      return open;
                                  }},
                                  &resumedAt));
    // Starting the wait does not test the condition; the first test comes with the first frame.
    EXPECT_EQ(tests, 0);
    Frames(4);
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(resumedAt, kNever);
    open = true;
    Frames(1);
    EXPECT_EQ(tests, 5);
    EXPECT_EQ(resumedAt, 5u);
    Frames(3);
    EXPECT_EQ(tests, 5) << "the condition is not tested after the wait ended";
}

TEST_F(Routines, StopByNameStopsOnlyThatNameOnThatComponent) {
    RoutineProbe* other = Probe("Other");
    for (RoutineProbe* p : {probe, other}) {
        p->StartRoutine(p->Forever(), "Loop");
        p->StartRoutine(p->Forever(), "Loop");
        p->StartRoutine(p->Forever(), "Spare");
    }
    EXPECT_EQ(FrameGuard::Alive, 6);
    probe->StopRoutine("Loop");
    EXPECT_EQ(FrameGuard::Alive, 4) << "stopped routines release their frames at once";
    EXPECT_EQ(probe->RunningRoutines("Loop"), 0);
    EXPECT_EQ(probe->RunningRoutines("Spare"), 1);
    EXPECT_EQ(other->RunningRoutines("Loop"), 2);
    Frames(2);
    // After two frames the single routine left on this probe has counted 2, and the three on the
    // other have counted 3 * 2 = 6.
    EXPECT_EQ(probe->Steps, 2) << "only the spare routine runs";
    EXPECT_EQ(other->Steps, 6);
    probe->StopAllRoutines();
    other->StopAllRoutines();
    EXPECT_EQ(FrameGuard::Alive, 0);
}

TEST_F(Routines, RoutineMayStopItsOwnNameMidStep) {
    auto stopper = [](RoutineProbe* p) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        // The coroutine is running at this point, so its frame cannot be destroyed under it. The
        // step carries on through the count below, and the routine ends when it next suspends. The
        // 100 added after that wait would show up at once if it were resumed.
        p->StopRoutine("self");
        ++p->Steps;
        co_await NextFrame{};
        p->Steps += 100;
    };
    probe->StartRoutine(stopper(probe), "self");
    Frames(3);
    EXPECT_EQ(probe->Steps, 1);
    EXPECT_EQ(probe->RunningRoutines("self"), 0);
    EXPECT_EQ(FrameGuard::Alive, 0);
}

// A step that stops every routine of its own component, itself included: the others end at once,
// this one when its step returns, and the component can start afresh.
TEST_F(Routines, RoutineMayStopAllOfItsComponentsRoutinesMidStep) {
    auto stopper = [](RoutineProbe* p) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        p->StopAllRoutines();
        ++p->Steps;
        co_await NextFrame{};
        p->Steps += 100;
    };
    // One routine is started on each side of the stopper, so the stop meets one that comes earlier
    // in the walk and one that comes later.
    probe->StartRoutine(probe->Forever(), "Before");
    probe->StartRoutine(stopper(probe), "Stopper");
    probe->StartRoutine(probe->Forever(), "After");
    Frames(1);
    EXPECT_EQ(FrameGuard::Alive, 0);
    EXPECT_EQ(probe->RunningRoutines("Before") + probe->RunningRoutines("After"), 0);
    // How much was counted before the stop does not matter here; only the growth from the fresh
    // routine is checked, one per frame.
    const int steps = probe->Steps;
    probe->StartRoutine(probe->Forever(), "Again");
    Frames(2);
    EXPECT_EQ(probe->Steps, steps + 2);
    EXPECT_EQ(probe->RunningRoutines("Again"), 1);
    probe->StopRoutine("Again");
    EXPECT_EQ(FrameGuard::Alive, 0);
}

TEST_F(Routines, RoutinesEndWithTheirObject) {
    GameObject* parent = world.CreateObject("Parent");
    auto* child = world.CreateObject("Child", parent)->AddComponent<RoutineProbe>();
    RoutineProbe* doomed = Probe("Doomed");
    child->StartRoutine(child->Forever(), "Loop");
    doomed->StartRoutine(doomed->Forever(), "Loop");
    Frames(1);
    EXPECT_EQ(child->Steps, 1);

    // Deactivating the parent reaches the child's routines through the hierarchy, and it does so
    // inside the call: the checks below run before another frame is stepped.
    parent->SetActive(false);
    world.Destroy(&doomed->Owner());
    EXPECT_EQ(child->RunningRoutines("Loop"), 0);
    EXPECT_EQ(FrameGuard::Alive, 0);
    parent->SetActive(true);
    Frames(3);
    EXPECT_EQ(child->Steps, 1) << "a routine stopped by deactivation does not come back";
}

TEST_F(Routines, StartOnAnInactiveObjectDoesNothing) {
    probe->Owner().SetActive(false);
    // The coroutine object exists by the time it is passed in, but its body has not begun, so a
    // refused start leaves no count and no guard behind.
    probe->StartRoutine(probe->CountTo(3), "count");
    EXPECT_FALSE(probe->StartRoutine("CountTo", Arg::OfInt(3)));
    EXPECT_EQ(probe->Steps, 0);
    EXPECT_EQ(probe->RunningRoutines("count"), 0);
    EXPECT_EQ(probe->RunningRoutines("CountTo"), 0);
    EXPECT_EQ(FrameGuard::Alive, 0);
    probe->Owner().SetActive(true);
    Frames(2);
    EXPECT_EQ(probe->Steps, 0);
}

TEST_F(Routines, StartByNameTakesItsArgumentFromTheTable) {
    // With an argument of 2 the first count comes inside this call, the second in frame 1, and the
    // routine ends in frame 2.
    EXPECT_TRUE(probe->StartRoutine("CountTo", Arg::OfInt(2)));
    EXPECT_TRUE(probe->StartRoutine("Say", Arg::OfString("hello")));
    EXPECT_EQ(probe->Steps, 1);
    EXPECT_EQ(probe->Heard, std::vector<std::string>{"hello"});
    EXPECT_EQ(probe->RunningRoutines("CountTo"), 1);
    Frames(3);
    EXPECT_EQ(probe->Steps, 2);
    EXPECT_EQ(probe->Heard, (std::vector<std::string>{"hello", "hello again"}));
    EXPECT_TRUE(probe->StartRoutine("Forever"));
    probe->StopRoutine("Forever");
    EXPECT_EQ(probe->RunningRoutines("Forever"), 0);
}

TEST_F(Routines, StartByNameRefusesUnknownNamesAndArguments) {
    EXPECT_FALSE(probe->StartRoutine("Nothing"));
    EXPECT_TRUE(Logged("Nothing"));
    // Cleared so that the next search can only find a line written by the second refusal.
    engine::Log::Clear();
    EXPECT_FALSE(probe->StartRoutine("CountTo", Arg::OfString("three")));
    EXPECT_TRUE(Logged("CountTo"));
    EXPECT_EQ(probe->Steps, 0);
}

TEST_F(Routines, InvokeCallsTheMethodAfterGameSeconds) {
    probe->Invoke("Ping", 0.5);
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    // 0.5 s is 30 frames: after 29 the call is not yet due. At half speed below, the same delay
    // takes 60 frames, so 59 are not enough.
    Frames(29);
    EXPECT_EQ(probe->Pings, 0);
    Frames(1);
    EXPECT_EQ(probe->Pings, 1);
    EXPECT_FALSE(probe->IsInvoking("Ping"));

    world.GetClock().SetTimeScale(0.5f);
    probe->Invoke("Ping", 0.5);
    Frames(59);
    EXPECT_EQ(probe->Pings, 1);
    Frames(1);
    EXPECT_EQ(probe->Pings, 2);
}

TEST_F(Routines, CancelInvokeDropsThePendingCalls) {
    RoutineProbe* other = Probe("Other");
    probe->Invoke("Ping", 0.1);
    // Two calls may be pending under one name, and a single cancel drops both. The other
    // component's call of the same name stays.
    probe->Invoke("Ping", 0.2);
    other->Invoke("Ping", 0.1);
    probe->CancelInvoke("Ping");
    EXPECT_FALSE(probe->IsInvoking("Ping"));
    Frames(30);
    EXPECT_EQ(probe->Pings, 0);
    EXPECT_EQ(other->Pings, 1);

    other->Invoke("Ping", 0.1);
    world.Destroy(&other->Owner());
    Frames(30);  // the call would reach a destroyed component
    probe->Invoke("Nope", 0.1);
    // No frame has run since the Invoke, so an unknown name is reported when the call is
    // scheduled, not when it falls due.
    EXPECT_TRUE(Logged("Nope"));
}

TEST_F(Routines, ThrowingRoutineIsLoggedAndEndedAndTheFrameGoesOn) {
    auto thrower = [](bool early) -> Routine {
        FrameGuard guard;
        if (early) throw std::runtime_error("boom at once");
        co_await NextFrame{};
        throw std::runtime_error("boom later");
    };
    RoutineProbe* after = Probe("After");
    // An error in the first step is raised while the start call is still running; it must end up
    // in the log and not reach the caller.
    EXPECT_NO_THROW(probe->StartRoutine(thrower(true), "early"));
    EXPECT_TRUE(Logged("boom at once"));
    probe->StartRoutine(thrower(false), "late");
    // Started after the routine that throws, so it comes later in the same walk and shows that the
    // walk goes on.
    after->StartRoutine(after->Forever(), "Loop");
    Frames(1);
    EXPECT_TRUE(Logged("boom later"));
    EXPECT_EQ(probe->RunningRoutines("early"), 0);
    EXPECT_EQ(probe->RunningRoutines("late"), 0);
    EXPECT_EQ(after->Steps, 1) << "a later routine still ran in that frame";
    Frames(1);
    EXPECT_EQ(after->Steps, 2);
    after->StopAllRoutines();
    EXPECT_EQ(FrameGuard::Alive, 0);
}

TEST_F(Routines, ThrowingConditionEndsItsRoutine) {
    std::uint64_t resumedAt = kNever;
    // The condition is tested by the routines step, outside the coroutine's own body, so the body
    // is not resumed to see the error. It is destroyed where it waits, which also releases its
    // guard.
    probe->StartRoutine(
        MarkAfter(WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }}, &resumedAt),
        "cond");
    Frames(2);
    EXPECT_TRUE(Logged("bad condition"));
    EXPECT_EQ(probe->RunningRoutines("cond"), 0);
    EXPECT_EQ(resumedAt, kNever);
    EXPECT_EQ(FrameGuard::Alive, 0);
}

TEST_F(Routines, RoutineMayDestroyItsOwnObjectMidStep) {
    auto destroyer = [](RoutineProbe* self, GameObject* alsoThis) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        // The other object goes first and the routine's own second, so one step covers both a
        // routine still ahead in the walk and the one running now.
        engine::Destroy(alsoThis);
        engine::Destroy(&self->Owner());
        ++self->Steps;  // the component's memory lasts until the frame ends
        co_await NextFrame{};
        self->Steps += 100;
    };
    auto counter = [](int* steps) -> Routine {
        FrameGuard guard;
        for (;;) {
            co_await NextFrame{};
            ++*steps;
        }
    };
    RoutineProbe* victim = Probe("Victim");
    int victimSteps = 0;
    // Started first, so it runs before the victim's routine in the same walk.
    probe->StartRoutine(destroyer(probe, &victim->Owner()), "destroyer");
    victim->StartRoutine(counter(&victimSteps), "Loop");
    Frames(3);
    EXPECT_EQ(victimSteps, 0) << "a routine of an object destroyed earlier in the walk is not resumed";
    EXPECT_EQ(FrameGuard::Alive, 0);
    EXPECT_EQ(world.Routines().RoutineCount(), 0u);
}

TEST_F(Routines, RoutineMayDestroyItsObjectInsideTheStartCall) {
    auto atOnce = [](RoutineProbe* self) -> Routine {
        FrameGuard guard;
        engine::Destroy(&self->Owner());
        co_await NextFrame{};
        ++self->Steps;
    };
    probe->StartRoutine(atOnce(probe), "now");
    // The owner is destroyed before the routine reaches its first wait. When the first step
    // returns, the start call must drop the routine and not keep it for the next frame.
    EXPECT_EQ(FrameGuard::Alive, 0);
    Frames(2);
    EXPECT_EQ(world.Routines().RoutineCount(), 0u);
}

TEST_F(Routines, RoutineStartedDuringTheWalkRunsItsFirstStepAtOnce) {
    std::uint64_t innerFirst = kNever, innerResumed = kNever;
    auto outer = [](RoutineProbe* p, std::uint64_t* first, std::uint64_t* resumed) -> Routine {
        co_await NextFrame{};
        *first = Time::FrameCount();
        // The same wait of 0 ends in the same frame when started from an update, because the
        // routines step is then still ahead. Here that step is already under way.
        p->StartRoutine(MarkAfter(WaitForSeconds{0}, resumed), "inner");
    };
    probe->StartRoutine(outer(probe, &innerFirst, &innerResumed), "outer");
    Frames(3);
    EXPECT_EQ(innerFirst, 1u);
    EXPECT_EQ(innerResumed, 2u) << "a routine started during the routines step waits for the next one";
}

// Whatever a destroy hook schedules on its own component (or a sibling already destroyed) is
// refused: the component's memory goes at the end of the frame, and nothing may run on it after.
TEST_F(Routines, NothingCanBeScheduledOnAComponentBeingDestroyed) {
    static int ranAfterDestroy = 0;
    // A function of a local struct cannot use the test's ordinary locals, so the counter is
    // static. It is set back here in case the test is run more than once in a process.
    ranAfterDestroy = 0;
    struct Late {
        static Routine Loop() {
            FrameGuard guard;
            for (;;) {
                co_await NextFrame{};
                ++ranAfterDestroy;
            }
        }
    };
    RoutineProbe* sibling = world.CreateObject("Pair")->AddComponent<RoutineProbe>();
    RoutineProbe* last = sibling->Owner().AddComponent<RoutineProbe>();
    last->OnDestroyed = [sibling](RoutineProbe& self) {
        self.StartRoutine(Late::Loop(), "own");
        EXPECT_FALSE(self.StartRoutine("Forever"));
        self.Invoke("Ping", 0.1);
        sibling->StartRoutine(Late::Loop(), "sibling");
        sibling->Invoke("Ping", 0.1);
    };
    world.Destroy(&sibling->Owner());
    EXPECT_EQ(world.Routines().RoutineCount(), 0u);
    // Both pointers may still be read here, because no frame has ended since the destroy. After
    // the frames below they must not be touched.
    EXPECT_FALSE(last->IsInvoking("Ping"));
    EXPECT_FALSE(sibling->IsInvoking("Ping"));
    EXPECT_EQ(FrameGuard::Alive, 0);
    // The delays of 0.1 s would fall due after 6 frames, so 12 give a wrongly kept call time to
    // run.
    Frames(12);
    EXPECT_EQ(ranAfterDestroy, 0);
}

// A delayed call, unlike a routine, is not ended by its object going inactive: it runs when due,
// on the inactive object, and only destroying or cancelling ends it.
TEST_F(Routines, DelayedCallsRunWhileTheirObjectIsInactive) {
    probe->StartRoutine(probe->Forever(), "Loop");
    probe->Invoke("Ping", 0.2);
    probe->Owner().SetActive(false);
    EXPECT_EQ(probe->RunningRoutines("Loop"), 0);
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    // 0.2 s is 12 frames, so the call is due in the last of them; the later delay of 0.1 s takes
    // 6.
    Frames(12);
    EXPECT_EQ(probe->Pings, 1);
    probe->Invoke("Ping", 0.1);  // set while inactive
    Frames(6);
    EXPECT_EQ(probe->Pings, 2);
    EXPECT_FALSE(probe->Owner().ActiveInHierarchy());
}

// Errors thrown by routines and delayed calls name the component and its object.
TEST_F(Routines, ErrorsNameTheRoutineOrCallTheComponentAndTheObject) {
    struct Thrower {
        static Routine Now() {
            throw std::runtime_error("at once");
            // Never reached, but its presence makes the function a coroutine. Without it the error
            // would leave Now() directly, before StartRoutine was entered.
            co_return;
        }
    };
    probe->StartRoutine(Thrower::Now(), "Bad");
    EXPECT_TRUE(Logged("Routine Bad of RoutineProbe on /Owner stopped by an error: at once"));
    // An int is thrown because it is not a std::exception and carries no message, so the log has
    // to fall back on fixed words.
    probe->StartRoutine(MarkAfter(WaitUntil{[]() -> bool { throw 7; }}, nullptr), "Wait");
    Frames(1);
    EXPECT_TRUE(
        Logged("Routine Wait of RoutineProbe on /Owner stopped by an error in its wait: an unknown error"));
}

}  // namespace
