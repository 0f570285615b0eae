#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_source.h"

namespace engine {
namespace {

constexpr Color kDefaultSky{0.55f, 0.7f, 0.9f, 1};
constexpr Color kNoMaterial{0.7f, 0.7f, 0.7f, 1};
constexpr float kNear = 0.1f;
constexpr float kFar = 1500;
// Draw orders from here on belong to the large surfaces drawn after all else (see DrawOrder).
constexpr float kSurroundingOrder = 1e6f;
constexpr int kDrawsPerFlush = 20;
// How strongly lamps glow: fully under a dim sun (night), less in full daylight, where a lit lamp
// shows little.
constexpr float kDarkGlow = 1.0f;
constexpr float kDaylightGlow = 0.35f;
float Glow(float sunIntensity) {
    return std::clamp(1.2f - 0.85f * sunIntensity, kDaylightGlow, kDarkGlow);
}
// The ambient light from above, a little of the sky's own hue in it; and from below, the ground's
// duller, warmer bounce of it. A face turned sideways gets about the mean of the two.
Color AmbientFromSky(Color ambient, Color sky) {
    const float brightness = std::max(0.3f * sky.r + 0.55f * sky.g + 0.15f * sky.b, 1e-3f);
    auto hue = [&](float ambientPart, float skyPart) {
        return ambientPart * 1.1f * (0.8f + 0.2f * std::min(skyPart / brightness, 1.5f));
    };
    return {hue(ambient.r, sky.r), hue(ambient.g, sky.g), hue(ambient.b, sky.b), 1};
}
Color GroundBounce(Color ambient) {
    return {ambient.r * 0.5f, ambient.g * 0.46f, ambient.b * 0.38f, 1};
}
// How far ahead of the camera the shadowed square is centred, in metres: most of what the view
// shows near enough for a shadow to be seen lies there.
constexpr float kShadowAhead = 25;
constexpr GLenum kShadowUnit = GL_TEXTURE1;

// The scene's shaders, for a software renderer that shades every pixel through all of a shader's
// code: the light is worked out per vertex (exact for the flat faces the meshes are made of, under a
// directional light: a hemisphere of sky above and ground below, and the sun), leaving a pixel its
// texture read, the sun's share through the shadow map (SHADOWS) and the fog (FOG, from the
// interpolated offset to the camera, which stays exact across the large faces of the ground).
// WINDOW is for a material that shows a window of its texture (a sprite sheet's frame) or stretches
// it once; the others repeat their whole texture by the sampler's wrapping.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec3 uScale;
uniform float uTiling;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uGroundLight;
uniform vec3 uCamera;
#if SHADOWS
uniform mat4 uLightMatrix;
out vec3 vLight;
out vec3 vSun;
#endif
#if FOG
out vec3 vToCamera;
#endif
out vec2 vUv;
out vec3 vLit;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 toCamera = uCamera - world.xyz;
#if FOG
    vToCamera = toCamera;
#endif
    vec3 n = normalize(uNormal * aNormal);
    // Thin shapes (planes, scaled flat boxes) are seen from both sides.
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 sun = aColour * uLightColour * max(dot(n, -uLightDirection), 0.0);
    // The sky lights what faces up, the ground's bounce what faces down: faces keep their edges in
    // the shade.
    vLit = aColour * mix(uGroundLight, uAmbient, n.y * 0.5 + 0.5);
#if SHADOWS
    vSun = sun;
    vLight = (uLightMatrix * world).xyz * 0.5 + 0.5;
#else
    vLit += sun;
#endif
    // Texture coordinates laid on each face from the side it faces: across the face once, or in
    // metres of the scaled model when the material tiles.
    vec3 p = uTiling > 0.0 ? aPosition * uScale / uTiling : aPosition + 0.5;
    vec3 a = abs(aNormal);
    vUv = (a.y >= a.x && a.y >= a.z) ? p.xz : (a.x >= a.z ? p.zy : p.xy);
#if !WINDOW
    vUv.y = 1.0 - vUv.y;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(
#if FOG
in vec3 vToCamera;
uniform vec3 uFogColour;
uniform vec2 uFog;
#endif
#if SHADOWS
in vec3 vLight;
in vec3 vSun;
uniform sampler2DShadow uShadowMap;
uniform int uShadowTaps;
uniform vec2 uShadowTexel;
#endif
in vec2 vUv;
in vec3 vLit;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform float uTiling;
uniform vec4 uTextureWindow;
out vec4 fragColour;
#if SHADOWS
// The share of the sunlight that reaches this point: 0 in shadow, 1 in the open; each lookup is
// already the mean of four comparisons, four of them soften the edge further.
float Sunlit() {
    vec3 p = vLight;
    if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) return 1.0;
    if (uShadowTaps == 1) return texture(uShadowMap, p);
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, (i & 2) == 0 ? -0.75 : 0.75) * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + o, p.z));
    }
    return sum * 0.25;
}
#endif
void main() {
#if WINDOW
    // The material's window of its texture, repeated when it tiles; the gradients of the unrepeated
    // coordinates keep the seams free of the smallest mipmap.
    vec2 inWindow = uTiling > 0.0 ? fract(vUv) : clamp(vUv, 0.0, 1.0);
    vec2 st = uTextureWindow.xy + inWindow * uTextureWindow.zw;
    vec2 gradient = uTextureWindow.zw * vec2(1.0, -1.0);
    vec4 base = uTint * textureGrad(uTexture, vec2(st.x, 1.0 - st.y), dFdx(vUv) * gradient, dFdy(vUv) * gradient);
#else
    vec4 base = uTint * texture(uTexture, vUv);
#endif
#if SHADOWS
    vec3 light = vLit + vSun * Sunlit();
#else
    vec3 light = vLit;
#endif
    vec3 colour = base.rgb * light + uEmission;
#if FOG
    float f = clamp((length(vToCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    colour = mix(colour, uFogColour, f);
#endif
    fragColour = vec4(colour, base.a);
}
)";

// Depth alone, as the light sees the scene.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
void main() {
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The scene's directional light: the first active one on a root object (lamps hang on vehicles),
// else the first active one at all.
const Light* FindSun(const World& world) {
    const Light* any = nullptr;
    for (Component* c : world.AllComponents()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        const auto* light = dynamic_cast<const Light*>(c);
        if (!light) continue;
        if (!light->Owner().Parent()) return light;
        if (!any) any = light;
    }
    return any;
}

// The normals' matrix of a pose: the inverse transpose of rotation times scale, which is the
// rotation times the inverse scale. A flattened axis keeps its normals rather than dividing by zero.
void NormalMatrix(Quat q, Vec3 s, float out[9]) {
    auto inverse = [](float v) { return std::abs(v) > 1e-6f ? 1 / v : 1.0f; };
    const Vec3 x = q.Rotate({1, 0, 0}) * inverse(s.x);
    const Vec3 y = q.Rotate({0, 1, 0}) * inverse(s.y);
    const Vec3 z = q.Rotate({0, 0, 1}) * inverse(s.z);
    const float m[9] = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    std::copy(m, m + 9, out);
}

}  // namespace

bool SceneRenderer::Frustum::Sees(Vec3 centre, float radius) const {
    const Vec3 c = centre - Eye;
    const float z = c.Dot(Forward);
    if (z + radius < kNear || z - radius > kFar) return false;
    const float x = c.Dot(Right), y = c.Dot(Up);
    // Distance outside each side plane, the planes through the eye at the view's half angles.
    if ((std::abs(x) - z * TanX) * CosX > radius) return false;
    if ((std::abs(y) - z * TanY) * CosY > radius) return false;
    return true;
}

SceneRenderer::Program::Program(bool shadows, bool fog, bool window)
    : Shader(ShaderSource(kVertex, {{"SHADOWS", shadows}, {"FOG", fog}, {"WINDOW", window}}).c_str(),
             ShaderSource(kFragment, {{"SHADOWS", shadows}, {"FOG", fog}, {"WINDOW", window}}).c_str()) {
    U.ViewProjection = Shader.Uniform("uViewProjection");
    U.Model = Shader.Uniform("uModel");
    U.Normal = Shader.Uniform("uNormal");
    U.Scale = Shader.Uniform("uScale");
    U.Tiling = Shader.Uniform("uTiling");
    U.TextureWindow = Shader.Uniform("uTextureWindow");
    U.Tint = Shader.Uniform("uTint");
    U.Emission = Shader.Uniform("uEmission");
    U.LightDirection = Shader.Uniform("uLightDirection");
    U.LightColour = Shader.Uniform("uLightColour");
    U.Ambient = Shader.Uniform("uAmbient");
    U.GroundLight = Shader.Uniform("uGroundLight");
    U.Camera = Shader.Uniform("uCamera");
    // Absent (-1) from the shaders without fog or shadows, where setting them does nothing.
    U.FogColour = Shader.Uniform("uFogColour");
    U.Fog = Shader.Uniform("uFog");
    U.LightMatrix = Shader.Uniform("uLightMatrix");
    U.ShadowTaps = Shader.Uniform("uShadowTaps");
    U.ShadowTexel = Shader.Uniform("uShadowTexel");
    glUseProgram(Shader.Id());
    glUniform1i(Shader.Uniform("uTexture"), 0);
    glUniform1i(Shader.Uniform("uShadowMap"), static_cast<GLint>(kShadowUnit - GL_TEXTURE0));
    glUniform2f(U.ShadowTexel, 1.0f / ShadowMap::Size, 1.0f / ShadowMap::Size);
    glUseProgram(0);
}

bool SceneRenderer::CastsShadow(Vec3 halfSize) {
    const float thinnest = std::min({halfSize.x, halfSize.y, halfSize.z});
    const float widest = std::max({halfSize.x, halfSize.y, halfSize.z});
    const float middle = halfSize.x + halfSize.y + halfSize.z - thinnest - widest;
    return thinnest >= ThinnestCaster || middle <= WidestThinCaster;
}

std::size_t SceneRenderer::Slot(bool shadows, bool fog, bool window) {
    return (shadows ? 4 : 0) + (fog ? 2 : 0) + (window ? 1 : 0);
}

const SceneRenderer::Program& SceneRenderer::ProgramFor(bool shadows, bool fog, bool window) {
    std::unique_ptr<Program>& p = programs_[Slot(shadows, fog, window)];
    if (!p) {
        p = std::make_unique<Program>(shadows, fog, window);
        GiveFrameUniforms(*p, frame_);
        current_ = nullptr;
    }
    return *p;
}

SceneRenderer::SceneRenderer(const std::filesystem::path& modelFolder,
                             TextureLibrary::PictureReader readPicture)
    : meshes_(modelFolder), depthShader_(kDepthVertex, kDepthFragment), textures_(std::move(readPicture)) {
    depthModel_ = depthShader_.Uniform("uModel");
    depthViewProjection_ = depthShader_.Uniform("uViewProjection");
    // The nearest texel of the nearest level: one texture read where filtering takes four or eight.
    // The textures are fine grain (noise, grain, weave), where a texel more or less shows little.
    glGenSamplers(1, &cheapSampler_);
    glSamplerParameteri(cheapSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(cheapSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(cheapSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(cheapSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

SceneRenderer::~SceneRenderer() {
    glDeleteSamplers(1, &cheapSampler_);
}

Color SceneRenderer::SkyColour() const {
    const Material* sky = RenderSettings::Skybox.Get();
    if (!sky) return kDefaultSky;
    if (auto it = skyColours_.find(sky->MainTexture); it != skyColours_.end()) return it->second;
    return {kDefaultSky.r * sky->Tint.r, kDefaultSky.g * sky->Tint.g, kDefaultSky.b * sky->Tint.b, 1};
}

void SceneRenderer::AimFrustum(const Camera& camera, float aspect) {
    const GameObject& eye = camera.Owner();
    const Quat rotation = eye.Rotation();
    frustum_.Eye = eye.Position();
    frustum_.Right = rotation.Rotate({1, 0, 0});
    frustum_.Up = rotation.Rotate({0, 1, 0});
    frustum_.Forward = rotation.Rotate({0, 0, 1});
    frustum_.TanY = std::tan(camera.VerticalFieldOfView(aspect) * std::numbers::pi_v<float> / 360.0f);
    frustum_.TanX = frustum_.TanY * aspect;
    frustum_.CosY = 1 / std::sqrt(1 + frustum_.TanY * frustum_.TanY);
    frustum_.CosX = 1 / std::sqrt(1 + frustum_.TanX * frustum_.TanX);
}

void SceneRenderer::Draw(World& world, int width, int height) {
    const Color sky = SkyColour();
    const Camera* camera = Camera::Drawing();
    visible_.clear();
    const bool drawn = camera && width > 0 && height > 0;
    if (drawn) {
        const bool hides = !camera->HiddenTag.empty();
        for (Component* c : world.ComponentsOf<Renderer>()) {
            if (!c->IsAlive()) continue;
            const auto* r = static_cast<const Renderer*>(c);
            // Switched-off ones too: what a level shows later (a panel, a fallen cargo) is read with
            // the scene's first frame, not in the middle of the drive.
            meshes_.Want(r->Mesh);
            if (!r->IsActiveAndEnabled() || (hides && r->Owner().CompareTag(camera->HiddenTag))) continue;
            visible_.push_back(r);
        }
        meshes_.ReadWanted();
        AimFrustum(*camera, static_cast<float>(width) / static_cast<float>(height));
    }
    const Light* sun = FindSun(world);
    const int quality = RenderSettings::GetQualityLevel();
    Mat4 lightViewProjection;
    bool shadows = false;
    meshes_.Bind();
    if (drawn && sun && quality >= ShadowQuality) {
        const Vec3 focus = camera->Owner().Position() + camera->Owner().Forward() * kShadowAhead;
        lightViewProjection = ShadowMap::LightViewProjection(focus, sun->Owner().Rotation());
        shadows = DrawShadows(lightViewProjection);
    }

    glViewport(0, 0, width, height);
    const Color clear = Sky::Horizon(sky, RenderSettings::Fog);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!drawn) {
        glBindVertexArray(0);
        return;
    }

    const GameObject& eye = camera->Owner();
    const Vec3 eyePosition = eye.Position();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    FrameUniforms f;
    f.ViewProjection = Mat4::Perspective(camera->VerticalFieldOfView(aspect), aspect, kNear, kFar) *
                       Mat4::View(eyePosition, eye.Rotation());
    f.LightViewProjection = lightViewProjection;
    f.ShadowTaps = !shadows ? 0 : (quality >= SoftShadowQuality ? 4 : 1);
    f.Eye = eyePosition;
    f.Ambient = AmbientFromSky(RenderSettings::AmbientLight, sky);
    f.GroundLight = GroundBounce(RenderSettings::AmbientLight);
    f.LightDirection = {0, -1, 0};
    f.LightColour = {0, 0, 0};
    glow_ = kDarkGlow;
    if (sun) {
        const float i = sun->Intensity;
        glow_ = Glow(i);
        f.LightDirection = sun->Owner().Forward();
        f.LightColour = {sun->Tint.r * i, sun->Tint.g * i, sun->Tint.b * i};
    }
    f.FogColour = sky;
    f.FogEnd = FogEnd;
    shadows_ = shadows;
    fog_ = RenderSettings::Fog;
    frame_ = f;
    for (const bool window : {false, true})
        if (const auto& p = programs_[Slot(shadows_, fog_, window)]) GiveFrameUniforms(*p, f);
    current_ = nullptr;

    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    frontFace_ = GL_CW;
    if (camera->CullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindSampler(0, quality <= 0 ? cheapSampler_ : 0);
    DrawPass(false);
    DrawSky(world, f, sky);
    meshes_.Bind();
    current_ = nullptr;
    if (camera->CullBackFaces) glEnable(GL_CULL_FACE);
    glBindSampler(0, quality <= 0 ? cheapSampler_ : 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawPass(true);
    glDepthMask(GL_TRUE);
    glBindSampler(0, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void SceneRenderer::DrawSky(World& world, const FrameUniforms& f, Color sky) {
    Sky::View view;
    view.Forward = frustum_.Forward;
    view.Right = frustum_.Right * frustum_.TanX;
    view.Up = frustum_.Up * frustum_.TanY;
    view.LightDirection = f.LightDirection;
    view.Colour = sky;
    view.Fog = RenderSettings::Fog;
    view.Clouds = RenderSettings::GetQualityLevel() > 0;
    view.Seconds = static_cast<float>(world.GetClock().RealTime());
    sky_.Draw(view);
}

bool SceneRenderer::DrawShadows(const Mat4& lightViewProjection) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!shadowMap_.Begin()) return false;
    glUseProgram(depthShader_.Id());
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, lightViewProjection.Data());
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // What lies beside the light's square (in its clip space, -1 to 1 across) casts nothing onto it.
    const float* m = lightViewProjection.Data();
    for (const Renderer* r : visible_) {
        const Material* material = r->SharedMaterial.Get();
        // See-through surfaces (glass, water, the target zone) let the light through.
        if (material && material->Tint.a < 1) continue;
        const GameObject& o = r->Owner();
        const MeshLibrary::Range& range = meshes_.Find(r->Mesh);
        const Vec3 position = o.Position(), scale = o.LossyScale();
        const Vec3 c = position + o.Rotation().Rotate(range.Centre.Scaled(scale));
        const Vec3 half = range.HalfSize.Scaled(scale);
        if (!CastsShadow(half)) continue;
        const float radius = half.Length();
        const float x = m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12];
        const float y = m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13];
        if (std::abs(x) - radius / ShadowMap::Reach > 1 || std::abs(y) - radius / ShadowMap::Reach > 1)
            continue;
        const Mat4 model = Mat4::FromPose(position, o.Rotation(), scale);
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, model.Data());
        glDrawArrays(GL_TRIANGLES, range.First, range.Count);
    }
    shadowMap_.End(static_cast<GLuint>(target), kShadowUnit);
    return true;
}

void SceneRenderer::SetFrontFace(GLenum winding) {
    if (winding == frontFace_) return;
    glFrontFace(winding);
    frontFace_ = winding;
}

float SceneRenderer::DrawOrder(const GameObject& o, Vec3 centre, float radius) const {
    // What the camera stands within or beside (the ground, a road, a pad, the ring of hills) is drawn
    // after everything else, smallest first, where all that stands on it has already hidden part of
    // it: a large surface is then shaded only where it shows, and a pad or a road wins over the
    // ground it lies on where their depths are too close to tell apart far off.
    if (radius > (centre - frustum_.Eye).Length()) return kSurroundingOrder + radius;
    // Else nearest first, by the position of each object's root: what lies behind an object drawn
    // already fails the depth test before it is shaded. The parts of one root keep their scene
    // order, which decides between faces that lie in one plane (a dashboard on the cab's floor).
    const GameObject* root = &o;
    while (root->Parent())
        root = root->Parent();
    return (root->Position() - frustum_.Eye).Length();
}

void SceneRenderer::GiveFrameUniforms(const Program& program, const FrameUniforms& f) {
    const Uniforms& u = program.U;
    glUseProgram(program.Shader.Id());
    glUniformMatrix4fv(u.ViewProjection, 1, GL_FALSE, f.ViewProjection.Data());
    glUniformMatrix4fv(u.LightMatrix, 1, GL_FALSE, f.LightViewProjection.Data());
    glUniform1i(u.ShadowTaps, f.ShadowTaps);
    glUniform3f(u.Camera, f.Eye.x, f.Eye.y, f.Eye.z);
    glUniform3f(u.Ambient, f.Ambient.r, f.Ambient.g, f.Ambient.b);
    glUniform3f(u.GroundLight, f.GroundLight.r, f.GroundLight.g, f.GroundLight.b);
    glUniform3f(u.LightDirection, f.LightDirection.x, f.LightDirection.y, f.LightDirection.z);
    glUniform3f(u.LightColour, f.LightColour.x, f.LightColour.y, f.LightColour.z);
    glUniform3f(u.FogColour, f.FogColour.r, f.FogColour.g, f.FogColour.b);
    glUniform2f(u.Fog, FogStart, f.FogEnd);
}

void SceneRenderer::Use(const Program& program) {
    if (&program == current_) return;
    current_ = &program;
    u_ = program.U;
    glUseProgram(program.Shader.Id());
}

void SceneRenderer::DrawPass(bool transparent) {
    order_.clear();
    for (const Renderer* r : visible_) {
        const Material* material = r->SharedMaterial.Get();
        const Color tint = material ? material->Tint : kNoMaterial;
        if ((tint.a < 1) != transparent) continue;
        const GameObject& o = r->Owner();
        const MeshLibrary::Range& range = meshes_.Find(r->Mesh);
        const Vec3 scale = o.LossyScale();
        const Vec3 centre = o.Position() + o.Rotation().Rotate(range.Centre.Scaled(scale));
        const float radius = range.HalfSize.Scaled(scale).Length();
        if (!frustum_.Sees(centre, radius)) continue;
        order_.push_back({DrawOrder(o, centre, radius), r});
    }
    if (!transparent)
        std::stable_sort(order_.begin(), order_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, r] : order_) {
        const Material* material = r->SharedMaterial.Get();
        const Color tint = material ? material->Tint : kNoMaterial;
        const bool wholeTexture = material && material->TextureTiling > 0 && material->TextureOffset.x == 0 &&
                                  material->TextureOffset.y == 0 && material->TextureScale.x == 1 &&
                                  material->TextureScale.y == 1;
        Use(ProgramFor(shadows_, fog_, !wholeTexture));
        const GameObject& o = r->Owner();
        const MeshLibrary::Range& range = meshes_.Find(r->Mesh);
        const Vec3 position = o.Position(), scale = o.LossyScale();
        const Quat rotation = o.Rotation();
        const Mat4 model = Mat4::FromPose(position, rotation, scale);
        // The meshes wind their outer faces counter-clockwise seen from outside in the world's
        // left-handed axes, which the projection turns clockwise on the screen; a mirrored object
        // (an odd number of negative scales) turns them back.
        SetFrontFace(scale.x * scale.y * scale.z < 0 ? GL_CCW : GL_CW);
        float normal[9];
        NormalMatrix(rotation, scale, normal);
        glUniformMatrix4fv(u_.Model, 1, GL_FALSE, model.Data());
        glUniformMatrix3fv(u_.Normal, 1, GL_FALSE, normal);
        glUniform3f(u_.Scale, scale.x, scale.y, scale.z);
        glUniform4f(u_.Tint, tint.r, tint.g, tint.b, tint.a);
        const Color e = material ? material->Emission : Color{0, 0, 0, 1};
        glUniform3f(u_.Emission, e.r * glow_, e.g * glow_, e.b * glow_);
        if (material) {
            glUniform1f(u_.Tiling, material->TextureTiling);
            glUniform4f(u_.TextureWindow, material->TextureOffset.x, material->TextureOffset.y,
                        material->TextureScale.x, material->TextureScale.y);
        } else {
            glUniform1f(u_.Tiling, 0);
            glUniform4f(u_.TextureWindow, 0, 0, 1, 1);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.Find(material ? std::string_view(material->MainTexture) : ""));
        glDrawArrays(GL_TRIANGLES, range.First, range.Count);
        // A software renderer fills pixels only once it is handed what was drawn: handed it in
        // pieces, its threads fill the first while the rest of the frame is still being sent.
        if (++drawsSinceFlush_ == kDrawsPerFlush) {
            glFlush();
            drawsSinceFlush_ = 0;
        }
    }
}

}  // namespace engine
