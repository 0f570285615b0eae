/*
 * Advances real and game time by one step per frame and gives static access to the running world's
 * clock. BeginFrame() scales the real step by the factor from SetTimeScale(), so a new scale first
 * counts in the next frame. The Time functions go through Current(), which throws when no world is
 * running.
 */
#include "engine/time/clock.h"

#include <charconv>
#include <stdexcept>

#include "engine/base/current_instance.h"

namespace engine {

Clock& Clock::Current() {
    Clock* clock = CurrentInstance<Clock>::Get();
    if (!clock) throw std::logic_error("no world is running");
    return *clock;
}

void Clock::BeginFrame(double realStep) {
    realStep_ = realStep;
    gameStep_ = realStep * gameStepFactor_;
    realTime_ += realStep_;
    gameTime_ += gameStep_;
    gameTimeSinceLoad_ += gameStep_;
    ++frameCount_;
}

void Clock::SetTimeScale(float scale) noexcept {
    timeScale_ = scale > 0 ? scale : 0;  // NaN too
    // Stays in force if either conversion below fails.
    gameStepFactor_ = timeScale_;
    // The shortest decimal that reads back as this float is the value the game meant.
    char text[32];
    // Widening 0.1f directly gives about 0.10000000149; going through the text "0.1" gives the
    // double nearest 0.1, so game time does not gather that error.
    auto written = std::to_chars(text, text + sizeof text, timeScale_);
    if (written.ec != std::errc()) return;
    double exact = 0;
    if (std::from_chars(text, written.ptr, exact).ec == std::errc()) gameStepFactor_ = exact;
}

float Time::DeltaTime() {
    return static_cast<float>(Clock::Current().GameStep());
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(Clock::Current().RealStep());
}
float Time::FixedDeltaTime() {
    return static_cast<float>(Clock::Current().FixedStep());
}
float Time::TimeScale() {
    return Clock::Current().TimeScale();
}
void Time::SetTimeScale(float scale) {
    Clock::Current().SetTimeScale(scale);
}
double Time::GameTime() {
    return Clock::Current().GameTime();
}
double Time::RealTime() {
    return Clock::Current().RealTime();
}
double Time::TimeSinceLevelLoad() {
    return Clock::Current().GameTimeSinceLoad();
}
std::uint64_t Time::FrameCount() {
    return Clock::Current().FrameCount();
}

}  // namespace engine
