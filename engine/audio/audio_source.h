#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// A sound of the scene. Headless nothing is heard; plays are counted so tests can see them.
class AudioSource : public Component {
public:
    std::string Clip;
    float Volume = 1;
    bool Loop = false;
    bool PlayOnAwake = false;

    void Play();
    void Stop() { playing_ = false; }
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] int PlayCount() const { return plays_; }

    void Awake() override;
    static void Describe(TypeInfo<AudioSource>& t);

private:
    int plays_ = 0;
    bool playing_ = false;
};

// The global audio pause: while on, no source is heard anywhere in the app.
struct AudioListener {
    static inline bool Pause = false;
};

}  // namespace engine
