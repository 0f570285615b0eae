#include "engine/time/clock.h"

#include "engine/core/world.h"

namespace engine {

void Clock::BeginFrame(double realStep) {
    realStep_ = realStep;
    gameStep_ = realStep * static_cast<double>(timeScale_);
    realTime_ += realStep_;
    gameTime_ += gameStep_;
    gameTimeSinceLoad_ += gameStep_;
    ++frameCount_;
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
