#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/controls/driving_input.h"

// A recorded run of one level: the choice that set it up, the driving of every physics step, and
// where the rig ended, so that a replay can drive it again and check that it arrived at the same
// place. Written by --record, read by --replay.
//
// The file is text: a header of one `key value` line each, then the driving of each load of the
// driving scene (the first one and every restart) as `attempt` followed by runs of equal steps,
// then the end poses and a closing line with the step count, which tells a cut-off file from a
// whole one. Numbers that must come back bit for bit (inputs, poses) are hexadecimal floats.
//
//   haulage-replay 1
//   scene Playground 9f3c0a51d2e4b677
//   mode parking
//   level 1
//   truck 0
//   trailer 0
//   cargo 0
//   seed 2731
//   attempt
//   120 0p+0 0p+0 0p+0 arrows 0 0
//   1 -1.3333334p-2 0p+0 0p+0 arrows 0 1
//   end truck 1.2p+2 ...
//   steps 121

// Equal steps in a row: Count physics steps driven the same.
struct ReplaySpan {
    std::uint64_t Count = 0;
    engine::DrivingStep Step;
};

// One load of the driving scene, from its first physics step.
struct ReplayAttempt {
    std::vector<ReplaySpan> Spans;
    [[nodiscard]] std::uint64_t StepCount() const;
    void Append(const engine::DrivingStep& step);
};

struct ReplayPose {
    engine::Vec3 Position;
    engine::Quat Rotation;
};

struct ReplayFile {
    static constexpr int kVersion = 1;
    // What one replay may hold: an hour of play at the physics' 50 steps a second, and as many
    // restarts as a player makes in one sitting. A replay runs every step and reloads the scene for
    // every attempt, so a file past these would take minutes or for ever to watch.
    static constexpr std::uint64_t kMaxSteps = 180000;
    static constexpr std::size_t kMaxAttempts = 100;
    // Far above a file of kMaxSteps steps each driven differently.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    std::string Scene;             // the driving scene's name
    std::uint64_t SceneBuild = 0;  // which build of that scene the run drove in (SceneBuildId)
    bool Offroad = true;
    int Level = 1;
    int Truck = 0;
    int Trailer = 0;
    int Cargo = 0;
    std::uint32_t Seed = 0;  // the app's random generator at the start of the run
    std::vector<ReplayAttempt> Attempts;
    // Where the rig was after the last step; no trailer pose for a truck that drives solo.
    std::optional<ReplayPose> TruckEnd;
    std::optional<ReplayPose> TrailerEnd;

    [[nodiscard]] std::uint64_t StepCount() const;
};

// A replay file that cannot be read, or not by this build; the message names the file, the line
// and what is wrong.
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ReplayFileError.
[[nodiscard]] ReplayFile ReadReplay(const std::filesystem::path& file);
// Throws ReplayFileError when the file cannot be written whole.
void WriteReplay(const std::filesystem::path& file, const ReplayFile& replay);
// The text of the file (for tests and for writing).
[[nodiscard]] std::string FormatReplay(const ReplayFile& replay);
// Reads the text of a file; `name` names it in errors.
[[nodiscard]] ReplayFile ParseReplay(const std::string& text, const std::string& name);

// A fingerprint of a scene file's bytes: a replay drives only the build of the scene it was made in.
// Throws ReplayFileError when the file cannot be read.
[[nodiscard]] std::uint64_t SceneBuildId(const std::filesystem::path& sceneFile);

// Bit for bit the same pose.
[[nodiscard]] bool SamePose(const ReplayPose& a, const ReplayPose& b);
[[nodiscard]] std::string FormatPose(const ReplayPose& pose);
