#pragma once

#include <epoxy/gl.h>

namespace engine {

// A linked GL program from vertex and fragment source (GLSL 3.30 core, kept to what GLSL ES 3.00
// also has). Throws std::runtime_error with the driver's log when it does not build.
class GlShader {
public:
    GlShader(const char* vertexSource, const char* fragmentSource);
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    [[nodiscard]] GLuint Id() const noexcept { return program_; }
    // A uniform's location, looked up once by the caller and kept.
    [[nodiscard]] GLint Uniform(const char* name) const;

private:
    GLuint program_ = 0;
};

}  // namespace engine
