/*
 * Overwrites the vehicle's driving with the recorded spans. StepDone detects an attempt's last
 * step, and EndOfAttempt then reloads the scene or, after the last attempt, takes the final pose.
 * The load that follows brings AttemptBegins, which picks the next attempt and rewinds the span
 * cursor.
 */
#include "app/drive_replayer.h"

#include "app/drive_recorder.h"
#include "engine/core/world.h"
#include "game/state/levels.h"

// Only a reference is kept, so replay must outlive this object.
DriveReplayer::DriveReplayer(engine::World& world, const ReplayFile& replay)
    : DrivingSceneSteps(world, game::kDrivingScene), replay_(replay) {}

void DriveReplayer::AttemptBegins(int attempt) {
    const auto index = static_cast<size_t>(attempt - 1);
    attempt_ = !finished_ && index < replay_.Attempts.size() ? &replay_.Attempts[index] : nullptr;
    span_ = 0;
    spanStart_ = 0;
    waiting_ = false;
    if (attempt_ && attempt_->StepCount() == 0) EndOfAttempt();
}

void DriveReplayer::TapStep(std::uint64_t index, engine::DrivingStep& step) {
    if (!attempt_ || waiting_) {
        step = {};
        return;
    }
    const std::vector<ReplaySpan>& spans = attempt_->Spans;
    // The cursor only moves forward. With counts 3 and 2, index 3 enters the second span
    // (spanStart_ 3) and index 5 runs past the end.
    while (span_ < spans.size() && index >= spanStart_ + spans[span_].Count) {
        spanStart_ += spans[span_].Count;
        ++span_;
    }
    step = span_ < spans.size() ? spans[span_].Step : engine::DrivingStep{};
}

void DriveReplayer::StepDone(std::uint64_t index) {
    if (!attempt_ || waiting_) return;
    ++stepsRun_;
    if (index + 1 >= attempt_->StepCount()) EndOfAttempt();
}

void DriveReplayer::EndOfAttempt() {
    waiting_ = true;
    if (attempt_ == &replay_.Attempts.back()) {
        TakeRigPose(GetWorld(), truckEnd_, trailerEnd_);
        finished_ = true;
        return;
    }
    // The player restarted the level here (a panel's restart button does just this).
    GetWorld().LoadScene(game::kDrivingScene);
}
