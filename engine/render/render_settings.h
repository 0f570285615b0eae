#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

// A material of the scene: a named look (sky, surface) with a texture and its offset and scale.
// The window of the texture that is drawn starts at TextureOffset and spans TextureScale, in texture
// coordinates (x and y; z is unused), with y up from the texture's bottom edge. TextureTiling is the
// size in metres of one repeat of that window on a surface; at 0 the window is stretched once over
// each face of a model. Emission is light of its own (lamps), drawn unlit; its alpha is unused.
class Material : public Component {
public:
    // Shaders name the texture property; a material has the one main texture.
    static constexpr std::string_view MainTextureProperty = "_MainTex";

    std::string MainTexture;
    Color Tint{1, 1, 1, 1};
    Color Emission{0, 0, 0, 1};
    Vec3 TextureOffset;
    Vec3 TextureScale{1, 1, 1};
    float TextureTiling = 0;

    [[nodiscard]] const std::string& Name() const { return Owner().Name; }
    // The offset or scale of a texture property by its name; a name the material does not have
    // changes nothing and answers false.
    bool SetTextureOffset(std::string_view property, Vec3 offset);
    bool SetTextureScale(std::string_view property, Vec3 scale);
    static void Describe(TypeInfo<Material>& t);
};

// A light of the scene; only the intensity and colour matter to the game.
class Light : public Component {
public:
    float Intensity = 1;
    Color Tint{1, 1, 1, 1};
    static void Describe(TypeInfo<Light>& t);
};

// Draws its object's mesh with a material; switching it off hides the object but keeps it working.
class Renderer : public Component {
public:
    std::string Mesh;
    Ref<Material> SharedMaterial;
    static void Describe(TypeInfo<Renderer>& t);
};

// The scene-wide render settings: headless they are state that tests read, in a window the
// renderer applies them. Quality levels run from 0 to 5.
struct RenderSettings {
    static inline bool Fog = false;
    static inline Ref<Material> Skybox;
    static inline Color AmbientLight{0.2f, 0.2f, 0.2f, 1};
    static void SetQualityLevel(int level) { QualityLevel = level < 0 ? 0 : (level > 5 ? 5 : level); }
    [[nodiscard]] static int GetQualityLevel() { return QualityLevel; }
    static void Reset();

private:
    static inline int QualityLevel = 0;
};

}  // namespace engine
