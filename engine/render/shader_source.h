#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace engine {

// A shader's whole source: the version line every shader of the game starts with, then each switch
// defined to 1 or 0 (for the source's #if), then the source itself, which keeps to what GLSL 3.30
// core and GLSL ES 3.00 share.
[[nodiscard]] std::string ShaderSource(const char* source,
                                       std::initializer_list<std::pair<const char*, bool>> switches);

}  // namespace engine
