/*
 * Plays clips on SDL_mixer channels for the audio sources of a world. Construction opens the
 * device, loads the clips and only then joins the world and becomes the current output;
 * destruction undoes this in reverse. A voice pairs a channel with a serial, checked before a
 * change, so a stale voice cannot touch a later sound. The game sets volumes and rates while the
 * audio thread runs the loop effect, and during play the two share only the atomic rate.
 */
#include "engine/audio/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/audio/alsa_messages.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/regular_file.h"
#include "engine/base/resources.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
// Sample frames per device buffer: about 23 ms at 44.1 kHz, short enough for a click to feel at once.
constexpr int kBufferFrames = 1024;
constexpr size_t kSilentFrames = 4096;
// Far above our longest clip (the garage theme, a third of a megabyte).
constexpr std::size_t kMaxClipBytes = std::size_t{32} << 20;

// A clip name of a scene file stays inside assets/: no absolute path, no way up.
bool InsideAssets(const std::string& clip) {
    // Whole path parts are compared: "sounds/../a.wav" is refused although it would stay inside,
    // while "sounds/..a.wav" passes.
    const std::filesystem::path p(clip);
    if (p.empty() || p.is_absolute()) return false;
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

std::span<const std::int16_t> Frames(const Mix_Chunk& chunk) {
    return {reinterpret_cast<const std::int16_t*>(chunk.abuf), chunk.alen / sizeof(std::int16_t)};
}

}  // namespace

MixerOutput::MixerOutput(World& world) : world_(world), silentFrames_(kSilentFrames * kStereo, 0) {
    // Found before the device opens: a missing game folder throws with nothing to close.
    const std::filesystem::path folder = Resources::Resolve("assets/sounds");
    RouteAlsaMessagesToLog();
    // A cut clip is refused and named, as a broken one is, instead of playing what is left of it.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("SDL cannot start its audio: ") + SDL_GetError());
    // No change of format allowed: SDL converts to the device, and every chunk and effect buffer is
    // 16-bit stereo at kFrequency.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kStereo, kBufferFrames, nullptr, 0) != 0) {
        // The text is copied first, as closing the subsystem may replace SDL's error. A
        // constructor that throws gets no destructor call, so the close is done here.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no sound device can be opened: " + reason);
    }
    Mix_QuerySpec(&frequency_, nullptr, nullptr);
    Mix_AllocateChannels(kChannels);
    // The chunk only points into silentFrames_, so that vector must keep its size and outlive the
    // chunk. 4096 frames of two samples make 8192 samples, or 16384 bytes.
    silence_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silentFrames_.data()),
                                 static_cast<Uint32>(silentFrames_.size() * sizeof(std::int16_t)));
    // With an error code given, a folder that cannot be opened yields no entries instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".wav") Load("sounds/" + entry.path().filename().string());
    world_.AddSystem(this);
    AudioOutput::Install(this);
}

MixerOutput::~MixerOutput() {
    AudioOutput::Install(nullptr);
    world_.RemoveSystem(this);
    // Every channel is halted before the chunks it may be reading are freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : clips_)
        Mix_FreeChunk(chunk);
    Mix_FreeChunk(silence_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerOutput::Load(const std::string& clip) {
    if (const auto known = byName_.find(clip); known != byName_.end()) return known->second;
    Mix_Chunk* chunk = nullptr;
    std::string reason = "not a file under assets/";
    if (InsideAssets(clip)) {
        const FileRead file =
            ReadRegularFile(Resources::Resolve("assets/" + clip), kMaxClipBytes, "a sound file");
        // The final 1 makes SDL_mixer close the reader. The decoded samples belong to the chunk,
        // so the file's bytes may go at the end of this block.
        chunk = file.Ok() ? Mix_LoadWAV_RW(
                                SDL_RWFromConstMem(file.Bytes.data(), static_cast<int>(file.Bytes.size())), 1)
                          : nullptr;
        if (!chunk) reason = file.Ok() ? Mix_GetError() : file.Error;
    }
    // One stereo frame is 2 samples of 2 bytes, so a chunk under 4 bytes counts as a failed load.
    if (chunk && chunk->alen < kStereo * sizeof(std::int16_t)) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
        reason = "it holds no sound";
    }
    if (!chunk) {
        Log::Warning("audio: the clip " + clip + " cannot be played (" + reason +
                     "); its sources stay silent");
        return byName_[clip] = -1;
    }
    clips_.push_back(chunk);
    return byName_[clip] = static_cast<int>(clips_.size() - 1);
}

Voice MixerOutput::Play(int clip, const VoiceSettings& settings) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return {};
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel))
        ++channel;
    // Every channel busy: this play is not heard, as on a device with no more voices.
    if (channel == kChannels) return {};
    Channel& c = channels_[channel];
    c.Volume = settings.Volume;
    c.Music = settings.Music;
    // Set before the sound starts, so its first buffer does not use the loudness of the channel's
    // previous voice.
    ApplyVolume(channel);
    if (settings.Loop) {
        // The order matters: SDL_mixer drops a channel's effects when its sound ends or is halted,
        // so on this free channel the audio thread no longer reads the old loop. Reader and Rate
        // can then be refilled, and registering the effect last hands them over.
        if (Mix_PlayChannel(channel, silence_, -1) < 0) return {};
        c.Loop->Reader = PitchedLoop{Frames(*clips_[clip]), 0};
        c.Loop->Rate = settings.Pitch;
        Mix_RegisterEffect(channel, &MixerOutput::RenderLoop, nullptr, c.Loop.get());
    } else if (Mix_PlayChannel(channel, clips_[clip], 0) < 0) {
        return {};
    }
    return {channel, ++c.Serial};
}

void MixerOutput::RenderLoop(int /*channel*/, void* stream, int bytes, void* voice) {
    auto& loop = *static_cast<LoopVoice*>(voice);
    loop.Reader.Render(
        loop.Rate.load(std::memory_order_relaxed),
        {static_cast<std::int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(std::int16_t)});
}

bool MixerOutput::Owns(Voice voice) const {
    // If channel 3 has moved from serial 7 to 8, the voice {3, 7} fails here although the channel
    // is busy.
    return voice.Channel >= 0 && voice.Channel < kChannels &&
           channels_[voice.Channel].Serial == voice.Serial && Mix_Playing(voice.Channel);
}

void MixerOutput::Adjust(Voice voice, float volume, float pitch) {
    if (!Owns(voice)) return;
    channels_[voice.Channel].Volume = volume;
    channels_[voice.Channel].Loop->Rate.store(pitch, std::memory_order_relaxed);
    ApplyVolume(voice.Channel);
}

void MixerOutput::Stop(Voice voice) {
    if (Owns(voice)) Mix_HaltChannel(voice.Channel);
}

bool MixerOutput::IsPlaying(Voice voice) const {
    return Owns(voice);
}

void MixerOutput::ApplyVolume(int channel) {
    const Channel& c = channels_[channel];
    const float player =
        std::clamp(c.Music ? AudioListener::MusicVolume : AudioListener::EffectsVolume, 0.0f, 1.0f);
    const float volume = AudioListener::Pause ? 0.0f : std::clamp(c.Volume, 0.0f, 1.0f) * player;
    // SDL_mixer counts loudness from 0 to 128: a voice at 0.5 under a player volume of 0.5 gives
    // 0.25, so 32. A pause sends 0 but keeps the stored volume, from which the loudness is worked
    // out again afterwards.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void MixerOutput::OnRender() {
    const Mix now{AudioListener::Pause, AudioListener::MusicVolume, AudioListener::EffectsVolume};
    if (now == applied_) return;
    applied_ = now;
    for (int channel = 0; channel < kChannels; ++channel)
        ApplyVolume(channel);
}

std::unique_ptr<MixerOutput> MixerOutput::OpenOrSilence(World& world) {
    try {
        return std::make_unique<MixerOutput>(world);
    } catch (const std::runtime_error& e) {
        Log::Warning(std::string("audio: ") + e.what() + "; the game runs silent");
        return nullptr;
    }
}

void MixerOutput::OnSwitchedOff(Component& component) {
    if (auto* source = dynamic_cast<AudioSource*>(&component)) source->SwitchedOff();
}

}  // namespace engine
