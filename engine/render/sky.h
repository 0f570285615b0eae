#pragma once

#include <epoxy/gl.h>

#include "engine/base/math.h"
#include "engine/render/gl_shader.h"

namespace engine {

// The sky behind the scene: a gradient from a pale horizon through the sky's colour to a deeper
// zenith, the sun's disc and glow by day or the moon's by night (low over the horizon, on the side
// the light comes from), and a few clouds drifting in a layer overhead. In fog it is the fog's
// colour alone, which everything far off fades into. Drawn after the opaque scene at the far plane,
// so only the pixels nothing else covers are shaded. Needs a current GL context for its whole life.
class Sky {
public:
    // What a frame's sky is drawn from: the camera's axes (Right and Up scaled by the tangents of
    // the view's half angles), the direction the light shines, the sky's colour and the real clock
    // in seconds (the clouds' drift); without Clouds the sky is clear (the lowest quality level's),
    // and smooth enough to be worked out at the corners of a grid rather than at every pixel.
    struct View {
        Vec3 Forward, Right, Up;
        Vec3 LightDirection{0, -1, 0};
        Color Colour;
        bool Fog = false;
        bool Clouds = true;
        float Seconds = 0;
    };
    // A sky colour darker than this (by its brightness) is a night's, with the moon in it.
    static constexpr float NightBelow = 0.2f;

    // The sun's or moon's disc stands where the light comes from across the ground, but no higher
    // over the horizon than this (the sine of about 9 degrees): the views of the game look at most
    // a few degrees up, and a disc at the light's true height would never be seen.
    static constexpr float HighestDisc = 0.16f;
    // The unit direction towards the disc, from the direction towards the light; a light straight
    // overhead puts it ahead (+z).
    [[nodiscard]] static Vec3 DiscDirection(Vec3 toLight);

    // The sky's colour at the horizon, as the sky draws it there away from the disc: the colour to
    // clear a frame with, which shows past the far plane below the horizon.
    [[nodiscard]] static Color Horizon(Color sky, bool fog);

    Sky();
    Sky(const Sky&) = delete;
    Sky& operator=(const Sky&) = delete;
    ~Sky();

    // Over what the frame holds so far, where its depth is still the clear value.
    void Draw(const View& view);

private:
    struct Program {
        explicit Program(bool perVertex);
        GlShader Shader;
        GLint Forward, Right, Up, ToLight, Colour, Night, Fog, Drift, Cloudy;
    };
    Program perPixel_;
    Program perVertex_;
    GLuint clouds_ = 0;
    GLuint noVertices_ = 0;
};

}  // namespace engine
