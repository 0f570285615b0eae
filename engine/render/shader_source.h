#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {

// A shader's whole source: the version line every shader of the game starts with, then each switch
// defined to 1 or 0 (for the source's #if), then the functions it shares with other shaders
// (`library`), then the source itself; all keep to what GLSL 3.30 core and GLSL ES 3.00 share.
// A vertex shader's function for drawing one triangle that covers the whole screen with no vertex
// buffer: the corner, in clip space, that the vertex's number stands for (three vertices).
inline constexpr const char* ScreenCornerSource = R"(
vec2 ScreenCorner() {
    return vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
}
)";

[[nodiscard]] std::string ShaderSource(const char* source,
                                       std::initializer_list<std::pair<const char*, bool>> switches,
                                       const char* library = "");

}  // namespace engine
