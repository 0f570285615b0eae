#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/gl_shader.h"
#include "engine/render/mat4.h"
#include "engine/render/mesh_library.h"
#include "engine/render/shadow_map.h"
#include "engine/render/sky.h"
#include "engine/render/texture_library.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;
class World;

// Draws the running scene through the camera the screen shows: every active renderer's unit mesh
// under its object's transform, in its material's tint and texture, lit by one directional light and
// a hemisphere of ambient light (the sky's above, the ground's bounce below), under a sky drawn
// behind everything (see Sky), with linear fog when the render settings turn it on. A material's
// emission is added unlit, the more the dimmer the sun, so lamps stand out at night. From quality
// level 2 on the light casts shadows (a shadow map), at 4 with softer edges; level 0 reads the
// nearest texel, the cheapest for a software renderer. Back faces are passed over and opaque objects
// are drawn nearest first, the large surfaces around the camera last. Needs a current GL context
// for its whole life.
class SceneRenderer {
public:
    // Fog begins this far from the camera and hides everything from its end on, in metres.
    static constexpr float FogStart = 30;
    static constexpr float FogEnd = 220;
    // The quality levels from which shadows are drawn, and drawn with softer edges.
    static constexpr int ShadowQuality = 2;
    static constexpr int SoftShadowQuality = 4;

    // Whether an object of this size (half its box along each of its axes, in metres) is drawn into
    // the shadow map: a slab thin one way and wide both others (the ground, a road, a pad) is not,
    // as the shadow it casts is hidden under it and it would fill most of the map; a post, a log,
    // a painted line or a box is.
    static constexpr float ThinnestCaster = 0.25f;
    static constexpr float WidestThinCaster = 4;
    [[nodiscard]] static bool CastsShadow(Vec3 halfSize);

    // Model files are read from this folder (see MeshLibrary); textures through `readPicture`.
    SceneRenderer(const std::filesystem::path& modelFolder, TextureLibrary::PictureReader readPicture);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // The colour the sky is drawn in while the sky material shows this texture. A sky material
    // without one takes its own tint over the default sky.
    void SetSkyColour(const std::string& texture, Color colour) { skyColours_[texture] = colour; }
    [[nodiscard]] Color SkyColour() const;

    // Clears the frame to the sky and draws the scene into a viewport of this size in pixels.
    void Draw(World& world, int width, int height);
    // The scene drawn so far is going: the models read for it are let go.
    void ForgetSceneMeshes() { meshes_.ForgetModels(); }

private:
    struct Uniforms {
        GLint ViewProjection, Model, Normal, Scale, Tiling, TextureWindow, Tint, Emission, LightDirection,
            LightColour, Ambient, GroundLight, Camera, FogColour, Fog, LightMatrix, ShadowTaps, ShadowTexel;
    };
    // One of the scene's shaders and its uniforms' locations.
    struct Program {
        Program(bool shadows, bool fog, bool window);
        GlShader Shader;
        Uniforms U{};
    };
    // What each program drawn with in a frame is given once: the view, the light, the fog.
    struct FrameUniforms {
        Mat4 ViewProjection, LightViewProjection;
        int ShadowTaps = 0;
        Vec3 Eye, LightDirection, LightColour;
        Color Ambient, GroundLight, FogColour;
        float FogEnd = 0;
    };

    // The camera's view volume, for passing over what it cannot see.
    struct Frustum {
        Vec3 Eye, Right, Up, Forward;
        float TanX = 1, TanY = 1, CosX = 1, CosY = 1;
        [[nodiscard]] bool Sees(Vec3 centre, float radius) const;
    };

    void AimFrustum(const Camera& camera, float aspect);
    // The depth of what the sun lights, into the shadow map; false when there is none this frame.
    bool DrawShadows(const Mat4& lightViewProjection);
    void DrawPass(bool transparent);
    void DrawSky(World& world, const FrameUniforms& f, Color sky);
    static void GiveFrameUniforms(const Program& program, const FrameUniforms& f);
    // Draws with this program from now on.
    void Use(const Program& program);
    // The program for this set-up, built the first time it is asked for: a software renderer's
    // compiler takes tenths of a second and megabytes for each, and most runs draw with a few.
    const Program& ProgramFor(bool shadows, bool fog, bool window);
    [[nodiscard]] static std::size_t Slot(bool shadows, bool fog, bool window);
    // The key opaque objects are drawn by, least first.
    [[nodiscard]] float DrawOrder(const GameObject& o, Vec3 centre, float radius) const;
    void SetFrontFace(GLenum winding);

    MeshLibrary meshes_;
    // By shadows, fog and window (each without, with), as Slot numbers them.
    std::array<std::unique_ptr<Program>, 8> programs_;
    // This frame's set-up.
    bool shadows_ = false;
    bool fog_ = false;
    FrameUniforms frame_;
    GlShader depthShader_;
    Uniforms u_{};
    const Program* current_ = nullptr;
    int drawsSinceFlush_ = 0;
    GLint depthModel_ = -1;
    GLint depthViewProjection_ = -1;
    Frustum frustum_;
    ShadowMap shadowMap_;
    TextureLibrary textures_;
    Sky sky_;
    float glow_ = 1;
    std::map<std::string, Color, std::less<>> skyColours_;
    // This frame's renderers, gathered once and drawn in two passes (opaque, then see-through).
    std::vector<const Renderer*> visible_;
    // A pass's renderers in view, with their distance from the camera, in the order drawn.
    std::vector<std::pair<float, const Renderer*>> order_;
    // The winding of front faces the GL was last told.
    GLenum frontFace_ = GL_CW;
    // The lowest quality level's texture filtering, in place of each texture's own.
    GLuint cheapSampler_ = 0;
};

}  // namespace engine
