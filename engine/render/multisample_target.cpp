/*
 * Between Begin and End, draws land in multisampled renderbuffers, and End averages their samples
 * into framebuffer 0. End relies on a Begin that returned true before it, since it blits from
 * framebuffer_ at the size Begin stored.
 */
#include "engine/render/multisample_target.h"

#include "engine/base/log.h"

namespace engine {

MultisampleTarget::~MultisampleTarget() {
    Release();
}

// GL ignores the name 0 when deleting, so this also works before anything was made. Zeroing the
// names is what makes the next Begin build the buffers again.
void MultisampleTarget::Release() {
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = colour_ = depth_ = 0;
}

bool MultisampleTarget::Begin(int width, int height) {
    if (failed_ || width <= 0 || height <= 0) return false;
    if (framebuffer_ && (width != width_ || height != height_)) Release();
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // failed_ outlives the released buffers, so later calls return false at once and the
        // warning is logged a single time.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            failed_ = true;
            Log::Warning("render: no multisampled frame on this driver, drawing without");
            return false;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void MultisampleTarget::End() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples needs source and destination rectangles of equal size, hence no scaling
    // here. Only colour is copied; the window's depth buffer keeps what it held.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
