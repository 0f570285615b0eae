/*
 * Records what a suspended routine waits for and tells whether that wait is over. Each co_await on
 * a wait goes through an await_transform overload, which stores the wait's kind and starting point
 * in the promise and then suspends; WaitIsOver later compares them with the current clock. Wait
 * decides which stored fields count, so values left by an earlier wait are ignored.
 */
#include "engine/routine/routine.h"

#include "engine/time/clock.h"

namespace engine {
namespace {

// A wait of s seconds is over once s has elapsed; the tolerance keeps sums of frame steps such as
// 60 x (1/60) from falling a hair short of 1.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

void Routine::promise_type::unhandled_exception() {
    Error = std::current_exception();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    Wait = WaitKind::GameTime;
    WaitBegan = Clock::Current().GameTime();
    WaitSeconds = w.Seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Wait = WaitKind::RealTime;
    WaitBegan = Clock::Current().RealTime();
    WaitSeconds = w.Seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    Wait = WaitKind::Condition;
    Condition = std::move(w.Condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    Wait = WaitKind::Frame;
    WaitFrame = Clock::Current().FrameCount();
    return {};
}

bool Routine::promise_type::WaitIsOver() const {
    const Clock& clock = Clock::Current();
    switch (Wait) {
        case WaitKind::None:
            return true;
        case WaitKind::GameTime:
            // A 2 s wait begun at 10 is over once game time reads 12.
            return clock.GameTime() - WaitBegan + kTimeTolerance >= WaitSeconds;
        case WaitKind::RealTime:
            return clock.RealTime() - WaitBegan + kTimeTolerance >= WaitSeconds;
        case WaitKind::Condition:
            return !Condition || Condition();
        case WaitKind::Frame:
            // Strictly greater, so the routine cannot go on within the frame that began the wait.
            return clock.FrameCount() > WaitFrame;
    }
    return true;
}

}  // namespace engine
