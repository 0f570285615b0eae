#pragma once

#include <cstdint>

namespace engine {

// The app's clocks. Real time advances by each frame's real step; game time by the real step times
// the game-time scale. Seconds are doubles so that hours of play keep sub-millisecond precision.
class Clock {
public:
    // The running world's clock, which Time and the routines' waits read; the world installs its own.
    [[nodiscard]] static Clock& Current();
    void BeginFrame(double realStep);
    void SceneLoaded() { gameTimeSinceLoad_ = 0; }

    [[nodiscard]] double RealTime() const noexcept { return realTime_; }
    [[nodiscard]] double GameTime() const noexcept { return gameTime_; }
    [[nodiscard]] double GameTimeSinceLoad() const noexcept { return gameTimeSinceLoad_; }
    [[nodiscard]] double RealStep() const noexcept { return realStep_; }
    [[nodiscard]] double GameStep() const noexcept { return gameStep_; }
    [[nodiscard]] std::uint64_t FrameCount() const noexcept { return frameCount_; }

    [[nodiscard]] float TimeScale() const noexcept { return timeScale_; }
    // Negative (and NaN) scales are taken as 0.
    void SetTimeScale(float scale) noexcept;

    // Game seconds per physics step; scenes may set another.
    [[nodiscard]] double FixedStep() const noexcept { return fixedStep_; }
    void SetFixedStep(double step) noexcept { fixedStep_ = step > 0 ? step : kDefaultFixedStep; }
    static constexpr double kDefaultFixedStep = 0.02;

private:
    double realTime_ = 0;
    double gameTime_ = 0;
    double gameTimeSinceLoad_ = 0;
    double realStep_ = 0;
    double gameStep_ = 0;
    float timeScale_ = 1;
    // The scale as the decimal the game wrote: 0.01f is a hair under 0.01, and summed over
    // thousands of frames that float error would end a game-time wait one frame late.
    double gameStepFactor_ = 1;
    double fixedStep_ = kDefaultFixedStep;
    std::uint64_t frameCount_ = 0;
};

// What game code reads: the current world's clocks.
struct Time {
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float FixedDeltaTime();
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float scale);
    [[nodiscard]] static double GameTime();
    [[nodiscard]] static double RealTime();
    [[nodiscard]] static double TimeSinceLevelLoad();
    [[nodiscard]] static std::uint64_t FrameCount();
};

}  // namespace engine
