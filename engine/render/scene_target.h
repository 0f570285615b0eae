#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl_shader.h"

namespace engine {

// An off-screen frame the 3D scene is drawn into and then laid onto the window's frame by one
// full-screen pass, which can smooth the scene's edges on the way: where the brightness steps
// across a few pixels, each pixel is blended with its neighbours along the edge (as FXAA does).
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
    // Lays the frame over the whole of the window's frame (width x height pixels), smoothed or
    // as drawn, scaled when the sizes differ; draws go to the window's frame again.
    void End(int width, int height, bool smooth);

private:
    void Release();

    GlShader smooth_;
    GlShader plain_;
    GLint smoothTexel_ = -1;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint noVertices_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
};

}  // namespace engine
