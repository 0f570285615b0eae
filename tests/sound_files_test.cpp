// The sounds that tools/make_sounds.py writes: each is there, as long as the game expects, and not
// silent; the loops meet at their seam; and every clip the scene files name is one of them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/resources.h"

namespace {

// A row gives one file's expected length and says whether it also gets the seam test; the scene
// check takes its list of valid clips from the same rows.
struct SoundFile {
    const char* name;
    double seconds;
    bool loop;
};

// A clip that a scene names needs a row here. The part of the name before the dot becomes the
// test's name, so it must be unique and hold only letters, digits and underscores.
const SoundFile kSounds[] = {
    {"click.wav", 0.06, false},
    {"notification.wav", 0.5, false},
    {"horn.wav", 0.9, false},
    {"game_over.wav", 1.4, false},
    {"level_complete.wav", 1.32, false},
    {"cargo_drop.wav", 0.5, false},
    {"hitch_click.wav", 0.15, false},
    {"engine_loop.wav", 1.0, true},
    {"tyre_skid.wav", 1.0, true},
    {"wind.wav", 4.0, true},
    {"yard.wav", 4.0, true},
    {"garage_theme.wav", 8.0, true},
};

// Names the sound in test output instead of its bytes.
void PrintTo(const SoundFile& sound, std::ostream* out) {
    *out << sound.name;
}

std::filesystem::path SoundsFolder() {
    return engine::Resources::Root() / "assets" / "sounds";
}

// Empty values mean that the file did not load or is not 16-bit, so callers check for that before
// they use the layout or the samples.
struct Samples {
    SDL_AudioSpec layout{};
    std::vector<float> values;  // -1 to 1
};

// Converts signed 16-bit samples to floats and gives no values for another format, though the
// layout is then still filled in.
Samples Read(const std::filesystem::path& file) {
    Samples s;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &s.layout, &buffer, &bytes)) return s;
    if (s.layout.format == AUDIO_S16LSB) {
        const auto* data = reinterpret_cast<const std::int16_t*>(buffer);
        // The length is in bytes, two to a sample. Dividing by 32768 maps -32768 to exactly -1 and
        // 32767 to just under 1.
        for (Uint32 i = 0; i < bytes / 2; ++i)
            s.values.push_back(static_cast<float>(data[i]) / 32768.0f);
    }
    // SDL allocated the buffer; the samples are copied by now, and a format that was skipped needs
    // its buffer freed too.
    SDL_FreeWAV(buffer);
    return s;
}

// Sums in double because an 8 s clip at 22050 Hz has 176400 squares to add, many of them tiny. An
// empty clip gives 0 instead of a division by zero.
float Rms(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v)
        sum += static_cast<double>(x) * x;
    return v.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

class SoundFiles : public testing::TestWithParam<SoundFile> {};

TEST_P(SoundFiles, IsThereWithItsLengthAndIsHeard) {
    const SoundFile& sound = GetParam();
    const std::filesystem::path file = SoundsFolder() / sound.name;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const Samples s = Read(file);
    ASSERT_FALSE(s.values.empty()) << sound.name << " does not read as 16-bit WAV: " << SDL_GetError();
    EXPECT_EQ(s.layout.channels, 1);
    EXPECT_EQ(s.layout.freq, 22050);
    // Values count as moments in time only because the sound is mono. The click's 0.06 s is 1323
    // samples, and the 1 ms tolerance is about 22 samples.
    const double seconds = static_cast<double>(s.values.size()) / s.layout.freq;
    EXPECT_NEAR(seconds, sound.seconds, 0.001) << sound.name;
    EXPECT_GT(Rms(s.values), 0.03f) << sound.name << " is (nearly) silent";
    float peak = 0;
    for (float x : s.values)
        peak = std::max(peak, std::abs(x));
    // The limit lies just below full scale: a 16-bit sample of 32440 passes and 32441 fails.
    EXPECT_LT(peak, 0.99f) << sound.name << " clips";
}

// A loop whose end jumps away from its start clicks at every turn: the jump must be no larger than
// the sound's own steps from one sample to the next.
class LoopedSoundFiles : public testing::TestWithParam<SoundFile> {};

TEST_P(LoopedSoundFiles, EndLeadsIntoItsStart) {
    const SoundFile& sound = GetParam();
    const Samples s = Read(SoundsFolder() / sound.name);
    // Also stops here when the file could not be read, since front() and back() need a value.
    ASSERT_GT(s.values.size(), 2u);
    float largestStep = 0;
    for (size_t i = 1; i < s.values.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s.values[i] - s.values[i - 1]));
    // With a largest step of 0.02, a start of 0.01 and an end of -0.005 meet (0.015 apart), while
    // an end of -0.02 does not (0.03).
    EXPECT_LE(std::abs(s.values.front() - s.values.back()), largestStep) << sound.name;
}

std::string FileName(const testing::TestParamInfo<SoundFile>& info) {
    const std::string name = info.param.name;
    return name.substr(0, name.find('.'));
}

std::vector<SoundFile> Loops() {
    std::vector<SoundFile> loops;
    for (const SoundFile& sound : kSounds)
        if (sound.loop) loops.push_back(sound);
    return loops;
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundFiles, testing::ValuesIn(kSounds), FileName);
INSTANTIATE_TEST_SUITE_P(Assets, LoopedSoundFiles, testing::ValuesIn(Loops()), FileName);

// Walks the whole tree depth first, going on into an AudioSource's own members as well, so nesting
// does not matter. The set keeps a clip used twice only once.
void CollectClips(const nlohmann::json& node, std::set<std::string>& clips) {
    if (node.is_object()) {
        if (node.value("type", "") == "AudioSource" && node.contains("Clip"))
            clips.insert(node["Clip"].get<std::string>());
        for (const auto& item : node.items())
            CollectClips(item.value(), clips);
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectClips(item, clips);
    }
}

TEST(SceneSounds, EveryClipTheScenesNameIsAMadeSound) {
    std::set<std::string> made;
    for (const SoundFile& sound : kSounds)
        made.insert(std::string("sounds/") + sound.name);
    std::set<std::string> named;
    for (const char* scene : {"scenes/MainMenu.json", "scenes/Playground.json"}) {
        std::ifstream in(engine::Resources::Root() / scene);
        ASSERT_TRUE(in) << scene;
        CollectClips(nlohmann::json::parse(in), named);
    }
    // Without this the loop below would pass with nothing to check if the collector found no
    // clips.
    EXPECT_GE(named.size(), 10u);
    for (const std::string& clip : named)
        EXPECT_TRUE(made.count(clip)) << clip << " is named by a scene but is not one of the game's sounds";
}

}  // namespace
