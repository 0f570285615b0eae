/*
 * Compares run time with the steady clock from a shared starting point and sleeps off whatever
 * lead the run has gained.
 */
#include "engine/app/frame_pacer.h"

#include <thread>

#include "engine/net/http_client.h"

namespace engine {

void FramePacer::AfterFrame(double realTime, int heldOnRunTime) {
    const auto held = static_cast<std::size_t>(heldOnRunTime > 0 ? heldOnRunTime : 0);
    if (http_.ActiveCount() <= held) {
        anchor_.reset();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!anchor_) {
        anchor_ = Anchor{now, realTime};
        return;
    }
    // If the run gained 0.5 s since the anchor in 0.1 s of wall time, this sleeps about 0.4 s.
    const std::chrono::duration<double> ahead(realTime - anchor_->RealTime);
    const auto due = anchor_->Wall + std::chrono::duration_cast<std::chrono::steady_clock::duration>(ahead);
    if (due > now) std::this_thread::sleep_until(due);
}

}  // namespace engine
