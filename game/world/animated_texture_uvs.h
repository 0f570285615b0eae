#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_settings.h"

namespace game {

// Plays a sprite-sheet animation (water, a flag, a sign) on its object's material by moving the
// window of the main texture from frame to frame. Frames run left to right along a row, and rows
// from the top of the texture down. The frame comes from the game time since the scene was
// loaded, so a reload starts the animation at its first frame again.
class AnimatedTextureUVs : public engine::Component {
public:
    std::int32_t _uvTieX = 1;  // columns of the sheet
    std::int32_t _uvTieY = 1;  // rows of the sheet
    std::int32_t _fps = 10;    // frames per second of game time; below 0 the sheet plays backwards
    // One frame's size in texture coordinates, set on the first frame; z is the material's unused
    // axis and stays 1.
    engine::Vec3 _size{1, 1, 1};
    engine::Ref<engine::Renderer> _myRenderer;
    std::int32_t _lastIndex = -1;  // the frame on show; -1 before the first

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<AnimatedTextureUVs>& t);
};

}  // namespace game
