#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace engine {

// A material of the scene: a named look (sky, surface) with a texture and its offset and scale.
class Material : public Component {
public:
    std::string MainTexture;
    Color Tint{1, 1, 1, 1};
    Vec3 TextureOffset;
    Vec3 TextureScale{1, 1, 1};

    [[nodiscard]] const std::string& Name() const { return Owner().Name; }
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
