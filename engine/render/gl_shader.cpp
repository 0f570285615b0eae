/*
 * Compiles two shader sources and links them into one program, which the object owns until its
 * destructor deletes it. Each build step checks its status and throws with the driver's log, first
 * deleting the GL objects made so far.
 */
#include "engine/render/gl_shader.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    // The log belongs to the shader, so it is read before the deletion.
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
        // A constructor that throws never reaches its destructor, so the vertex shader has to be
        // released here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks an attached shader for deletion; it goes once the program does.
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

// Gives -1 for a name that is not an active uniform, and glUniform calls silently ignore that
// location.
GLint GlShader::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

}  // namespace engine
