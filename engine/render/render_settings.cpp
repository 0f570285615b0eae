/*
 * Lists the render components' fields by name for the type registry and holds the default
 * scene-wide settings. The constants at the end run during static initialisation, handing Reset to
 * RunScope and registering the components.
 */
#include "engine/render/render_settings.h"

#include "engine/base/run_scope.h"

namespace engine {

void Material::Describe(TypeInfo<Material>& t) {
    t.Field("MainTexture", &Material::MainTexture)
        .Field("Tint", &Material::Tint)
        .Field("Emission", &Material::Emission)
        .Field("TextureOffset", &Material::TextureOffset)
        .Field("TextureScale", &Material::TextureScale)
        .Field("TextureTiling", &Material::TextureTiling);
}

bool Material::SetTextureOffset(std::string_view property, Vec3 offset) {
    if (property != MainTextureProperty) return false;
    TextureOffset = offset;
    return true;
}

bool Material::SetTextureScale(std::string_view property, Vec3 scale) {
    if (property != MainTextureProperty) return false;
    TextureScale = scale;
    return true;
}

void Light::Describe(TypeInfo<Light>& t) {
    t.Field("Intensity", &Light::Intensity).Field("Tint", &Light::Tint);
}

void Renderer::Describe(TypeInfo<Renderer>& t) {
    t.Field("Mesh", &Renderer::Mesh).Field("SharedMaterial", &Renderer::SharedMaterial);
}

// These values repeat the initialisers in the header, so a changed default or an added setting has
// to be entered in both places.
void RenderSettings::Reset() {
    Fog = false;
    Skybox = nullptr;
    AmbientLight = {0.2f, 0.2f, 0.2f, 1};
    QualityLevel = 0;
}

namespace {
const bool freshEachRun = RunScope::ResetAtStart(&RenderSettings::Reset);
// The && chain stops at the first registration that returns false, so the components after it
// would stay unregistered.
const bool registered = RegisterComponent<Material>("Material") && RegisterComponent<Light>("Light") &&
                        RegisterComponent<Renderer>("Renderer");
}  // namespace

}  // namespace engine
