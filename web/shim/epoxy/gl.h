// The web build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions emscripten links
// directly, so there is nothing to load at run time. The renderer asks for no more than ES 3.0 gives
// (its shaders are turned into GLSL ES as they are compiled), so the context counts as the 3.3 that
// the desktop window checks for.
#pragma once

#include <GLES3/gl3.h>

inline int epoxy_gl_version() {
    return 33;
}
