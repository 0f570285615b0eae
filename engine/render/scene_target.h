#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl_shader.h"

namespace engine {

// An off-screen frame the 3D scene is drawn into and then laid onto the window's frame (of the same
// size) by one full-screen pass that smooths the scene's edges on the way: where the brightness
// steps between neighbouring pixels, each pixel is blended with its neighbours along the edge (as
// FXAA does).
// On a software renderer that costs a fraction of what drawing every pixel several times over
// (multisampling) does. Its buffers are made on first use and again only when the size changes.
// Needs a current GL context for its whole life.
class SceneTarget {
public:
    SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Draws go here from now on, into a frame of this size. False (and draws stay on the window)
    // when the driver refuses it.
    bool Begin(int width, int height);
    // Lays the frame, smoothed, over the window's frame, which draws go to again.
    void End();

private:
    void Release();

    GlShader smooth_;
    GLint texel_ = -1;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint noVertices_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
};

}  // namespace engine
