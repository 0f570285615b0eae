#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/gl_shader.h"
#include "engine/render/mesh_library.h"

namespace engine {

class Renderer;
class World;

// Draws the running scene through the main camera: every active renderer's unit mesh under its
// object's transform, in its material's tint, lit by one directional light and the ambient colour,
// over a clear colour that stands for the sky, with linear fog when the render settings turn it on.
// A material's emission is added unlit, the more the dimmer the sun, so lamps stand out at night.
// Needs a current GL context for its whole life.
class SceneRenderer {
public:
    // Fog begins this far from the camera and hides everything from its end on, in metres.
    static constexpr float FogStart = 30;
    static constexpr float FogEnd = 220;

    // Model files are read from this folder (see MeshLibrary).
    explicit SceneRenderer(const std::filesystem::path& modelFolder = {});

    // The colour the sky is drawn in while the sky material shows this texture. A sky material
    // without one takes its own tint over the default sky.
    void SetSkyColour(const std::string& texture, Color colour) { skyColours_[texture] = colour; }
    [[nodiscard]] Color SkyColour() const;

    // Clears the frame to the sky and draws the scene into a viewport of this size in pixels.
    void Draw(World& world, int width, int height);

private:
    struct Uniforms {
        GLint ViewProjection, Model, Normal, Tint, Emission, LightDirection, LightColour, Ambient, Camera,
            FogColour, Fog;
    };

    // The camera's view volume, for passing over what it cannot see.
    struct Frustum {
        Vec3 Eye, Right, Up, Forward;
        float TanX = 1, TanY = 1, CosX = 1, CosY = 1;
        [[nodiscard]] bool Sees(Vec3 centre, float radius) const;
    };

    void DrawPass(bool transparent);

    MeshLibrary meshes_;
    GlShader shader_;
    Uniforms u_{};
    Frustum frustum_;
    float glow_ = 1;
    std::map<std::string, Color, std::less<>> skyColours_;
    // This frame's renderers, gathered once and drawn in two passes (opaque, then see-through).
    std::vector<const Renderer*> visible_;
};

}  // namespace engine
