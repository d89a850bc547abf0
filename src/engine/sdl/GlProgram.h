#pragma once

#include "engine/Color.h"
#include "engine/Matrix4x4.h"

#include <string>
#include <unordered_map>

namespace engine {

// A linked OpenGL shader program. Sources are written once without a #version line; the program adds
// the one of the context (GLSL 3.30 core, or GLSL ES 3.00 on an ES context).
class GlProgram {
public:
    // Compiles and links; throws std::runtime_error with the compiler's log on failure.
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource, bool es);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    void Set(const char* name, const Matrix4x4& value);
    // The upper left 3×3 of value.
    void SetMatrix3(const char* name, const Matrix4x4& value);
    void Set(const char* name, Color value);
    void Set(const char* name, Vector3 value);
    void Set(const char* name, float x, float y, float z, float w);
    void Set(const char* name, float value);
    void Set(const char* name, int value);

private:
    int Location(const char* name);

    unsigned int program = 0;
    std::unordered_map<std::string, int> locations;
};

} // namespace engine
