// libFuzzer target: a replay file as a hostile or damaged one could come, read as --replay reads
// it. A broken file must end in a ReplayFileError that names the file and prints no raw control
// byte; a file that is read must stay within a replay's limits and write back to text that reads
// the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay_file.h"

namespace {

bool AllPrintable(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayFile replay;
    try {
        replay = ParseReplay(text, "fuzz.replay");
    } catch (const ReplayFileError& e) {
        const std::string message = e.what();
        if (message.rfind("fuzz.replay: ", 0) != 0 || !AllPrintable(message)) std::abort();
        return 0;
    }
    if (replay.StepCount() > ReplayFile::kMaxSteps || replay.Attempts.size() > ReplayFile::kMaxAttempts)
        std::abort();
    const std::string written = FormatReplay(replay);
    if (FormatReplay(ParseReplay(written, "fuzz.replay")) != written) std::abort();
    return 0;
}
