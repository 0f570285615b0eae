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

// The sky's colour towards a unit direction, but for the disc: the gradient from the horizon to the
// zenith and the sun's or moon's glow. Shared by both ways of drawing it.
const char* kLibrary = R"(
uniform vec3 uToLight;
uniform vec3 uColour;
uniform float uNight;
uniform float uFog;
vec3 DiscColour() {
    return mix(vec3(1.0, 0.97, 0.85), vec3(0.85, 0.88, 0.95), uNight);
}
vec3 SkyGlow(vec3 d) {
    // The band of haze a few degrees deep is pale by day, a little lighter than the dark above by
    // night; from there up the sky's own colour, deepening towards the zenith.
    vec3 horizon = mix(mix(uColour, vec3(1.0), 0.3), uColour * 1.8 + vec3(0.02), uNight);
    vec3 zenith = uColour * 0.8;
    vec3 colour = mix(horizon, uColour, smoothstep(0.0, 0.07, d.y));
    colour = mix(colour, zenith, smoothstep(0.45, 1.0, d.y));
    float toward = max(dot(d, uToLight), 0.0);
    float glow = mix(0.35 * pow(toward, 48.0) + 0.12 * pow(toward, 6.0), 0.12 * pow(toward, 64.0), uNight);
    return colour + DiscColour() * glow;
}
vec3 WithDisc(vec3 colour, vec3 d) {
    float toward = max(dot(d, uToLight), 0.0);
    float disc = smoothstep(mix(0.9993, 0.9996, uNight), mix(0.9996, 0.9998, uNight), toward);
    return mix(colour, DiscColour(), disc);
}
)";

// A grid over the screen at the far plane, each pixel's view direction interpolated between its
// corners (it is linear across the screen) and made unit length per pixel. A cell wholly below the
// horizon is left out: the ground covers all of that but for what lies past the far plane, where
// the frame's clear colour, the horizon's, stands for the sky. PER_VERTEX draws a clear sky with its
// gradient and glow worked out at the grid's corners (they change slowly enough across a cell to be
// interpolated), leaving a pixel only the disc's sharp edge; else each pixel works out the whole
// sky, clouds and all.
const char* kVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
#if PER_VERTEX
out vec3 vColour;
#endif
const int kColumns = 32;
const int kRows = 24;
vec3 Direction(int column, int row) {
    vec2 p = vec2(float(column) / float(kColumns), float(row) / float(kRows)) * 2.0 - 1.0;
    return uForward + p.x * uRight + p.y * uUp;
}
void main() {
    // Two triangles a cell, cells row by row from the bottom left.
    int cell = gl_VertexID / 6, k = gl_VertexID % 6;
    int column = cell % kColumns, row = cell / kColumns;
    int dx = (k == 1 || k == 2 || k == 4) ? 1 : 0;
    int dy = (k == 2 || k == 4 || k == 5) ? 1 : 0;
    float highest = -1.0;
    for (int i = 0; i < 4; ++i)
        highest = max(highest, normalize(Direction(column + (i & 1), row + i / 2)).y);
    vDirection = Direction(column + dx, row + dy);
#if PER_VERTEX
    vColour = uFog > 0.5 ? uColour : SkyGlow(normalize(vDirection));
#endif
    vec2 corner = vec2(float(column + dx) / float(kColumns), float(row + dy) / float(kRows)) * 2.0 - 1.0;
    // A left-out cell's corners all fall on one point, which covers no pixel.
    gl_Position = highest < -0.01 ? vec4(0.0, 0.0, 1.0, 1.0) : vec4(corner, 1.0, 1.0);
}
)";

const char* kFragment = R"(
in vec3 vDirection;
#if PER_VERTEX
in vec3 vColour;
#else
uniform vec2 uDrift;
uniform sampler2D uClouds;
uniform float uCloudy;
#endif
out vec4 fragColour;
void main() {
    if (uFog > 0.5) {
        fragColour = vec4(uColour, 1.0);
        return;
    }
    vec3 d = normalize(vDirection);
#if PER_VERTEX
    vec3 colour = WithDisc(vColour, d);
#else
    vec3 colour = WithDisc(SkyGlow(d), d);
    // Clouds in a layer overhead, thinning out towards the horizon.
    if (uCloudy > 0.5 && d.y > 0.005) {
        vec2 p = d.xz / (d.y + 0.12) * 0.18 + uDrift;
        float density = texture(uClouds, p).r;
        float cover = smoothstep(0.58, 0.78, density) * smoothstep(0.005, 0.05, d.y);
        vec3 cloud = mix(vec3(0.97, 0.97, 0.99) - 0.08 * smoothstep(0.7, 0.95, density),
                         uColour * 2.2 + vec3(0.03), uNight);
        colour = mix(colour, cloud, cover * mix(0.9, 0.6, uNight));
    }
#endif
    fragColour = vec4(colour, 1.0);
}
)";

// The grid's cells, as the vertex shader lays them.
constexpr int kGridCells = 32 * 24;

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

bool IsNight(Color sky) {
    return 0.3f * sky.r + 0.55f * sky.g + 0.15f * sky.b < Sky::NightBelow;
}

}  // namespace

Vec3 Sky::DiscDirection(Vec3 toLight) {
    const float across = std::sqrt(toLight.x * toLight.x + toLight.z * toLight.z);
    if (across < 1e-4f) return {0, HighestDisc, std::sqrt(1 - HighestDisc * HighestDisc)};
    const float up = std::min(toLight.y / toLight.Length(), HighestDisc);
    const float side = std::sqrt(1 - up * up) / across;
    return {toLight.x * side, up, toLight.z * side};
}

Color Sky::Horizon(Color sky, bool fog) {
    if (fog) return sky;
    if (IsNight(sky)) return {sky.r * 1.8f + 0.02f, sky.g * 1.8f + 0.02f, sky.b * 1.8f + 0.02f, 1};
    return {sky.r + (1 - sky.r) * 0.3f, sky.g + (1 - sky.g) * 0.3f, sky.b + (1 - sky.b) * 0.3f, 1};
}

Sky::Program::Program(bool perVertex)
    : Shader(ShaderSource(kVertex, {{"PER_VERTEX", perVertex}}, kLibrary).c_str(),
             ShaderSource(kFragment, {{"PER_VERTEX", perVertex}}, kLibrary).c_str()),
      Forward(Shader.Uniform("uForward")),
      Right(Shader.Uniform("uRight")),
      Up(Shader.Uniform("uUp")),
      ToLight(Shader.Uniform("uToLight")),
      Colour(Shader.Uniform("uColour")),
      Night(Shader.Uniform("uNight")),
      Fog(Shader.Uniform("uFog")),
      Drift(Shader.Uniform("uDrift")),
      Cloudy(Shader.Uniform("uCloudy")) {}

Sky::Sky() : perPixel_(false), perVertex_(true) {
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
    glUseProgram(perPixel_.Shader.Id());
    glUniform1i(perPixel_.Shader.Uniform("uClouds"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &noVertices_);
}

Sky::~Sky() {
    glDeleteTextures(1, &clouds_);
    glDeleteVertexArrays(1, &noVertices_);
}

void Sky::Draw(const View& view) {
    const Program& p = view.Clouds ? perPixel_ : perVertex_;
    glUseProgram(p.Shader.Id());
    glUniform3f(p.Forward, view.Forward.x, view.Forward.y, view.Forward.z);
    glUniform3f(p.Right, view.Right.x, view.Right.y, view.Right.z);
    glUniform3f(p.Up, view.Up.x, view.Up.y, view.Up.z);
    const Vec3 disc = DiscDirection(view.LightDirection * -1.0f);
    glUniform3f(p.ToLight, disc.x, disc.y, disc.z);
    glUniform3f(p.Colour, view.Colour.r, view.Colour.g, view.Colour.b);
    glUniform1f(p.Night, IsNight(view.Colour) ? 1.0f : 0.0f);
    glUniform1f(p.Fog, view.Fog ? 1.0f : 0.0f);
    glUniform1f(p.Cloudy, view.Clouds ? 1.0f : 0.0f);
    // A slow wind, a few metres a second at the layer's height.
    glUniform2f(p.Drift, std::fmod(view.Seconds * 0.004f, 1.0f), std::fmod(view.Seconds * 0.0015f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glBindSampler(0, 0);
    glBindVertexArray(noVertices_);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, kGridCells * 6);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
