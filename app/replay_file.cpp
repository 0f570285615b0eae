/*
 * Turns drive recordings into line-based text and back, and computes a fingerprint of a scene
 * file. FormatReplay writes a fixed header, the attempts as runs of equal steps, the end poses if
 * there are any and a closing step total. ParseReplay reads the same order through one Reader,
 * whose position ReadHeader and ReadBody share, and throws ReplayFileError at the first thing that
 * does not fit. Floats are written in hexadecimal so that they come back bit for bit, which the
 * comparison of poses depends on. A change to the layout has to be made on both the writing and
 * the reading side.
 */
#include "app/replay_file.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/base/file_write.h"
#include "engine/base/printable.h"
#include "engine/base/regular_file.h"

namespace {

// Written by FormatReplay and demanded by ReadHeader. It must stay free of spaces, since lines are
// split into words at them.
constexpr std::string_view kMagic = "haulage-replay";
// As the scene loader's own cap: a scene it would not load is not fingerprinted either.
constexpr std::size_t kMaxSceneBytes = std::size_t{64} << 20;

// Compares bits rather than values: 0 and -0 are equal as floats, but merging them into one run
// would replay a different input from the one recorded.
bool SameStep(const engine::DrivingStep& a, const engine::DrivingStep& b) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.Command.Throttle) == bits(b.Command.Throttle) &&
           bits(a.Command.Brake) == bits(b.Command.Brake) && bits(a.Command.Steer) == bits(b.Command.Steer) &&
           a.Command.Handbrake == b.Command.Handbrake && a.Source == b.Source && a.Hitch == b.Hitch;
}

std::string Hex(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

// The words are views into the line, so the line must outlive them. Only spaces separate: several
// count as one, while a tab or carriage return stays part of its word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        // Spaces at the end of a line leave an empty stretch here, which must not count as a word
        // because callers go by the number of words.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Reads a replay's lines in order; every complaint names the file and the line.
class Reader {
public:
    // The lines are filled in here and not changed afterwards, so views returned by Next and
    // Expect stay valid while the reader moves on.
    Reader(const std::string& text, std::string name) : name_(std::move(name)) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines_.push_back(line);
        // A final line break is part of the last line, not the start of an empty one.
        endsWithBreak_ = !text.empty() && text.back() == '\n';
    }

    // For a line looked at but not yet taken. On the third line line_ is 2 before Advance, so one
    // is added; after Advance it is 3, and FailLast uses it as it is. The wrong one of the two
    // names a neighbouring line.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayFileError(name_ + ": line " + std::to_string(line_ + 1) + ": " + engine::Printable(what));
    }
    [[noreturn]] void Truncated() const {
        throw ReplayFileError(name_ + ": the file ends after line " + std::to_string(lines_.size()) +
                              " without its closing \"steps\" line: it is cut off or not a whole replay");
    }

    bool AtEnd() const { return line_ >= lines_.size(); }
    bool EndsWithBreak() const { return endsWithBreak_; }
    size_t LineCount() const { return lines_.size(); }
    const std::string& Name() const { return name_; }

    // Only looks: the same line comes back until Advance is called. Running out of lines throws,
    // so callers need no end test of their own.
    std::vector<std::string_view> Next() {
        if (AtEnd()) Truncated();
        return Words(lines_[line_]);
    }
    void Advance() { ++line_; }

    // The next line must be `key` and `count` more words; returns those words.
    std::vector<std::string_view> Expect(std::string_view key, size_t count, std::string_view shape) {
        // The count must match exactly, so "level 3 4" fails as surely as "level". The complaint
        // comes before Advance, which is why it goes through Fail.
        std::vector<std::string_view> words = Next();
        if (words.empty() || words[0] != key || words.size() != count + 1)
            Fail("expected \"" + std::string(shape) + "\", found \"" + lines_[line_] + "\"");
        Advance();
        return {words.begin() + 1, words.end()};
    }

    // The whole word has to be used up: "12x", "+5" and a number too large for Int are refused,
    // and so is "-1" when Int is unsigned. Complaints go through FailLast, so the line must
    // already have been taken.
    template <class Int>
    Int Integer(std::string_view word, const char* what, int base = 10) const {
        Int value{};
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
        if (ec != std::errc() || end != word.data() + word.size())
            FailLast(std::string(what) + " is not a whole number: \"" + std::string(word) + "\"");
        return value;
    }

    // Digits are hexadecimal even without an exponent: a handwritten "0.5" means 5/16, or 0.3125,
    // while one half is "0.8" or "1p-1". Infinity and NaN parse but are then refused.
    float Float(std::string_view word, const char* what) const {
        float value = 0;
        const auto [end, ec] =
            std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::hex);
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            FailLast(std::string(what) + " is not a finite hexadecimal number: \"" + std::string(word) +
                     "\"");
        return value;
    }

    bool Flag(std::string_view word, const char* what) const {
        if (word != "0" && word != "1")
            FailLast(std::string(what) + " is 0 or 1, not \"" + std::string(word) + "\"");
        return word == "1";
    }

    // A complaint about the line just taken.
    [[noreturn]] void FailLast(const std::string& what) const {
        throw ReplayFileError(name_ + ": line " + std::to_string(line_) + ": " + engine::Printable(what));
    }

private:
    std::string name_;
    std::vector<std::string> lines_;
    // Index of the next line to take, and so also the number, counted from 1, of the line taken
    // last.
    size_t line_ = 0;
    // Kept from the raw text because getline drops the breaks, after which a complete last line
    // looks the same as one cut short.
    bool endsWithBreak_ = false;
};

// The lines come in one fixed order. The version is checked before the rest, so a file in another
// format is refused for its version and not for some line that looks odd.
void ReadHeader(Reader& r, ReplayFile& replay) {
    const auto magic = r.Next();
    if (magic.size() != 2 || magic[0] != kMagic)
        r.Fail("not a replay file (it does not begin with \"haulage-replay\")");
    r.Advance();
    const int version = r.Integer<int>(magic[1], "the format version");
    if (version != ReplayFile::kVersion)
        r.FailLast("format version " + std::to_string(version) + " is not one this build reads (it reads " +
                   std::to_string(ReplayFile::kVersion) + ")");
    const auto scene = r.Expect("scene", 2, "scene NAME BUILD");
    replay.Scene = std::string(scene[0]);
    // The build is in base 16, as FormatReplay writes it.
    replay.SceneBuild = r.Integer<std::uint64_t>(scene[1], "the scene build", 16);
    const auto mode = r.Expect("mode", 1, "mode offroad|parking");
    if (mode[0] != "offroad" && mode[0] != "parking")
        r.FailLast("the mode is offroad or parking, not \"" + std::string(mode[0]) + "\"");
    replay.Offroad = mode[0] == "offroad";
    // From here to the cargo, anything that is a whole number passes, negative ones too; whether
    // such a level or vehicle exists is for the code that starts the replay to decide.
    replay.Level = r.Integer<int>(r.Expect("level", 1, "level N")[0], "the level");
    replay.Truck = r.Integer<int>(r.Expect("truck", 1, "truck N")[0], "the truck");
    replay.Trailer = r.Integer<int>(r.Expect("trailer", 1, "trailer N")[0], "the trailer");
    replay.Cargo = r.Integer<int>(r.Expect("cargo", 1, "cargo N")[0], "the cargo");
    replay.Seed = r.Integer<std::uint32_t>(r.Expect("seed", 1, "seed N")[0], "the seed");
}

// Expects the seven words of a run, which ReadBody has counted; w[0] is the run's length and is
// read there.
engine::DrivingStep ReadStep(const Reader& r, const std::vector<std::string_view>& w) {
    engine::DrivingStep step;
    step.Command.Throttle = r.Float(w[1], "the throttle");
    step.Command.Brake = r.Float(w[2], "the brake");
    step.Command.Steer = r.Float(w[3], "the steering");
    if (w[4] != "arrows" && w[4] != "wheel")
        r.FailLast("the steering source is arrows or wheel, not \"" + std::string(w[4]) + "\"");
    step.Source = w[4] == "arrows" ? engine::SteeringSource::Arrows : engine::SteeringSource::Wheel;
    step.Command.Handbrake = r.Flag(w[5], "the handbrake");
    step.Hitch = r.Flag(w[6], "the hitch press");
    // Float has already refused NaN, which would slip through here because every one of these
    // comparisons is false for it.
    if (std::abs(step.Command.Throttle) > 1 || step.Command.Brake < 0 || step.Command.Brake > 1 ||
        std::abs(step.Command.Steer) > 1)
        r.FailLast("a control is out of its range (throttle and steering -1 to 1, brake 0 to 1)");
    return step;
}

// Words 0 and 1 are "end" and the body's name, so the seven values start at word 2, in
// FormatPose's order: position x, y, z, then rotation x, y, z, w.
ReplayPose ReadPose(const Reader& r, const std::vector<std::string_view>& w) {
    float v[7];
    for (size_t i = 0; i < 7; ++i)
        v[i] = r.Float(w[i + 2], "a pose value");
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]}};
}

// Tells the kinds of line apart by word count and first word. Only a "steps" line ends the loop
// normally; if the lines run out first, Next throws. An "end" line may stand anywhere before it,
// and a second one for the same body replaces the first.
void ReadBody(Reader& r, ReplayFile& replay) {
    // Kept below the cap as the runs come, so the sum never wraps.
    std::uint64_t steps = 0;
    for (;;) {
        const auto w = r.Next();
        // Taken before it is judged, so every complaint below goes through FailLast.
        r.Advance();
        if (w.size() == 1 && w[0] == "attempt") {
            if (replay.Attempts.size() == ReplayFile::kMaxAttempts)
                r.FailLast("more than " + std::to_string(ReplayFile::kMaxAttempts) +
                           " attempts, more than a replay may hold");
            replay.Attempts.emplace_back();
        } else if (w.size() == 7 && !replay.Attempts.empty() && w[0] != "end") {
            // A run belongs to the latest "attempt" line, which is why one must have come before
            // it.
            const auto count = r.Integer<std::uint64_t>(w[0], "the step count");
            if (count == 0) r.FailLast("a run of steps counts at least 1");
            // Compares with the room left instead of adding first: with 5 steps of room a count of
            // 5 passes and 6 fails, and a count near the top of 64 bits cannot wrap round to a
            // small sum.
            if (count > ReplayFile::kMaxSteps - steps)
                r.FailLast("the steps come to more than " + std::to_string(ReplayFile::kMaxSteps) +
                           " (an hour of play), more than a replay may hold");
            steps += count;
            replay.Attempts.back().Spans.push_back({count, ReadStep(r, w)});
        } else if (w.size() == 9 && w[0] == "end" && (w[1] == "truck" || w[1] == "trailer")) {
            (w[1] == "truck" ? replay.TruckEnd : replay.TrailerEnd) = ReadPose(r, w);
        } else if (w.size() == 2 && w[0] == "steps") {
            // Catches a file that lost or gained whole lines in the middle, where each remaining
            // line still reads well.
            const auto total = r.Integer<std::uint64_t>(w[1], "the step total");
            if (total != steps)
                r.FailLast("the file holds " + std::to_string(steps) + " steps, its last line says " +
                           std::to_string(total) + ": it is damaged");
            return;
        } else {
            r.FailLast(replay.Attempts.empty()
                           ? "expected \"attempt\" before the first steps"
                           : "expected a run of steps (COUNT THROTTLE BRAKE STEER arrows|wheel "
                             "HANDBRAKE HITCH), \"attempt\", \"end\" or \"steps\"");
        }
    }
}

}  // namespace

// Adds up the lengths of the runs, not their number: runs of 300 and 20 make 320 steps.
std::uint64_t ReplayAttempt::StepCount() const {
    std::uint64_t total = 0;
    for (const ReplaySpan& s : Spans)
        total += s.Count;
    return total;
}

// Only the last run can grow, which keeps the steps in order: A, A, B, A is stored as 2 A, 1 B, 1
// A. Held controls therefore cost one entry however long they last.
void ReplayAttempt::Append(const engine::DrivingStep& step) {
    if (!Spans.empty() && SameStep(Spans.back().Step, step)) {
        ++Spans.back().Count;
        return;
    }
    Spans.push_back({1, step});
}

std::uint64_t ReplayFile::StepCount() const {
    std::uint64_t total = 0;
    for (const ReplayAttempt& a : Attempts)
        total += a.StepCount();
    return total;
}

// Seven words with single spaces between them, just what ReadPose needs after "end" and the body's
// name.
std::string FormatPose(const ReplayPose& p) {
    return Hex(p.Position.x) + " " + Hex(p.Position.y) + " " + Hex(p.Position.z) + " " + Hex(p.Rotation.x) +
           " " + Hex(p.Rotation.y) + " " + Hex(p.Rotation.z) + " " + Hex(p.Rotation.w);
}

// Stricter than equality: 0 differs from -0, and a rotation differs from its negated quaternion
// although both turn a body the same way.
bool SamePose(const ReplayPose& a, const ReplayPose& b) {
    const float x[7] = {a.Position.x, a.Position.y, a.Position.z, a.Rotation.x,
                        a.Rotation.y, a.Rotation.z, a.Rotation.w};
    const float y[7] = {b.Position.x, b.Position.y, b.Position.z, b.Rotation.x,
                        b.Rotation.y, b.Rotation.z, b.Rotation.w};
    for (int i = 0; i < 7; ++i)
        if (std::bit_cast<std::uint32_t>(x[i]) != std::bit_cast<std::uint32_t>(y[i])) return false;
    return true;
}

std::string FormatReplay(const ReplayFile& replay) {
    std::ostringstream out;
    // A 64-bit number has at most 16 hexadecimal digits, so to_chars cannot run out of room. It
    // writes no closing zero, hence the view cut at end.
    char build[17];
    const auto [end, ec] = std::to_chars(build, build + sizeof build, replay.SceneBuild, 16);
    (void)ec;
    // The scene's name must be a single word, since ReadHeader expects exactly two words after
    // "scene".
    out << kMagic << ' ' << ReplayFile::kVersion << '\n'
        << "scene " << replay.Scene << ' ' << std::string_view(build, static_cast<size_t>(end - build))
        << '\n'
        << "mode " << (replay.Offroad ? "offroad" : "parking") << '\n'
        << "level " << replay.Level << '\n'
        << "truck " << replay.Truck << '\n'
        << "trailer " << replay.Trailer << '\n'
        << "cargo " << replay.Cargo << '\n'
        << "seed " << replay.Seed << '\n';
    for (const ReplayAttempt& attempt : replay.Attempts) {
        out << "attempt\n";
        for (const ReplaySpan& s : attempt.Spans) {
            const engine::DrivingCommand& c = s.Step.Command;
            // The seven words of a run, in the order ReadBody and ReadStep pick them out by
            // position.
            out << s.Count << ' ' << Hex(c.Throttle) << ' ' << Hex(c.Brake) << ' ' << Hex(c.Steer) << ' '
                << (s.Step.Source == engine::SteeringSource::Arrows ? "arrows" : "wheel") << ' '
                << (c.Handbrake ? 1 : 0) << ' ' << (s.Step.Hitch ? 1 : 0) << '\n';
        }
    }
    // A body without an end pose gets no line, and reading the file back leaves its pose empty
    // again.
    if (replay.TruckEnd) out << "end truck " << FormatPose(*replay.TruckEnd) << '\n';
    if (replay.TrailerEnd) out << "end trailer " << FormatPose(*replay.TrailerEnd) << '\n';
    // Has to come last and be counted from the same runs as written above: the reader stops here
    // and compares the total with its own.
    out << "steps " << replay.StepCount() << '\n';
    return out.str();
}

// The name only serves the messages. An empty text is handled first, because it has no final break
// either and would otherwise be reported as cut off.
ReplayFile ParseReplay(const std::string& text, const std::string& name) {
    Reader r(text, name);
    if (r.AtEnd()) throw ReplayFileError(name + ": the file is empty, not a replay");
    // Every line the recorder writes ends in a break: without one the file stops inside a line.
    if (!r.EndsWithBreak())
        throw ReplayFileError(name + ": the file is cut off inside its last line, line " +
                              std::to_string(r.LineCount()));
    ReplayFile replay;
    ReadHeader(r, replay);
    ReadBody(r, replay);
    // ReadBody returns right after the "steps" line, so even an empty line below it is refused
    // here.
    if (!r.AtEnd()) r.Fail("nothing may follow the closing \"steps\" line");
    return replay;
}

// The size limit is given to the file read itself, so an oversized file is refused before any
// parsing.
ReplayFile ReadReplay(const std::filesystem::path& file) {
    const engine::FileRead read = engine::ReadRegularFile(file, ReplayFile::kMaxFileBytes, "a replay file");
    if (!read.Ok()) throw ReplayFileError(read.Error);
    return ParseReplay(read.Bytes, engine::Printable(file.string()));
}

// WriteWholeFile reports trouble as text, with empty meaning success; this turns it into the same
// exception the reading side throws.
void WriteReplay(const std::filesystem::path& file, const ReplayFile& replay) {
    if (const std::string error = engine::WriteWholeFile(file, FormatReplay(replay)); !error.empty())
        throw ReplayFileError(error);
}

std::uint64_t SceneBuildId(const std::filesystem::path& sceneFile) {
    const engine::FileRead read = engine::ReadRegularFile(sceneFile, kMaxSceneBytes, "a scene file");
    if (!read.Ok()) throw ReplayFileError(read.Error + " (read to fingerprint the scene)");
    // FNV-1a over the bytes: any change to the scene's file makes another build.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : read.Bytes) {
        // Where char is signed, the byte 0xE9 would widen to a number with all its upper bits set,
        // and the same file would get another fingerprint there. The cast keeps it at 0xE9.
        hash ^= static_cast<unsigned char>(byte);
        // Unsigned multiplication wraps modulo 2^64, which the hash counts on. An empty file keeps
        // the starting value.
        hash *= 1099511628211ull;
    }
    return hash;
}
