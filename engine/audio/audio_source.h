#pragma once

#include <string>

#include "engine/audio/audio_output.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// A sound of the scene, heard through the current audio output (none headless). Plays are counted
// either way, so tests see what would be heard. A source plays one voice at a time: Play starts
// its clip again from the start. A looped voice ends with its source (destroyed or switched off);
// a single play runs to its end, so a button's click outlives the page it closed.
class AudioSource : public Component {
public:
    std::string Clip;
    float Volume = 1;
    // Speed and so pitch of the voice: 2 is an octave up. Only looped voices follow it.
    float Pitch = 1;
    bool Loop = false;
    bool PlayOnAwake = false;
    // The player's music volume sets its loudness, not the effects volume.
    bool Music = false;

    void Play();
    void Stop();
    // Take effect at once on a voice that plays.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] int PlayCount() const { return plays_; }

    void Awake() override;
    void OnDestroy() override;
    // A looped voice stops with it.
    void SwitchedOff();
    static void Describe(TypeInfo<AudioSource>& t);

private:
    // The clip as the output knows it, looked up at the first active moment (a scene load) and
    // again only if the clip is changed.
    int OutputClip();

    int plays_ = 0;
    bool playing_ = false;
    std::string lookedUpClip_;
    int clip_ = -1;
    Voice voice_;
};

// The global audio pause: while on, no source is heard anywhere in the app. Beside it the player's
// two volumes (0 to 1), by which every voice's own volume is scaled: music's and the effects'.
struct AudioListener {
    static inline bool Pause = false;
    static inline float MusicVolume = 1;
    static inline float EffectsVolume = 1;
};

}  // namespace engine
