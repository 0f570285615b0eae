/*
 * Builds a GL program from two sources and owns it until destruction. The constructor compiles
 * both stages through Compile, which first adapts the text to the platform, then links them. A
 * failure at any stage releases the GL objects made so far and throws with the log, so a
 * constructed GlShader holds a linked program.
 */
#include "engine/render/gl_shader.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 compiles GLSL ES 3.00: the desktop's version line gives way to its own and to the
// precisions that ES asks a fragment shader to state.
std::string ForThisGl(const char* source) {
    std::string_view text(source);
    // The cut includes the line break: "#version 330 core\n" loses 18 characters.
    if (text.starts_with("#version")) text.remove_prefix(std::min(text.size(), text.find('\n') + 1));
    std::string es =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n"
        "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    es.append(text);
    return es;
}
#else
std::string_view ForThisGl(const char* source) {
    return source;
}
#endif

GLuint Compile(GLenum kind, const char* desktopSource) {
    GLuint shader = glCreateShader(kind);
    // Held in a local because the Emscripten variant returns a string that must outlive the
    // pointer passed to GL.
    const auto text = ForThisGl(desktopSource);
    const char* source = text.data();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("a shader does not compile: ") + log);
}

}  // namespace

GlShader::GlShader(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader has to be
        // released here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // While attached, the shaders are only marked for deletion; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return;
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("a shader program does not link: ") + log);
}

GlShader::~GlShader() {
    glDeleteProgram(program_);
}

GLint GlShader::Uniform(const char* name) const {
    // Gives -1 for a name that is not an active uniform, which glUniform calls silently ignore.
    return glGetUniformLocation(program_, name);
}

}  // namespace engine
