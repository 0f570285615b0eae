#include "engine/render/shadow_map.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {

ShadowMap::~ShadowMap() {
    glDeleteTextures(1, &depth_);
    glDeleteFramebuffers(1, &framebuffer_);
}

Mat4 ShadowMap::LightViewProjection(Vec3 focus, Quat light) {
    const Vec3 right = light.Rotate({1, 0, 0}), up = light.Rotate({0, 1, 0}),
               forward = light.Rotate({0, 0, 1});
    // 90 m over 1024 texels is about 0.088 m a texel, so a focus 10 m along right falls in texel
    // 113 and is moved back to about 9.93 m.
    const float texel = 2 * Reach / Size;
    const float x = std::floor(focus.Dot(right) / texel) * texel;
    const float y = std::floor(focus.Dot(up) / texel) * texel;
    const Vec3 centre = right * x + up * y + forward * focus.Dot(forward);
    // The eye stands Depth behind the centre, so the focus lies midway in the 0 to 300 m range.
    return Mat4::Orthographic(Reach, Reach, 0, 2 * Depth) * Mat4::View(centre - forward * Depth, light);
}

bool ShadowMap::Begin() {
    if (failed_) return false;
    if (!framebuffer_) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        // Sixteen bits: steps of 5 mm across the light's 300 m, finer than the offset below pushes
        // a surface back, at half the memory and half the reads of the 24-bit form.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, Size, Size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Compared in the sampler, filtered: each lookup is already the mean of four comparisons.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            failed_ = true;
            Log::Warning("render: no shadow map on this driver, drawing without shadows");
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, Size, Size);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed back a little by slope, so a lit surface does not shadow itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    return true;
}

void ShadowMap::End(GLuint framebuffer, GLenum unit) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
