/*
 * Turns a source's settings into calls on the current audio output and keeps the voice it gets
 * back, so that later stops and adjustments reach the sound this source started. The clip's handle
 * is cached beside the name it was looked up under, and a new name causes a new lookup at the next
 * play.
 */
#include "engine/audio/audio_source.h"

#include "engine/base/run_scope.h"

namespace engine {

int AudioSource::OutputClip() {
    // The remembered name starts empty and the handle at -1, so an unset clip never reaches Load.
    // A failed lookup is cached as well.
    if (lookedUpClip_ != Clip) {
        clip_ = Clip.empty() ? -1 : AudioOutput::Current().Load(Clip);
        lookedUpClip_ = Clip;
    }
    return clip_;
}

void AudioSource::Play() {
    ++plays_;
    playing_ = true;
    AudioOutput& output = AudioOutput::Current();
    // The old voice is stopped before it is forgotten, or a running loop could no longer be
    // reached.
    output.Stop(voice_);
    voice_ = {};
    if (const int clip = OutputClip(); clip >= 0) voice_ = output.Play(clip, {Volume, Pitch, Loop, Music});
}

void AudioSource::Stop() {
    playing_ = false;
    AudioOutput::Current().Stop(voice_);
    voice_ = {};
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    AudioOutput::Current().Adjust(voice_, Volume, Pitch);
}

void AudioSource::SetPitch(float pitch) {
    Pitch = pitch;
    AudioOutput::Current().Adjust(voice_, Volume, Pitch);
}

void AudioSource::Awake() {
    OutputClip();
    if (PlayOnAwake) Play();
}

void AudioSource::SwitchedOff() {
    if (Loop) Stop();
}

void AudioSource::OnDestroy() {
    if (Loop) AudioOutput::Current().Stop(voice_);
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Music", &AudioSource::Music)
        .Field("Pitch", &AudioSource::Pitch)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

namespace {
const bool unpausedEachRun = RunScope::ResetAtStart([] {
    AudioListener::Pause = false;
    AudioListener::MusicVolume = 1;
    AudioListener::EffectsVolume = 1;
});
const bool registered = RegisterComponent<AudioSource>("AudioSource");
}  // namespace

}  // namespace engine
