#pragma once

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"
#include "engine/sdl/GlProgram.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

// Textured, tinted quads gathered into runs that share a texture, each run drawn in one call: the texts of
// the world and of the screen (from the text atlases' pages) and the plain rectangles of the user interface
// between them. The caller sets the blend and depth state; a run is drawn when a quad of another texture
// comes, when the pass's transform changes and on Flush.
class QuadBatch {
public:
    // Needs a current OpenGL context; es: the context is OpenGL ES.
    explicit QuadBatch(bool es);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // The transform of the quads' corners from here on (a camera's view projection for world positions, an
    // orthographic projection of the screen for pixels); the run so far is drawn first.
    void Begin(const Matrix4x4& transform);
    // A quad of corners bottom left, bottom right, top right, top left, showing texture from uLeft, vBottom
    // (at the bottom left corner) to uRight, vTop, multiplied by color. Returns the calls made (0 or 1: the run
    // before it, of another texture).
    int Add(unsigned int texture, const std::array<Vector3, 4>& corners, float uLeft, float vBottom, float uRight, float vTop,
             Color color);
    // Draws the run; returns the calls made (0 or 1).
    int Flush();
    // The texture of the run so far, or 0 if there is none.
    unsigned int RunTexture() const { return vertices.empty() ? 0 : texture; }
    // Draws one quad with each state a pass uses, as a warm-up: the driver builds its shader variants.
    void WarmUp(unsigned int texture);

private:
    static constexpr int vertexFloats = 9; // position, texture coordinates, colour

    std::unique_ptr<GlProgram> program;
    unsigned int vao = 0, vbo = 0;
    std::vector<float> vertices;
    unsigned int texture = 0;
    Matrix4x4 transform = Matrix4x4::Identity();
};

} // namespace engine
