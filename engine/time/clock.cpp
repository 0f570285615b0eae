#include "engine/time/clock.h"

#include <charconv>

#include "engine/core/world.h"

namespace engine {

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
    gameStepFactor_ = timeScale_;
    // The shortest decimal that reads back as this float is the value the game meant.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, timeScale_);
    if (written.ec != std::errc()) return;
    double exact = 0;
    if (std::from_chars(text, written.ptr, exact).ec == std::errc()) gameStepFactor_ = exact;
}

float Time::DeltaTime() {
    return static_cast<float>(World::Current().GetClock().GameStep());
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(World::Current().GetClock().RealStep());
}
float Time::FixedDeltaTime() {
    return static_cast<float>(World::Current().GetClock().FixedStep());
}
float Time::TimeScale() {
    return World::Current().GetClock().TimeScale();
}
void Time::SetTimeScale(float scale) {
    World::Current().GetClock().SetTimeScale(scale);
}
double Time::GameTime() {
    return World::Current().GetClock().GameTime();
}
double Time::RealTime() {
    return World::Current().GetClock().RealTime();
}
double Time::TimeSinceLevelLoad() {
    return World::Current().GetClock().GameTimeSinceLoad();
}
std::uint64_t Time::FrameCount() {
    return World::Current().GetClock().FrameCount();
}

}  // namespace engine
