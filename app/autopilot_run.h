#pragma once

#include <optional>
#include <string>

// What --autopilot drives: the levels of one mode or of both, with one rig. Each level is a run
// of its own on settings kept in memory (every level open, nothing of the player's touched), and
// is started through the same hand-over as the garage's.
struct AutopilotPlan {
    // Empty: both modes, off-road first.
    std::optional<bool> Offroad;
    // Empty: every level of the mode.
    std::optional<int> Level;
    // Empty: the longest rig, the hardest to take through a course.
    std::optional<int> Truck;
    std::optional<int> Trailer;
    std::optional<int> Cargo;
    // The house-ad feeds the menu is given, as in any run.
    std::string IconFeed;
    std::string PopUpFeed;
    // Drives through each target without stopping, at 15 km/h or more, to show that a level is not
    // completed by a pass.
    bool NoStop = false;
    // Records the level's driving to this file (--record): one level only.
    std::string Record;
    // Measures the chase camera on every level (--camera-report) and fails a level whose cab was
    // out of sight in more than one frame of twenty, or whose camera stood inside a collider.
    bool CameraReport = false;
};

// Drives every level of the plan headless and prints one line per level and a closing count.
// Returns 0 when every level was completed, 1 when one was not, 2 when the plan cannot be played;
// driving through (NoStop), 0 when no level was completed and 1 when one was.
[[nodiscard]] int RunAutopilot(const AutopilotPlan& plan);
