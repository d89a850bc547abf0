/*
 * Collects quads as plain triangles in a vector and sends them to OpenGL in one call when the run
 * ends. Transform and texture are held once for the whole run, so a change of either has to flush
 * what was gathered under the old value first. Quads are drawn in the order they were added.
 */
#include "engine/sdl/QuadBatch.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

const char* BatchVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* BatchFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace

QuadBatch::QuadBatch(bool es) {
    program = std::make_unique<GlProgram>(BatchVertex, BatchFragment, es);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A vertex is 9 floats, 36 bytes: position at byte 0, texture coordinates at 12, colour at 20.
    // Add must write them in this order.
    const GLsizei stride = vertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

void QuadBatch::Begin(const Matrix4x4& value) {
    // Flush applies the transform at draw time, so the waiting quads must go out before it is
    // replaced.
    Flush();
    transform = value;
}

int QuadBatch::Add(unsigned int quadTexture, const std::array<Vector3, 4>& corners, float uLeft, float vBottom, float uRight,
                    float vTop, Color color) {
    // Flush binds the member texture, so it has to run before the new one is stored. Quads with
    // textures 5, 5 and 7 return 0, 0 and 1; the last run waits for a Flush.
    const int calls = quadTexture != texture ? Flush() : 0;
    texture = quadTexture;
    const float uvs[4][2] = {{uLeft, vBottom}, {uRight, vBottom}, {uRight, vTop}, {uLeft, vTop}};
    // Two triangles: bottom left, bottom right, top right and bottom left, top right, top left.
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        const Vector3& p = corners[static_cast<size_t>(corner)];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, uvs[corner][0], uvs[corner][1], color.r, color.g, color.b, color.a});
    }
    return calls;
}

int QuadBatch::Flush() {
    if (vertices.empty()) return 0;
    program->Use();
    program->Set("uTransform", transform);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Gives the buffer new storage for each run, so the driver need not wait for earlier draws
    // that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    // Two quads are 108 floats, which makes 12 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / vertexFloats));
    vertices.clear();
    return 1;
}

void QuadBatch::WarmUp(unsigned int warmTexture) {
    Begin(Matrix4x4::Identity());
    // Under the identity transform the corners are clip coordinates, 0.04 of a range of 2, so the
    // square covers 2% of the target's width and height. The depth of 0.5 lies inside the clip
    // range.
    Add(warmTexture, {Vector3(0.0f, 0.0f, 0.5f), Vector3(0.04f, 0.0f, 0.5f), Vector3(0.04f, 0.04f, 0.5f), Vector3(0.0f, 0.04f, 0.5f)}, 0.0f,
        0.0f, 1.0f, 1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f));
    Flush();
}

} // namespace engine
