#include "engine/render/sky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/shader_source.h"

namespace engine {
namespace {

// The cloud layer's texture: texels a side, and the noise's cells across it at its coarsest.
constexpr int kCloudSize = 128;
constexpr int kCloudCells = 4;

// One triangle over the whole screen at the far plane; each corner's view direction is interpolated
// (it is linear across the screen) and made unit length per pixel.
const char* kVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
    vec2 corner = ScreenCorner();
    vDirection = uForward + corner.x * uRight + corner.y * uUp;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kFragment = R"(
in vec3 vDirection;
uniform vec3 uToLight;
uniform vec3 uColour;
uniform float uNight;
uniform float uFog;
uniform vec2 uDrift;
uniform sampler2D uClouds;
uniform float uCloudy;
out vec4 fragColour;
void main() {
    if (uFog > 0.5) {
        fragColour = vec4(uColour, 1.0);
        return;
    }
    vec3 d = normalize(vDirection);
    // By day the horizon is hazy and pale, by night a little lighter than the dark above.
    // The band of haze a few degrees deep is pale by day, a little lighter than the dark above by
    // night; from there up the sky's own colour, deepening towards the zenith.
    vec3 horizon = mix(mix(uColour, vec3(1.0), 0.3), uColour * 1.8 + vec3(0.02), uNight);
    vec3 zenith = uColour * 0.8;
    vec3 colour = mix(horizon, uColour, smoothstep(0.0, 0.07, d.y));
    colour = mix(colour, zenith, smoothstep(0.45, 1.0, d.y));
    // The sun, or the moon, with its glow.
    float toward = max(dot(d, uToLight), 0.0);
    vec3 discColour = mix(vec3(1.0, 0.97, 0.85), vec3(0.85, 0.88, 0.95), uNight);
    float disc = smoothstep(mix(0.9993, 0.9996, uNight), mix(0.9996, 0.9998, uNight), toward);
    float glow = mix(0.35 * pow(toward, 48.0) + 0.12 * pow(toward, 6.0), 0.12 * pow(toward, 64.0), uNight);
    colour += discColour * glow;
    colour = mix(colour, discColour, disc);
    // Clouds in a layer overhead, thinning out towards the horizon.
    if (uCloudy > 0.5 && d.y > 0.005) {
        vec2 p = d.xz / (d.y + 0.12) * 0.18 + uDrift;
        float density = texture(uClouds, p).r;
        float cover = smoothstep(0.58, 0.78, density) * smoothstep(0.005, 0.05, d.y);
        vec3 cloud = mix(vec3(0.97, 0.97, 0.99) - 0.08 * smoothstep(0.7, 0.95, density),
                         uColour * 2.2 + vec3(0.03), uNight);
        colour = mix(colour, cloud, cover * mix(0.9, 0.6, uNight));
    }
    fragColour = vec4(colour, 1.0);
}
)";

// A value noise that wraps at the texture's edges, in octaves: soft heaps with ragged rims.
std::vector<std::uint8_t> CloudNoise() {
    std::vector<float> sum(static_cast<size_t>(kCloudSize) * kCloudSize, 0.0f);
    std::uint32_t state = 0x9e3779b9u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    float weight = 0.55f;
    for (int cells = kCloudCells; cells <= kCloudSize / 4; cells *= 2, weight *= 0.5f) {
        std::vector<float> lattice(static_cast<size_t>(cells) * cells);
        for (float& v : lattice)
            v = next();
        auto at = [&](int x, int y) {
            return lattice[static_cast<size_t>(y % cells) * cells + static_cast<size_t>(x % cells)];
        };
        const float step = static_cast<float>(cells) / kCloudSize;
        for (int y = 0; y < kCloudSize; ++y)
            for (int x = 0; x < kCloudSize; ++x) {
                const float fx = static_cast<float>(x) * step, fy = static_cast<float>(y) * step;
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
                const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
                sum[static_cast<size_t>(y) * kCloudSize + x] += weight * (top + (bottom - top) * ty);
            }
    }
    std::vector<std::uint8_t> texels(sum.size());
    std::transform(sum.begin(), sum.end(), texels.begin(), [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    });
    return texels;
}

}  // namespace

Vec3 Sky::DiscDirection(Vec3 toLight) {
    const float across = std::sqrt(toLight.x * toLight.x + toLight.z * toLight.z);
    if (across < 1e-4f) return {0, HighestDisc, std::sqrt(1 - HighestDisc * HighestDisc)};
    const float up = std::min(toLight.y / toLight.Length(), HighestDisc);
    const float side = std::sqrt(1 - up * up) / across;
    return {toLight.x * side, up, toLight.z * side};
}

Sky::Sky()
    : shader_(ShaderSource(kVertex, {}, ScreenCornerSource).c_str(), ShaderSource(kFragment, {}).c_str()),
      forward_(shader_.Uniform("uForward")),
      right_(shader_.Uniform("uRight")),
      up_(shader_.Uniform("uUp")),
      toLight_(shader_.Uniform("uToLight")),
      colour_(shader_.Uniform("uColour")),
      night_(shader_.Uniform("uNight")),
      fog_(shader_.Uniform("uFog")),
      drift_(shader_.Uniform("uDrift")),
      cloudy_(shader_.Uniform("uCloudy")) {
    const std::vector<std::uint8_t> noise = CloudNoise();
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(shader_.Id());
    glUniform1i(shader_.Uniform("uClouds"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &noVertices_);
}

Sky::~Sky() {
    glDeleteTextures(1, &clouds_);
    glDeleteVertexArrays(1, &noVertices_);
}

void Sky::Draw(const View& view) {
    glUseProgram(shader_.Id());
    glUniform3f(forward_, view.Forward.x, view.Forward.y, view.Forward.z);
    glUniform3f(right_, view.Right.x, view.Right.y, view.Right.z);
    glUniform3f(up_, view.Up.x, view.Up.y, view.Up.z);
    const Vec3 disc = DiscDirection(view.LightDirection * -1.0f);
    glUniform3f(toLight_, disc.x, disc.y, disc.z);
    glUniform3f(colour_, view.Colour.r, view.Colour.g, view.Colour.b);
    const float brightness = 0.3f * view.Colour.r + 0.55f * view.Colour.g + 0.15f * view.Colour.b;
    glUniform1f(night_, brightness < NightBelow ? 1.0f : 0.0f);
    glUniform1f(fog_, view.Fog ? 1.0f : 0.0f);
    glUniform1f(cloudy_, view.Clouds ? 1.0f : 0.0f);
    // A slow wind, a few metres a second at the layer's height.
    glUniform2f(drift_, std::fmod(view.Seconds * 0.004f, 1.0f), std::fmod(view.Seconds * 0.0015f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glBindSampler(0, 0);
    glBindVertexArray(noVertices_);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
