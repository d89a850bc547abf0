/*
 * Builds an OpenGL program from two GLSL sources and sets its uniforms by name. The constructor
 * compiles both stages through one helper, links them, and on failure throws with the driver's log
 * after deleting what it had made. The setters look locations up through a cache filled on first
 * use and write to whichever program is current, so Use must come before them.
 */
#include "engine/sdl/GlProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

GLuint Compile(GLenum kind, const std::string& source, bool es) {
    // GLSL wants #version ahead of everything else, so a caller's own #define lines may open the
    // source but never carry the version. ES fragment shaders have no default float precision,
    // hence the two precision lines.
    const std::string header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string full = header + source;
    const char* text = full.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The vector starts zeroed and holds at least one char, so a driver with no log still
        // yields a valid empty string.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource, bool es) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, es);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, es);
    } catch (...) {
        // A throwing constructor runs no destructor, so the vertex shader is freed here.
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so both can be released now.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program); }

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Location(const char* name) {
    auto it = locations.find(name);
    // A name the linker dropped gives -1, which is cached too; GL ignores uniform writes to -1.
    if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(program, name)).first;
    return it->second;
}

void GlProgram::Set(const char* name, const Matrix4x4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, value.m.data());
}

void GlProgram::SetMatrix3(const char* name, const Matrix4x4& value) {
    // Column by column, as GL reads it: m[1] is row 1 of column 0.
    const float m[9] = {value.At(0, 0), value.At(1, 0), value.At(2, 0), value.At(0, 1), value.At(1, 1),
                        value.At(2, 1), value.At(0, 2), value.At(1, 2), value.At(2, 2)};
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, m);
}

void GlProgram::Set(const char* name, Color value) { glUniform4f(Location(name), value.r, value.g, value.b, value.a); }

void GlProgram::Set(const char* name, Vector3 value) { glUniform3f(Location(name), value.x, value.y, value.z); }

void GlProgram::Set(const char* name, float x, float y, float z, float w) { glUniform4f(Location(name), x, y, z, w); }

void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }

} // namespace engine
