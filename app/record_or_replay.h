#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/quick_start.h"
#include "app/replay_file.h"

namespace engine {
class World;
}
class DriveRecorder;
class DriveReplayer;

struct ReplayOptions {
    std::string Record;  // --record FILE
    std::string Replay;  // --replay FILE
};

// What the two cannot be combined with; empty when nothing is wrong.
[[nodiscard]] std::string ReplayOptionMistake(const ReplayOptions& options, bool levelGiven, bool scenarios);

// The --record or --replay side of a run of the game, headless or in a window.
class RecordOrReplay {
public:
    // Reads the file to replay: throws ReplayFileError naming it and what is wrong.
    explicit RecordOrReplay(ReplayOptions options);
    ~RecordOrReplay();

    [[nodiscard]] bool Replaying() const noexcept { return replay_.has_value(); }
    // The level the replay drives, as practice: nothing of the garage needs to be owned or open.
    [[nodiscard]] QuickStart Start() const;
    // Before the app launches: seeds the app's random generator (a recording's seed is new, a
    // replay's is the recorded one) and starts recording or replaying on the run's world.
    void Attach(engine::World& world);
    // A start the game refused, named as the replay file's fault when there is one.
    [[nodiscard]] std::string Refused(const std::string& why) const;
    // A replay has run every recorded step.
    [[nodiscard]] bool Done() const;
    // How much real time a headless replay may take before it counts as stuck: every recorded
    // step at the slowest pace the game runs at after a level ends, and a minute to get there.
    [[nodiscard]] double LongestReplay() const;
    // After the run: writes the recording, or prints where the replay arrived against where the
    // recording did. The exit status: 0, or 1 when the file cannot be written or the replay
    // did not arrive at the recorded pose bit for bit.
    [[nodiscard]] int Finish();

private:
    ReplayOptions options_;
    std::optional<ReplayFile> replay_;
    std::unique_ptr<DriveRecorder> recorder_;
    std::unique_ptr<DriveReplayer> replayer_;
};
