#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace game {

class LevelInPlay;

// A cargo: the level fails when it touches the ground while the level is in play.
class CargoHandler : public engine::Component {
public:
    // Filled in by the scene.
    engine::Ref<LevelInPlay> PlayHndler;
    // Optional: the thud of the cargo landing on the ground, heard when the drop fails the level.
    engine::Ref<engine::AudioSource> DropSound;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::TypeInfo<CargoHandler>& t);
};

// A body whose touch of the ground is a fall (a truck's cab roof): the level fails, in play or not,
// unless failure handling has already begun.
class OnFall : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::TypeInfo<OnFall>& t);

private:
    engine::Ref<LevelInPlay> PlayHndler;
};

// Notes in the log when a loose part hits an object marked as a part.
class levelovr : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::TypeInfo<levelovr>& t);
};

}  // namespace game
