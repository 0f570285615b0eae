#include "engine/audio/audio_source.h"

namespace engine {

void AudioSource::Play() {
    ++plays_;
    playing_ = true;
}

void AudioSource::Awake() {
    if (PlayOnAwake) Play();
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

namespace {
const bool registered = RegisterComponent<AudioSource>("AudioSource");
}

}  // namespace engine
