#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/pitched_loop.h"
#include "engine/core/frame_system.h"

struct Mix_Chunk;

namespace engine {

class World;

// The sound device through SDL2_mixer: 16-bit stereo at 44.1 kHz on a few dozen channels. A single
// play is a chunk on a channel of its own; a looped voice is a silent chunk on a channel whose
// effect writes the clip in its place, read at the voice's pitch, so the pitch can follow the game
// frame by frame. At its frame step it applies the global audio pause (every channel silent, every
// voice running on) and stops the looped voices of sources switched off.
class MixerOutput final : public AudioOutput, public FrameSystem {
public:
    static constexpr int kChannels = 32;

    // Opens the device, loads every clip of assets/sounds, joins the world's frame and becomes the
    // current output. Throws std::runtime_error with SDL's reason when there is no device.
    explicit MixerOutput(World& world);
    // The same, for a game that goes on silent on a machine without a sound device: null (and a
    // warning with SDL's reason) instead of the exception.
    [[nodiscard]] static std::unique_ptr<MixerOutput> OpenOrSilence(World& world);
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;
    ~MixerOutput() override;

    int Load(const std::string& clip) override;
    Voice Play(int clip, const VoiceSettings& settings) override;
    void Adjust(Voice voice, float volume, float pitch) override;
    void Stop(Voice voice) override;
    [[nodiscard]] bool IsPlaying(Voice voice) const override;

    void OnRender() override;
    void OnSwitchedOff(Component& component) override;

    // The device's sample frames per second.
    [[nodiscard]] int Frequency() const noexcept { return frequency_; }

private:
    // The audio thread reads a looped voice's clip and position in the channel's effect; the game
    // changes only its rate while it plays.
    struct LoopVoice {
        PitchedLoop Reader;
        std::atomic<double> Rate{1};
    };
    struct Channel {
        unsigned Serial = 0;
        float Volume = 1;
        bool Music = false;
        std::unique_ptr<LoopVoice> Loop = std::make_unique<LoopVoice>();
    };

    static void RenderLoop(int channel, void* stream, int bytes, void* voice);
    [[nodiscard]] bool Owns(Voice voice) const;
    void ApplyVolume(int channel);

    World& world_;
    int frequency_ = 0;
    std::vector<Mix_Chunk*> clips_;
    std::unordered_map<std::string, int> byName_;
    std::array<Channel, kChannels> channels_;
    std::vector<std::int16_t> silentFrames_;
    Mix_Chunk* silence_ = nullptr;
    // The pause and the player's volumes as the channels were last set by them.
    struct Mix {
        bool Muted = false;
        float Music = 1;
        float Effects = 1;
        bool operator==(const Mix&) const = default;
    };
    Mix applied_;
};

}  // namespace engine
