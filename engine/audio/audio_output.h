#pragma once

#include <string>

namespace engine {

// One sound started on an output: which of its channels, and which play on that channel (a
// channel is used again once its sound has ended). The default voice is none.
struct Voice {
    int Channel = -1;
    unsigned Serial = 0;
};

// How a voice plays: its loudness (0 to 1), its speed and so its pitch (1 as recorded), whether it
// starts again at its end until stopped, and which of the player's two volumes it follows.
struct VoiceSettings {
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    // Music follows the music volume, everything else the effects volume.
    bool Music = false;
};

// Where the audio sources' sounds go. Headless runs keep the silent output, which hears nothing
// and loads nothing; a window run installs the sound device's mixer. Clips are named as the scene
// files name them, relative to the game's assets/ folder.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    [[nodiscard]] static AudioOutput& Current();
    // Null puts the silent output back.
    static void Install(AudioOutput* output);

    // A handle to the clip for Play, or -1 when it cannot be played (the output has said why, once
    // per clip). Loading reads the file: the output does it at start or at a scene's load.
    virtual int Load(const std::string& clip) = 0;
    virtual Voice Play(int clip, const VoiceSettings& settings) = 0;
    // Changes a voice while it plays; a voice that has ended is left alone.
    virtual void Adjust(Voice voice, float volume, float pitch) = 0;
    virtual void Stop(Voice voice) = 0;
    [[nodiscard]] virtual bool IsPlaying(Voice voice) const = 0;
};

}  // namespace engine
