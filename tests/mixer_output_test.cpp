// The sound device's mixer on SDL's dummy driver, which plays to no speaker (CI has no sound card)
// but takes the mix in real time as a device does.

#include "engine/audio/mixer_output.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/scene_test_files.h"

namespace {

using engine::AudioListener;
using engine::AudioOutput;
using engine::AudioSource;
using engine::MixerOutput;
using engine::Voice;

// True once `done` holds, false if it still does not after two seconds.
template <class F>
bool Within2s(F done) {
    // The steady clock is not moved by changes to the system time. The condition is tested before
    // the deadline, so one that already holds returns at once without a sleep.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class MixerOutputTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        AudioListener::Pause = false;
        world.LoadSceneNow(scenes.Write("empty.json", R"({"objects": []})"));
    }
    void TearDown() override {
        AudioListener::Pause = false;
        AudioListener::MusicVolume = 1;
        AudioListener::EffectsVolume = 1;
        engine::Log::SetEcho(true);
    }

    testing_support::SceneDir scenes;
    engine::World world;
};

TEST_F(MixerOutputTest, OpensOnTheDummyDriverAndPlaysAClipToItsEnd) {
    MixerOutput mixer(world);
    // Building the mixer is enough to make it the current output.
    EXPECT_EQ(&AudioOutput::Current(), &mixer);
    EXPECT_GT(mixer.Frequency(), 0);
    const int click = mixer.Load("sounds/click.wav");
    ASSERT_GE(click, 0);
    EXPECT_EQ(mixer.Load("sounds/click.wav"), click);  // loaded at the start, once
    const Voice voice = mixer.Play(click, {});
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The click lasts 60 ms: the device has mixed it to its end well within the wait.
    EXPECT_TRUE(Within2s([&] { return !mixer.IsPlaying(voice); }));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
}

TEST_F(MixerOutputTest, ALoopPlaysOnUntilStoppedAndTakesNewSettings) {
    MixerOutput mixer(world);
    const int engineLoop = mixer.Load("sounds/engine_loop.wav");
    ASSERT_GE(engineLoop, 0);
    const Voice voice = mixer.Play(engineLoop, {0.5f, 1.5f, true});
    ASSERT_TRUE(mixer.IsPlaying(voice));
    // Mix_Volume with -1 reads a channel's volume without changing it. The first setting, 0.5, is
    // the share of full volume, and the last one asks for a loop.
    EXPECT_EQ(Mix_Volume(voice.Channel, -1), MIX_MAX_VOLUME / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // longer than the clip
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Adjust(voice, 1, 2);
    EXPECT_EQ(Mix_Volume(voice.Channel, -1), MIX_MAX_VOLUME);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// A voice must tell more than its channel, since SDL channels are used again once a sound has
// ended.
TEST_F(MixerOutputTest, AVoiceThatEndedIsNotTheNextOneOnItsChannel) {
    MixerOutput mixer(world);
    const int click = mixer.Load("sounds/click.wav");
    const Voice first = mixer.Play(click, {});
    ASSERT_TRUE(Within2s([&] { return !mixer.IsPlaying(first); }));
    const Voice second = mixer.Play(mixer.Load("sounds/horn.wav"), {});
    // Without a shared channel the checks below would prove nothing, as the old voice could not
    // reach the new sound anyway.
    ASSERT_EQ(second.Channel, first.Channel);
    mixer.Stop(first);
    // Had the stale voice been taken for the new one, this would have turned the horn down to 0.
    mixer.Adjust(first, 0, 1);
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_EQ(Mix_Volume(second.Channel, -1), MIX_MAX_VOLUME);
}

TEST_F(MixerOutputTest, TheGlobalPauseSilencesEveryChannelAtTheFrameAndLiftsAgain) {
    MixerOutput mixer(world);
    const Voice voice = mixer.Play(mixer.Load("sounds/wind.wav"), {0.8f, 1, true});
    AudioListener::Pause = true;
    // The flag by itself does not touch a playing channel: the mixer takes it up during a frame,
    // both here and when the pause is lifted.
    world.Frame(1.0 / 60);
    EXPECT_EQ(Mix_Volume(voice.Channel, -1), 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));  // it runs on, unheard
    // A sound started during the pause is silent from its first sample.
    const Voice click = mixer.Play(mixer.Load("sounds/click.wav"), {});
    EXPECT_EQ(Mix_Volume(click.Channel, -1), 0);
    AudioListener::Pause = false;
    world.Frame(1.0 / 60);
    // 0.8 of SDL's full 128 is 102.4, and volumes are whole numbers. The voice's own volume was
    // kept through the pause, not replaced by 0.
    EXPECT_EQ(Mix_Volume(voice.Channel, -1), 102);  // 0.8 of full
}

// The player's two volumes scale music and effects apart, from the next frame on and for a voice
// started later alike; the Sound switch's pause still silences both.
TEST_F(MixerOutputTest, MusicAndEffectsFollowTheirOwnVolumeAndThePauseSilencesBoth) {
    MixerOutput mixer(world);
    const Voice music = mixer.Play(mixer.Load("sounds/garage_theme.wav"), {1, 1, true, true});
    const Voice wind = mixer.Play(mixer.Load("sounds/wind.wav"), {0.8f, 1, true});
    AudioListener::MusicVolume = 0.5f;
    AudioListener::EffectsVolume = 0.25f;
    world.Frame(1.0 / 60);
    EXPECT_EQ(Mix_Volume(music.Channel, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(wind.Channel, -1), 26);  // 0.8 x 0.25 of full
    const Voice click = mixer.Play(mixer.Load("sounds/click.wav"), {});
    EXPECT_EQ(Mix_Volume(click.Channel, -1), MIX_MAX_VOLUME / 4);
    AudioListener::Pause = true;
    world.Frame(1.0 / 60);
    EXPECT_EQ(Mix_Volume(music.Channel, -1), 0);
    EXPECT_EQ(Mix_Volume(wind.Channel, -1), 0);
    AudioListener::MusicVolume = 1;
    AudioListener::EffectsVolume = 1;
}

TEST_F(MixerOutputTest, AMissingClipSaysSoOnceAndItsSourceIsSilent) {
    MixerOutput mixer(world);
    EXPECT_EQ(mixer.Load("sounds/no_such.wav"), -1);
    EXPECT_EQ(mixer.Load("sounds/no_such.wav"), -1);
    // Two failed loads leave one line, so a missing clip that is asked for again and again cannot
    // flood the log.
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    // rfind with position 0 tests whether the line starts with this text; the reason after the
    // bracket is left open.
    EXPECT_EQ(engine::Log::Lines().front().rfind("audio: the clip sounds/no_such.wav cannot be played (", 0),
              0u)
        << engine::Log::Lines().front();
    EXPECT_EQ(mixer.Load("../scenes/build.json"), -1);  // nothing outside the assets is read
    EXPECT_EQ(engine::Log::Count("audio: the clip ../scenes/build.json cannot be played (not a file under "
                                 "assets/); its sources stay silent"),
              1);

    engine::GameObject* object = world.CreateObject("Missing", nullptr);
    auto* source = object->AddComponent<AudioSource>();
    source->Clip = "sounds/no_such.wav";
    source->Play();
    EXPECT_EQ(source->PlayCount(), 1);  // counted all the same, as what would have played
    // One line for each of the two bad paths above: playing the source adds none, as its clip has
    // already been reported.
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
}

TEST_F(MixerOutputTest, ABrokenOrCutClipFileIsNamedAndTheOthersStillPlay) {
    const std::filesystem::path game = engine::Resources::Root();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "haulage-broken-sounds";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "assets" / "sounds");
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": []})";
    std::ofstream(root / "assets" / "sounds" / "broken.wav") << "RIFF this is not a sound";
    std::filesystem::copy_file(game / "assets" / "sounds" / "click.wav",
                               root / "assets" / "sounds" / "click.wav");
    // Cut short of its last samples, as a copy that stopped half-way leaves it.
    std::filesystem::copy_file(game / "assets" / "sounds" / "horn.wav",
                               root / "assets" / "sounds" / "cut.wav");
    std::filesystem::resize_file(root / "assets" / "sounds" / "cut.wav",
                                 std::filesystem::file_size(root / "assets" / "sounds" / "cut.wav") - 1001);
    setenv("HAULAGE_ROOT", root.c_str(), 1);
    {
        MixerOutput mixer(world);
        // Found while loading every clip at the start.
        ASSERT_EQ(engine::Log::Lines().size(), 2u);
        EXPECT_EQ(mixer.Load("sounds/broken.wav"), -1);
        EXPECT_EQ(mixer.Load("sounds/cut.wav"), -1);
        EXPECT_EQ(engine::Log::Lines().size(), 2u);
        for (const char* clip : {"sounds/broken.wav", "sounds/cut.wav"}) {
            const auto& lines = engine::Log::Lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(std::string("the clip ") + clip + " cannot be played") != std::string::npos;
            })) << clip;
        }
        EXPECT_TRUE(mixer.IsPlaying(mixer.Play(mixer.Load("sounds/click.wav"), {})));
    }
    unsetenv("HAULAGE_ROOT");
    std::filesystem::remove_all(root);
}

TEST_F(MixerOutputTest, ASourcesLoopEndsWithItButASinglePlayRunsOn) {
    MixerOutput mixer(world);
    engine::GameObject* object = world.CreateObject("Sounds", nullptr);
    auto* loop = object->AddComponent<AudioSource>();
    loop->Clip = "sounds/yard.wav";
    loop->Loop = true;
    loop->Play();
    auto* horn = object->AddComponent<AudioSource>();
    horn->Clip = "sounds/horn.wav";
    horn->Play();
    // Both voices are busy on channels of their own.
    int busy = 0;
    // Mix_Playing gives 1 or 0 for a single channel, so the sum is the number of busy channels.
    for (int c = 0; c < MixerOutput::kChannels; ++c)
        busy += Mix_Playing(c);
    EXPECT_EQ(busy, 2);
    // Switching the object off must end the loop, which would otherwise sound for ever, but leave
    // the single play alone. The second count has to come while the horn is still sounding, as the
    // dummy driver runs in real time.
    object->SetActive(false);
    busy = 0;
    for (int c = 0; c < MixerOutput::kChannels; ++c)
        busy += Mix_Playing(c);
    EXPECT_EQ(busy, 1);  // the horn (0.9 s) sounds to its end
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(MixerOutputTest, ClosingPutsTheSilentOutputBack) {
    { MixerOutput mixer(world); }
    // The clip exists and the mixer could load it, so -1 shows that another output has taken over.
    EXPECT_EQ(AudioOutput::Current().Load("sounds/click.wav"), -1);
}

}  // namespace
