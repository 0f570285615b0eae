#pragma once

#include <epoxy/gl.h>

namespace engine {

// An off-screen frame with several samples per pixel that a frame is drawn into and then resolved
// onto the window's own frame, so multisampling can be switched on and off while the game runs
// (the window's frame has its samples fixed when it opens). Its buffers are made on first use and
// again only when the size changes. Needs a current GL context for its whole life.
class MultisampleTarget {
public:
    static constexpr int Samples = 4;

    MultisampleTarget() = default;
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;
    ~MultisampleTarget();

    // Draws go here from now on. False (and draws stay on the window) when the driver refuses it.
    bool Begin(int width, int height);
    // Resolves the frame onto the window's frame, which draws go to again.
    void End();

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
};

}  // namespace engine
