// The state a run of the app keeps: fresh for every run, gone with it, and nothing of it leaking
// into the next run.

#include "engine/base/run_scope.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/audio/audio_source.h"
#include "engine/base/input.h"
#include "engine/base/screen.h"
#include "engine/controls/driving_input.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace {

using engine::RunScope;

// Holds nothing but a number starting at 0, so a state made new for a run can be told from one
// carried over.
struct Counter {
    int Value = 0;
};

TEST(RunScope, EachRunHasItsOwnStateAndTheOneOutsideComesBack) {
    // 7, 1 and 2 all differ from the initial 0 and from each other, so a wrong read below shows
    // which scope's state came through.
    RunScope::State<Counter>().Value = 7;  // outside any run
    {
        RunScope outer;
        EXPECT_EQ(RunScope::State<Counter>().Value, 0);
        RunScope::State<Counter>().Value = 1;
        {
            // Nested while the outer run is still open: it must hide the outer 1, and its own 2
            // must go when the block closes.
            RunScope inner;
            EXPECT_EQ(RunScope::State<Counter>().Value, 0);
            RunScope::State<Counter>().Value = 2;
        }
        EXPECT_EQ(RunScope::State<Counter>().Value, 1);
    }
    EXPECT_EQ(RunScope::State<Counter>().Value, 7);
    {
        // Opened after both earlier runs have ended, so 0 here means that neither their 1 or 2 nor
        // the outside 7 was picked up.
        RunScope again;
        EXPECT_EQ(RunScope::State<Counter>().Value, 0);
    }
}

// Every app-wide service, left changed by one run of the platform, is as a new run finds it in
// the next.
TEST(RunScope, NothingARunLeavesBehindReachesTheNext) {
    // Leave changes a service during the first run; Fresh runs during the second and returns true
    // when the change is gone.
    struct Case {
        const char* Name;
        std::function<void()> Leave;
        std::function<bool()> Fresh;
    };
    const Case cases[] = {
        {"a key queued", [] { engine::Input::QueueKeyDown(engine::Key::Escape); },
         [] {
             // The press was only queued, so a frame has to begin before the check, or a press
             // that leaked could go unnoticed.
             engine::Input::BeginFrame();
             return !engine::Input::GetKeyDown(engine::Key::Escape);
         }},
        {"the mouse held",
         [] {
             engine::Input::QueuePointer({0, engine::PointerAction::Down, 10, 20, 0});
             // Beginning the frame inside the first run takes the pointer out of the queue, so the
             // button is already held when that run ends.
             engine::Input::BeginFrame();
         },
         [] { return !engine::Input::GetMouseButton(0) && engine::Input::Contacts().empty(); }},
        {"the screen's size", [] { engine::Screen::SetSize(640, 480); },
         [] { return engine::Screen::Width() == engine::Screen::DefaultWidth; }},
        {"a scripted hold",
         [] {
             engine::DrivingInput::Hold({1, 0, 0, false});
         },
         [] { return !engine::DrivingInput::IsHolding(); }},
        {"the wheel steering", [] { engine::DrivingInput::SetSteeringSource(engine::SteeringSource::Wheel); },
         [] { return engine::DrivingInput::GetSteeringSource() == engine::SteeringSource::Arrows; }},
        {"a hitch press", [] { engine::DrivingInput::PressHitch(); },
         [] { return !engine::DrivingInput::TakeHitchPress(); }},
        {"the quit request", [] { engine::Application::Quit(); },
         [] { return !engine::Application::QuitRequested(); }},
        {"the quality level", [] { engine::RenderSettings::SetQualityLevel(4); },
         [] { return engine::RenderSettings::GetQualityLevel() == 0; }},
        {"the fog", [] { engine::RenderSettings::Fog = true; }, [] { return !engine::RenderSettings::Fog; }},
        {"the audio pause", [] { engine::AudioListener::Pause = true; },
         [] { return !engine::AudioListener::Pause; }},
    };
    // Shared by every case and declared first, so it outlives each platform built on it.
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // The inner block ends this run before the next platform is built. Without it the two
            // would overlap, and the test would check nesting instead of succession.
            engine::Platform run(world);
            c.Leave();
        }
        engine::Platform next(world);
        EXPECT_TRUE(c.Fresh());
    }
}

}  // namespace
