/*
 * Checks that a recorded drive, written to a file and read back, drives the game again to exactly
 * the same end. One scripted run is recorded and shared by the tests that replay it under
 * different frame lengths or with an altered input. Further tests take the text format by itself:
 * exact round trips, refusal of damaged text, and the limits on steps and attempts. The last ones
 * cover replays that do not fit the game's scene or levels, and options that exclude each other.
 * Key state belongs to no single run, so helpers that press keys release them before they return.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/drive_recorder.h"
#include "app/drive_replayer.h"
#include "app/quick_start.h"
#include "app/record_or_replay.h"
#include "app/replay_file.h"
#include "engine/app/app_session.h"
#include "engine/base/log.h"
#include "engine/controls/driving_input.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/trailer.h"
#include "game/drive/play_handler.h"
#include "game/state/game_state.h"
#include "tests/game_run.h"
#include "tests/scene_test_files.h"

namespace {

using testing_support::GameRun;
using testing_support::kFrame;

QuickStart ParkingLevelOne() {
    return testing_support::Level(false, 1, 0, 0);
}

// Sets the whole keyboard state, not a change to it: a key without a parameter here, such as
// Space, falls back to its default. The state holds until the next call, whatever runs in between.
void Keys(bool up, bool down, bool left, bool right) {
    engine::DrivingKeys keys;
    keys.Up = up;
    keys.Down = down;
    keys.Left = left;
    keys.Right = right;
    engine::DrivingInput::SetKeys(keys);
}

// A player's short drive with the keyboard: backs under the trailer, drives off turning left,
// presses the hitch key once (it unhitches), restarts the level from scratch and drives off turning
// right with the handbrake pulled for a moment.
ReplayFile RecordAShortRun() {
    // The first attempt lasts 2.5 + 3 + 3 + 1 = 9.5 s and the second 2.5 + 2 + 0.5 + 1 = 6 s. The
    // test of the recording's step counts relies on these sums, so change both together.
    GameRun run(ParkingLevelOne());
    // Attached before the first frame, so the settling time at the start is recorded too. The
    // number is the seed that the recording must give back.
    DriveRecorder recorder(run.World(), 1234);
    run.Run(2.5);
    Keys(false, true, false, false);
    run.Run(3);
    Keys(true, false, true, false);
    run.Run(3);
    engine::DrivingInput::PressHitch();
    Keys(false, false, false, false);
    run.Run(1);
    auto* handler = run.World().FindObjectOfType<game::PlayHandler>();
    // Throws because gtest's ASSERT macros need a function returning void, and this one returns
    // the recording.
    if (!handler) throw std::runtime_error("the driving scene has no PlayHandler");
    // Begins the recording's second attempt; the recorder stays attached across the restart.
    handler->OnRestart();
    run.Run(2.5);
    Keys(true, false, false, true);
    run.Run(2);
    // Built by hand because Keys has no parameter for Space. No direction key is set, so the
    // throttle and steering keys are released while the handbrake is pulled.
    engine::DrivingKeys handbrake;
    handbrake.Space = true;
    engine::DrivingInput::SetKeys(handbrake);
    run.Run(0.5);
    Keys(false, false, false, false);
    run.Run(1);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("haulage-replay-test-" + std::to_string(getpid()) + ".txt");
    // Goes through a real file, so the replay tests drive from what was saved and parsed, not from
    // the recorder's own memory.
    recorder.Save(file);
    ReplayFile recorded = ReadReplay(file);
    std::filesystem::remove(file);
    return recorded;
}

// Drives the run on first use and keeps it for the rest of the process, so every test sees the
// same recording. It is const: a test that wants to alter it takes a copy.
const ReplayFile& Recorded() {
    static const ReplayFile recorded = RecordAShortRun();
    return recorded;
}

// What a replay ended with. A pose can be absent, so tests check it before they read it.
struct Replayed {
    std::optional<ReplayPose> Truck;
    std::optional<ReplayPose> Trailer;
    std::uint64_t Steps = 0;
};

// Replays with frames of the given lengths, as a window's frames come: the physics steps fall into
// other frames than they did when recording.
Replayed Replay(const ReplayFile& replay, const std::function<double()>& frame) {
    // The level and vehicle choices come from the recording's header, so the world starts as it
    // did when recorded.
    GameRun run(
        testing_support::Level(replay.Offroad, replay.Level, replay.Truck, replay.Trailer, replay.Cargo));
    DriveReplayer replayer(run.World(), replay);
    // The player's own keys are ignored while a replay drives.
    Keys(true, false, false, true);
    // The limit guards against a replay that never finishes. It advances by kFrame whatever length
    // the frame really had, so it bounds the number of frames, not the simulated time. A run cut
    // short here shows up as too few steps.
    for (double t = 0; t < 120 && !replayer.Finished(); t += kFrame)
        run.session.Frame(frame());
    // The keys would otherwise stay pressed for whichever test runs next.
    Keys(false, false, false, false);
    return {replayer.TruckEnd(), replayer.TrailerEnd(), replayer.StepsRun()};
}

TEST(ReplayTest, TheRecordingHoldsTheRunsDrivingAndItsRestart) {
    const ReplayFile& r = Recorded();
    EXPECT_EQ(r.Scene, "Playground");
    EXPECT_FALSE(r.Offroad);
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.Seed, 1234u);
    ASSERT_EQ(r.Attempts.size(), 2u);
    // 0.02 s steps: about 9.5 s in the first attempt and 6 s in the second.
    EXPECT_NEAR(static_cast<double>(r.Attempts[0].StepCount()), 9.5 / 0.02, 5);
    // 9.5 s makes 475 steps and 6 s makes 300. The margin of 5 steps allows for how the run's
    // durations divide into frames.
    EXPECT_NEAR(static_cast<double>(r.Attempts[1].StepCount()), 6 / 0.02, 5);
    int hitches = 0;
    bool reversed = false;
    bool handbrake = false;
    for (const ReplayAttempt& a : r.Attempts)
        for (const ReplaySpan& s : a.Spans) {
            // Equal steps in a row share one span, so the span's count is added: a press that
            // lasted three steps would give 3 here, not 1.
            hitches += s.Step.Hitch ? static_cast<int>(s.Count) : 0;
            reversed = reversed || s.Step.Command.Throttle < 0;
            handbrake = handbrake || s.Step.Command.Handbrake;
        }
    EXPECT_EQ(hitches, 1) << "one press is one step's hitch";
    EXPECT_TRUE(reversed);
    EXPECT_TRUE(handbrake);
    ASSERT_TRUE(r.TruckEnd && r.TrailerEnd);
    // The second attempt drove off from the start marker (at the origin of parking level 1).
    EXPECT_GT(r.TruckEnd->Position.Length(), 3.0f);
}

TEST(ReplayTest, ReplaysArriveAtTheRecordedPoseBitForBitWhateverTheFrames) {
    const ReplayFile& r = Recorded();
    ASSERT_TRUE(r.TruckEnd && r.TrailerEnd);
    // A fixed seed gives the same uneven frames on each run of the test, so a failure can be
    // repeated.
    std::mt19937 random(7);
    // Frames run from a fifth of a 0.02 s step to five whole steps, so some are too short to hold
    // a step and others hold several.
    std::uniform_real_distribution<double> uneven(0.004, 0.1);
    const std::pair<const char*, std::function<double()>> paces[] = {
        {"headless frames", [] { return kFrame; }},
        {"a window's uneven frames", [&] { return uneven(random); }},
        {"long frames of several steps", [] { return 0.09; }},
    };
    for (const auto& [name, pace] : paces) {
        SCOPED_TRACE(name);
        const Replayed replayed = Replay(r, pace);
        // Compared before the poses: a replay that stopped early or ran on is then reported as
        // such, not just as a wrong position.
        EXPECT_EQ(replayed.Steps, r.StepCount());
        ASSERT_TRUE(replayed.Truck && replayed.Trailer);
        // The match is exact, with no tolerance, since a small drift would grow over a longer
        // drive.
        EXPECT_TRUE(SamePose(*replayed.Truck, *r.TruckEnd))
            << FormatPose(*replayed.Truck) << " against " << FormatPose(*r.TruckEnd);
        EXPECT_TRUE(SamePose(*replayed.Trailer, *r.TrailerEnd))
            << FormatPose(*replayed.Trailer) << " against " << FormatPose(*r.TrailerEnd);
    }
}

TEST(ReplayTest, AChangedInputEndsElsewhere) {
    // A copy, because the shared recording must stay intact for the other tests.
    ReplayFile changed = Recorded();
    ReplaySpan& span = changed.Attempts.back().Spans.back();
    // Picks a value that is sure to differ: zero becomes 0.5 and anything else becomes 0. Only the
    // last span of the last attempt changes, so the comparison has to notice even a late
    // difference.
    span.Step.Command.Steer = span.Step.Command.Steer == 0 ? 0.5f : 0;
    const Replayed replayed = Replay(changed, [] { return kFrame; });
    ASSERT_TRUE(replayed.Truck);
    EXPECT_FALSE(SamePose(*replayed.Truck, *changed.TruckEnd)) << "the comparison must see a different run";
}

// A run left recording for longer than a replay may hold once wrote a file that no replay reads.
TEST(ReplayTest, ARecordingStopsAtWhatAReplayHoldsAndStillReads) {
    GameRun run(ParkingLevelOne());
    DriveRecorder recorder(run.World(), 99);
    // 180,000 steps of 0.02 s are 3,600 s. The 10 s added below are 500 steps more, enough to push
    // the recorder past its limit.
    const double hour = static_cast<double>(ReplayFile::kMaxSteps) * 0.02;
    run.Run(hour + 10, 0.1);
    ASSERT_TRUE(recorder.Full());
    const ReplayFile& r = recorder.Recording();
    EXPECT_EQ(r.StepCount(), ReplayFile::kMaxSteps);
    ASSERT_TRUE(r.TruckEnd);
    // Being full must leave a recording that the parser accepts, so it goes through text and back.
    const ReplayFile back = ParseReplay(FormatReplay(r), "full.replay");
    EXPECT_EQ(back.StepCount(), ReplayFile::kMaxSteps);
    EXPECT_TRUE(SamePose(*back.TruckEnd, *r.TruckEnd));
}

// The values are ones a careless format loses: a build number using all 64 bits, the largest
// 32-bit seed, a third, a number too small for a normal float, negative zero, and the float just
// above 1.
TEST(ReplayFileTest, WritesAndReadsEveryValueBitForBit) {
    ReplayFile r;
    r.Scene = "Playground";
    r.SceneBuild = 0xfedcba9876543210ull;
    r.Offroad = false;
    r.Level = 16;
    r.Truck = 5;
    r.Trailer = 3;
    r.Cargo = 2;
    r.Seed = 4294967295u;
    r.Attempts.resize(2);
    engine::DrivingStep odd;
    odd.Command = {-1.0f / 3, 1e-40f, -0.0f, true};
    odd.Source = engine::SteeringSource::Wheel;
    odd.Hitch = true;
    for (int i = 0; i < 3; ++i)
        r.Attempts[0].Append({});
    r.Attempts[0].Append(odd);
    // The same step as the one before it, but in a new attempt, so it starts a span of its own.
    r.Attempts[1].Append(odd);
    r.TruckEnd = ReplayPose{{1e30f, -2.5f, std::nextafter(1.0f, 2.0f)}, {0.1f, 0.2f, 0.3f, 0.9f}};
    const ReplayFile back = ParseReplay(FormatReplay(r), "memory");
    // Comparing the two texts covers the fields that have no check of their own below, as far as
    // the format writes them.
    EXPECT_EQ(FormatReplay(back), FormatReplay(r));
    EXPECT_EQ(back.SceneBuild, r.SceneBuild);
    EXPECT_EQ(back.Seed, r.Seed);
    ASSERT_EQ(back.Attempts.size(), 2u);
    ASSERT_EQ(back.Attempts[0].Spans.size(), 2u) << "equal steps in a row are one span";
    EXPECT_EQ(back.Attempts[0].Spans[0].Count, 3u);
    const engine::DrivingCommand& c = back.Attempts[0].Spans[1].Step.Command;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.Throttle), std::bit_cast<std::uint32_t>(-1.0f / 3));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.Brake), std::bit_cast<std::uint32_t>(1e-40f));
    // Negative zero equals zero in an ordinary comparison, so only its sign bit shows that it
    // survived.
    EXPECT_TRUE(std::signbit(c.Steer));
    EXPECT_TRUE(back.Attempts[1].Spans[0].Step.Hitch);
    EXPECT_EQ(back.Attempts[1].Spans[0].Step.Source, engine::SteeringSource::Wheel);
    ASSERT_TRUE(back.TruckEnd);
    EXPECT_TRUE(SamePose(*back.TruckEnd, *r.TruckEnd));
    // No trailer pose was set, and reading must keep it absent instead of filling in a zero pose.
    EXPECT_FALSE(back.TrailerEnd);
}

// The smallest useful replay, 13 lines long. Expected messages name its line numbers, so adding or
// removing a line here shifts them. A run of steps gives its count, throttle, brake and steering,
// then the steering source and two flags. The numbers are hexadecimal floats: -1p-1 is -0.5. The
// runs of 100 and 1 steps add up to the closing 101.
std::string ValidText() {
    return "haulage-replay 1\n"
           "scene Playground 1f\n"
           "mode parking\n"
           "level 1\n"
           "truck 0\n"
           "trailer 0\n"
           "cargo 0\n"
           "seed 7\n"
           "attempt\n"
           "100 1p+0 0p+0 -1p-1 arrows 0 0\n"
           "1 0p+0 0p+0 0p+0 wheel 1 1\n"
           "end truck 0p+0 0p+0 0p+0 0p+0 0p+0 0p+0 1p+0\n"
           "steps 101\n";
}

// Changes the first match only. A missing match throws, so a case cannot silently test the
// unaltered text after ValidText changes.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("no " + from);
    return text.replace(at, from.size(), to);
}

// Attempts of one step each, the last one open for the file's own steps.
std::string RepeatedAttempts(int count) {
    std::string text;
    for (int i = 1; i < count; ++i)
        text += "attempt\n1 0p+0 0p+0 0p+0 arrows 0 0\n";
    return text + "attempt\n";
}

TEST(ReplayFileTest, BrokenFilesAreRefusedNamingTheFileAndTheFault) {
    // The unaltered text must parse, or the cases below could fail for a reason other than the one
    // they introduce.
    ASSERT_NO_THROW((void)ParseReplay(ValidText(), "run.replay"));
    const std::string valid = ValidText();
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "run.replay: the file is empty"},
        {"another kind of file", "{ \"objects\": [] }\n", "run.replay: line 1: not a replay file"},
        {"a later format", Replace(valid, "haulage-replay 1", "haulage-replay 2"),
         "run.replay: line 1: format version 2 is not one this build reads"},
        {"cut off between lines", valid.substr(0, valid.find("end truck")),
         "without its closing \"steps\" line: it is cut off"},
        {"cut off inside a line", valid.substr(0, valid.find("arrows") + 3),
         "run.replay: the file is cut off inside its last line, line 10"},
        {"a header line missing", Replace(valid, "truck 0\n", ""),
         "run.replay: line 5: expected \"truck N\""},
        {"a step count that does not add up", Replace(valid, "steps 101", "steps 100"),
         "run.replay: line 13: the file holds 101 steps, its last line says 100"},
        {"a damaged number", Replace(valid, "-1p-1", "-1x-1"),
         "run.replay: line 10: the steering is not a finite"},
        {"a control out of range", Replace(valid, "100 1p+0", "100 1p+1"),
         "line 10: a control is out of its range"},
        {"an unknown steering source", Replace(valid, "wheel", "pedal"),
         "line 11: the steering source is arrows or wheel"},
        {"steps before an attempt", Replace(valid, "attempt\n", ""),
         "line 9: expected \"attempt\" before the first steps"},
        {"an empty run", Replace(valid, "100 1p+0", "0 1p+0"), "line 10: a run of steps counts at least 1"},
        {"a bad mode", Replace(valid, "mode parking", "mode beach"),
         "line 3: the mode is offroad or parking"},
        {"something after the end", valid + "attempt\n",
         "line 14: nothing may follow the closing \"steps\" line"},
        {"a run that would replay for ever", Replace(valid, "100 1p+0", "18446744073709551615 1p+0"),
         "line 10: the steps come to more than 180000 (an hour of play)"},
        {"runs whose sum wraps to the closing count",
         Replace(Replace(valid, "100 1p+0", "18446744073709551615 1p+0"), "1 0p+0 0p+0 0p+0 wheel",
                 "2 0p+0 0p+0 0p+0 wheel"),
         "line 10: the steps come to more than 180000"},
        {"steps just past the cap",
         Replace(Replace(valid, "100 1p+0", "179999 1p+0"), "1 0p+0 0p+0 0p+0 wheel",
                 "2 0p+0 0p+0 0p+0 wheel"),
         "line 11: the steps come to more than 180000"},
        {"more attempts than a replay holds", Replace(valid, "attempt\n", RepeatedAttempts(101)),
         "line 209: more than 100 attempts, more than a replay may hold"},
        {"control bytes in a damaged line", Replace(valid, "mode parking", "mode \x1b]0;owned\x07\x1b[2J"),
         "line 3: the mode is offroad or parking, not \"\\x1b]0;owned\\x07\\x1b[2J\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)ParseReplay(c.text, "run.replay");
            // Reached only when parsing did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ReplayFileError& e) {
            // Looks for a part of the message, so a case may leave out the file name or the end of
            // the sentence.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ReplayFileTest, AFileAtTheLimitsIsRead) {
    // 99 attempts of one step, then 179,900 and 1 in the last: 180,000 in all.
    std::string text = Replace(ValidText(), "100 1p+0", "179900 1p+0");
    // The added text ends in an open attempt, so the two runs already in the file become the
    // hundredth attempt's.
    text = Replace(text, "attempt\n", RepeatedAttempts(100));
    text = Replace(text, "steps 101", "steps 180000");
    const ReplayFile read = ParseReplay(text, "full.replay");
    EXPECT_EQ(read.Attempts.size(), ReplayFile::kMaxAttempts);
    EXPECT_EQ(read.StepCount(), ReplayFile::kMaxSteps);
}

TEST(ReplayFileTest, AReplayOfAnotherSceneBuildOrLevelIsRefusedBeforeAnythingRuns) {
    testing_support::SceneDir dir;
    // All three texts carry the build 1f, which is not the game's. The last two must still be
    // refused for their scene or level, the more telling reason.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"another build of the scene", ValidText(), "recorded in another build of the scene Playground"},
        {"another scene", Replace(ValidText(), "scene Playground", "scene Garage"),
         "recorded in the scene Garage"},
        {"a level the game does not have", Replace(ValidText(), "level 1", "level 17"),
         "there is no level 17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.Write("foreign.replay", c.text);
        try {
            // Constructing the object is enough to be refused; no frame is run. The first option
            // is the file to record to, left empty, and the second the file to replay.
            RecordOrReplay replay({"", file});
            ADD_FAILURE() << "accepted";
        } catch (const ReplayFileError& e) {
            EXPECT_NE(std::string(e.what()).find(file + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// An empty answer means the options go together. Recording and replaying at once is refused, and
// so is choosing a level for a replay.
TEST(ReplayOptionsTest, RecordAndReplayRefuseWhatTheyCannotHonour) {
    EXPECT_EQ(ReplayOptionMistake({"a", ""}, true, false), "");
    EXPECT_EQ(ReplayOptionMistake({"", ""}, true, true), "");
    EXPECT_NE(ReplayOptionMistake({"a", "b"}, false, false), "");
    EXPECT_NE(ReplayOptionMistake({"", "b"}, true, false), "") << "the level comes from the file";
    EXPECT_NE(ReplayOptionMistake({"a", ""}, false, true), "");
}

}  // namespace
