#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mat4.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {

constexpr Color kDefaultSky{0.55f, 0.7f, 0.9f, 1};
constexpr Color kNoMaterial{0.7f, 0.7f, 0.7f, 1};
constexpr float kNear = 0.1f;
constexpr float kFar = 1500;
// How strongly lamps glow: fully under a dim sun (night), less in full daylight, where a lit lamp
// shows little.
constexpr float kDarkGlow = 1.0f;
constexpr float kDaylightGlow = 0.35f;
float Glow(float sunIntensity) {
    return std::clamp(1.2f - 0.85f * sunIntensity, kDaylightGlow, kDarkGlow);
}

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColour;
void main() {
    vColour = aColour;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColour;
uniform vec2 uFog;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCamera - vWorld;
    // Thin shapes (planes, scaled flat boxes) are seen from both sides.
    if (dot(n, toCamera) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // The sky lights what faces up more than what faces down, so shapes keep their edges in shade.
    float sky = 0.75 + 0.25 * n.y;
    vec3 colour = uTint.rgb * vColour * (uAmbient * sky + uLightColour * diffuse) + uEmission;
    if (uFog.y > uFog.x) {
        float f = clamp((length(toCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        colour = mix(colour, uFogColour, f);
    }
    fragColour = vec4(colour, uTint.a);
}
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

SceneRenderer::SceneRenderer(const std::filesystem::path& modelFolder)
    : meshes_(modelFolder), shader_(kVertex, kFragment) {
    u_.ViewProjection = shader_.Uniform("uViewProjection");
    u_.Model = shader_.Uniform("uModel");
    u_.Normal = shader_.Uniform("uNormal");
    u_.Tint = shader_.Uniform("uTint");
    u_.Emission = shader_.Uniform("uEmission");
    u_.LightDirection = shader_.Uniform("uLightDirection");
    u_.LightColour = shader_.Uniform("uLightColour");
    u_.Ambient = shader_.Uniform("uAmbient");
    u_.Camera = shader_.Uniform("uCamera");
    u_.FogColour = shader_.Uniform("uFogColour");
    u_.Fog = shader_.Uniform("uFog");
}

Color SceneRenderer::SkyColour() const {
    const Material* sky = RenderSettings::Skybox.Get();
    if (!sky) return kDefaultSky;
    if (auto it = skyColours_.find(sky->MainTexture); it != skyColours_.end()) return it->second;
    return {kDefaultSky.r * sky->Tint.r, kDefaultSky.g * sky->Tint.g, kDefaultSky.b * sky->Tint.b, 1};
}

void SceneRenderer::Draw(World& world, int width, int height) {
    const Color sky = SkyColour();
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::Main();
    if (!camera || width <= 0 || height <= 0) return;

    const GameObject& eye = camera->Owner();
    const Vec3 eyePosition = eye.Position();
    const Quat eyeRotation = eye.Rotation();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProjection =
        Mat4::Perspective(camera->FieldOfView, aspect, kNear, kFar) * Mat4::View(eyePosition, eyeRotation);
    frustum_.Eye = eyePosition;
    frustum_.Right = eyeRotation.Rotate({1, 0, 0});
    frustum_.Up = eyeRotation.Rotate({0, 1, 0});
    frustum_.Forward = eyeRotation.Rotate({0, 0, 1});
    frustum_.TanY = std::tan(camera->FieldOfView * std::numbers::pi_v<float> / 360.0f);
    frustum_.TanX = frustum_.TanY * aspect;
    frustum_.CosY = 1 / std::sqrt(1 + frustum_.TanY * frustum_.TanY);
    frustum_.CosX = 1 / std::sqrt(1 + frustum_.TanX * frustum_.TanX);

    glUseProgram(shader_.Id());
    glUniformMatrix4fv(u_.ViewProjection, 1, GL_FALSE, viewProjection.Data());
    glUniform3f(u_.Camera, eyePosition.x, eyePosition.y, eyePosition.z);
    const Color ambient = RenderSettings::AmbientLight;
    glUniform3f(u_.Ambient, ambient.r, ambient.g, ambient.b);
    glow_ = kDarkGlow;
    if (const Light* sun = FindSun(world)) {
        const Vec3 direction = sun->Owner().Forward();
        const float i = sun->Intensity;
        glow_ = Glow(i);
        glUniform3f(u_.LightDirection, direction.x, direction.y, direction.z);
        glUniform3f(u_.LightColour, sun->Tint.r * i, sun->Tint.g * i, sun->Tint.b * i);
    } else {
        glUniform3f(u_.LightDirection, 0, -1, 0);
        glUniform3f(u_.LightColour, 0, 0, 0);
    }
    glUniform3f(u_.FogColour, sky.r, sky.g, sky.b);
    glUniform2f(u_.Fog, FogStart, RenderSettings::Fog ? FogEnd : 0.0f);

    visible_.clear();
    for (Component* c : world.AllComponents()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (const auto* r = dynamic_cast<const Renderer*>(c)) visible_.push_back(r);
    }
    meshes_.Bind();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawPass(false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawPass(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::DrawPass(bool transparent) {
    for (const Renderer* r : visible_) {
        const Material* material = r->SharedMaterial.Get();
        const Color tint = material ? material->Tint : kNoMaterial;
        if ((tint.a < 1) != transparent) continue;
        const GameObject& o = r->Owner();
        const MeshLibrary::Range& range = meshes_.Find(r->Mesh);
        const Vec3 position = o.Position(), scale = o.LossyScale();
        const Quat rotation = o.Rotation();
        const Vec3 centre = position + rotation.Rotate(range.Centre.Scaled(scale));
        if (!frustum_.Sees(centre, range.HalfSize.Scaled(scale).Length())) continue;
        const Mat4 model = Mat4::FromPose(position, rotation, scale);
        float normal[9];
        NormalMatrix(rotation, scale, normal);
        glUniformMatrix4fv(u_.Model, 1, GL_FALSE, model.Data());
        glUniformMatrix3fv(u_.Normal, 1, GL_FALSE, normal);
        glUniform4f(u_.Tint, tint.r, tint.g, tint.b, tint.a);
        const Color e = material ? material->Emission : Color{0, 0, 0, 1};
        glUniform3f(u_.Emission, e.r * glow_, e.g * glow_, e.b * glow_);
        glDrawArrays(GL_TRIANGLES, range.First, range.Count);
    }
}

}  // namespace engine
