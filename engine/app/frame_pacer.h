#pragma once

#include <chrono>
#include <optional>

namespace engine {

class HttpClient;

// Headless runs advance the clock by a fixed step per frame, far faster than the wall clock, while
// downloads take wall-clock time. So that a server that answers after 3 s also answers after 3 s of
// the run's time, a frame is held back while any download is in flight until the wall clock has
// caught up with the run's real time since the downloads began. With nothing in flight frames run
// at full speed, and so they do while every download in flight is held by a server that counts the
// run's own time (the scenario scripts' local server). Only for headless drivers (scenario
// scripts, tests, the headless app): a window's frames follow the wall clock already.
class FramePacer {
public:
    explicit FramePacer(const HttpClient& http) noexcept : http_(http) {}

    // Call after each frame with the run's real time and how many of the downloads in flight a
    // server holds back on the run's time.
    void AfterFrame(double realTime, int heldOnRunTime = 0);

private:
    struct Anchor {
        std::chrono::steady_clock::time_point Wall;
        double RealTime;
    };

    const HttpClient& http_;
    std::optional<Anchor> anchor_;
};

}  // namespace engine
