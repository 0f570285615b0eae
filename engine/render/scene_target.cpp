/*
 * Gives the scene an off-screen colour texture and depth buffer to draw into, then draws that
 * texture over the default framebuffer through a shader that blends pixels where brightness steps.
 * A frame runs Begin, the scene's draws, then End, which reads the texture and size a successful
 * Begin left behind. The buffers carry over from frame to frame until the size changes. A refused
 * framebuffer is remembered, so later Begin calls return false without trying again.
 */
#include "engine/render/scene_target.h"

#include "engine/base/log.h"
#include "engine/render/shader_source.h"

namespace engine {
namespace {

// ScreenCorner comes from the library text the constructor passes in. Vertices 0, 1 and 2 land on
// (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole clip-space square.
const char* kVertex = R"(
void main() {
    gl_Position = vec4(ScreenCorner(), 0.0, 1.0);
}
)";

// The frame is the window's size: each pixel reads its own texel and its four diagonal neighbours
// as they are, unfiltered (the cheapest reads there are).
const char* kFragment = R"(
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColour;
// Green stands for brightness: the eye's most of it, and no sum to work out.
float Luma(ivec2 at) { return texelFetch(uFrame, at, 0).g; }
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec3 middle = texelFetch(uFrame, at, 0).rgb;
    float nw = Luma(clamp(at + ivec2(-1, 1), ivec2(0), last));
    float ne = Luma(clamp(at + ivec2(1, 1), ivec2(0), last));
    float sw = Luma(clamp(at + ivec2(-1, -1), ivec2(0), last));
    float se = Luma(clamp(at + ivec2(1, -1), ivec2(0), last));
    float m = middle.g;
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    // Where nothing steps (most of a frame) the pixel stays as drawn.
    if (hi - lo < max(0.05, hi * 0.15)) {
        fragColour = vec4(middle, 1.0);
        return;
    }
    // Across the step's gradient lies the edge: blend two filtered reads along it, up to four
    // pixels either way.
    vec2 along = vec2((nw + ne) - (sw + se), (sw + nw) - (se + ne));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), vec2(-4.0), vec2(4.0)) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 blended = 0.5 * (textureLod(uFrame, uv - along * (1.0 / 6.0), 0.0).rgb +
                          textureLod(uFrame, uv + along * (1.0 / 6.0), 0.0).rgb);
    fragColour = vec4(blended, 1.0);
}
)";

}  // namespace

SceneTarget::SceneTarget()
    : smooth_(ShaderSource(kVertex, {}, ScreenCornerSource).c_str(), ShaderSource(kFragment, {}).c_str()),
      texel_(smooth_.Uniform("uTexel")) {
    glUseProgram(smooth_.Id());
    // A uniform's value stays with its program, so setting it once is enough; End must bind the
    // frame to this same unit 0.
    glUniform1i(smooth_.Uniform("uFrame"), 0);
    glUseProgram(0);
    // Holds no attributes, but a core profile context draws nothing without a vertex array bound.
    glGenVertexArrays(1, &noVertices_);
}

SceneTarget::~SceneTarget() {
    Release();
    glDeleteVertexArrays(1, &noVertices_);
}

// GL ignores the name 0 in these deletes, so calling this with nothing made is harmless. Zeroing
// the names is what makes Begin build anew.
void SceneTarget::Release() {
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = colour_ = depth_ = 0;
}

bool SceneTarget::Begin(int width, int height) {
    // An empty size is turned away without setting failed_, so a later call with a real size still
    // works.
    if (failed_ || width <= 0 || height <= 0) return false;
    if (framebuffer_ && (width != width_ || height != height_)) Release();
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and only level 0 exists here. Linear also
        // serves the blend's reads between texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            failed_ = true;
            Log::Warning("render: no off-screen frame on this driver, drawing without smoothing");
            return false;
        }
        width_ = width;
        height_ = height;
    }
    // Viewport and clearing are left to the caller.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void SceneTarget::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // These three stay off afterwards, so later drawing that needs them must enable them again.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(smooth_.Id());
    // At a width of 800 a texel is 0.00125 across, which turns pixel positions into texture
    // coordinates.
    glUniform2f(texel_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(noVertices_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace engine
