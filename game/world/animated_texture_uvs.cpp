#include "game/world/animated_texture_uvs.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/time/clock.h"

namespace game {

// Without a renderer, or with a sheet of no columns or rows (there is no frame to show, and the
// frame index would divide by zero), the component switches itself off for good.
void AnimatedTextureUVs::Start() {
    _myRenderer = GetComponent<engine::Renderer>();
    if (_uvTieX < 1 || _uvTieY < 1) {
        engine::Log::Write("No sprite sheet of " + std::to_string(_uvTieX) + " x " + std::to_string(_uvTieY) +
                           " frames on " + Owner().Path());
        SetEnabled(false);
        return;
    }
    _size = {1.0f / static_cast<float>(_uvTieX), 1.0f / static_cast<float>(_uvTieY), 1};
    if (!_myRenderer) SetEnabled(false);
}

void AnimatedTextureUVs::Update() {
    const std::int64_t frames = std::int64_t{_uvTieX} * _uvTieY;
    // Truncated towards zero, then taken into 0 .. frames - 1 from either side of zero, so that a
    // negative rate runs the frames backwards rather than off the sheet.
    const auto step = static_cast<std::int64_t>(engine::Time::TimeSinceLevelLoad() * _fps);
    std::int64_t index = step % frames;
    if (index < 0) index += frames;
    // The material changes only when the frame does.
    if (index == _lastIndex) return;
    // A renderer without a material yet gets the frame once it has one.
    engine::Material* material = _myRenderer ? _myRenderer->SharedMaterial.Get() : nullptr;
    if (!material) return;
    const auto column = static_cast<float>(index % _uvTieX);
    const auto row = static_cast<float>(index / _uvTieX);
    const engine::Vec3 offset{column * _size.x, 1 - _size.y - row * _size.y, 0};
    material->SetTextureOffset(engine::Material::MainTextureProperty, offset);
    material->SetTextureScale(engine::Material::MainTextureProperty, _size);
    _lastIndex = static_cast<std::int32_t>(index);
}

void AnimatedTextureUVs::Describe(engine::TypeInfo<AnimatedTextureUVs>& t) {
    t.Field("_uvTieX", &AnimatedTextureUVs::_uvTieX)
        .Field("_uvTieY", &AnimatedTextureUVs::_uvTieY)
        .Field("_fps", &AnimatedTextureUVs::_fps)
        .Field("_size", &AnimatedTextureUVs::_size)
        .Field("_myRenderer", &AnimatedTextureUVs::_myRenderer)
        .Field("_lastIndex", &AnimatedTextureUVs::_lastIndex);
}

namespace {
const bool registered = engine::RegisterComponent<AnimatedTextureUVs>("AnimatedTextureUVs");
}

}  // namespace game
