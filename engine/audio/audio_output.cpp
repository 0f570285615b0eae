/*
 * Keeps the current audio output as a plain pointer that starts at a silent object, so Current has
 * no null case to handle. Install takes no ownership: an output must be uninstalled before it is
 * destroyed, as MixerOutput does in its destructor.
 */
#include "engine/audio/audio_output.h"

namespace engine {
namespace {

class SilentOutput final : public AudioOutput {
public:
    int Load(const std::string& /*clip*/) override { return -1; }
    Voice Play(int /*clip*/, const VoiceSettings& /*settings*/) override { return {}; }
    void Adjust(Voice /*voice*/, float /*volume*/, float /*pitch*/) override {}
    void Stop(Voice /*voice*/) override {}
    [[nodiscard]] bool IsPlaying(Voice /*voice*/) const override { return false; }
};

SilentOutput silent;
AudioOutput* current = &silent;

}  // namespace

AudioOutput& AudioOutput::Current() {
    return *current;
}

void AudioOutput::Install(AudioOutput* output) {
    current = output ? output : &silent;
}

}  // namespace engine
