#pragma once

#include <epoxy/gl.h>

#include "engine/base/math.h"
#include "engine/render/mat4.h"

namespace engine {

// The depth of the scene as the directional light sees it, over a square around a point of focus
// (ahead of the camera): what lies deeper than the map at a point is in shadow. Its buffers are made
// on first use. Needs a current GL context for its whole life.
class ShadowMap {
public:
    static constexpr int Size = 1024;  // texels a side
    // Metres from the focus to each side of the square, and along the light each way.
    static constexpr float Reach = 45;
    static constexpr float Depth = 150;

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // The light's view and projection for a focus, the light turned as `light` (its forward is the
    // direction it shines). The focus is moved to whole texels of the map, so that shadows hold
    // still while the camera moves instead of crawling at their edges.
    [[nodiscard]] static Mat4 LightViewProjection(Vec3 focus, Quat light);

    // Draws go into the map from now on (depth only). False when the driver refuses it.
    bool Begin();
    // Draws go back to `framebuffer`, and the map is bound to texture unit `unit` for sampling.
    void End(GLuint framebuffer, GLenum unit);

private:
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    bool failed_ = false;
};

}  // namespace engine
