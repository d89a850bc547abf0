#include "engine/sdl/GlRenderer.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasOrder.h"
#include "engine/Engine.h"
#include "engine/Frustum.h"
#include "engine/GameObject.h"
#include "engine/GroundShadow.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Mathf.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/QualitySettings.h"
#include "engine/RectTransform.h"
#include "engine/RenderSettings.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/sdl/PngFile.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <cmath>

namespace engine {

namespace {

// The lit program's sources, for its three variants: FACE is "flat" in the two for meshes whose faces each
// have one normal and one colour (see GpuMesh::facetted), empty in the other. FACE_LIGHT is 1 in the one of
// those for faces seen from the front only (back faces culled): each face's colour, normal, ambient light
// and lit colour are then worked out once, at its corner, instead of at each of its pixels, and only the rim
// and the fog, which follow the distance to the camera, are left to the pixels.
const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per instance: the model matrix by columns, then the normal matrix by columns.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormalMatrix0;
layout(location = 8) in vec3 aNormalMatrix1;
layout(location = 9) in vec3 aNormalMatrix2;
uniform mat4 uViewProjection;
out vec3 vWorld;
FACE out vec3 vNormal;
#if FACE_LIGHT
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
flat out vec4 vBase;
flat out vec3 vAmbient;
flat out vec3 vLight; // the face's colour lit by the light and the ambient light, before the rim
#else
FACE out vec4 vColor;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
#if FACE_LIGHT
    vec3 n = normalize(vNormal);
    vNormal = n;
    vBase = uColor * aColor;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vAmbient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    vLight = vBase.rgb * (vAmbient + uLightColor * diffuse);
#else
    vColor = aColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

// With uLit at 0 the base colour passes unlit, but emission and fog still apply. The rim adds at
// most 0.15 of the ambient light, where the surface turns edge-on to the camera. The FACE_LIGHT
// variant never flips its normal, so it fits draws with back faces culled only. uFogParams holds
// start, end and density: with linear fog from 10 to 50, a point at distance 20 gets f = 30 / 40 =
// 0.75 and keeps three quarters of its colour.
const char* LitFragment = R"(
in vec3 vWorld;
FACE in vec3 vNormal;
#if FACE_LIGHT
flat in vec4 vBase;
flat in vec3 vAmbient;
flat in vec3 vLight;
#else
FACE in vec4 vColor;
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
void main() {
#if FACE_LIGHT
    vec4 base = vBase;
#else
    vec4 base = uColor * vColor;
#endif
    vec3 rgb = base.rgb;
    // Every fragment of the frame runs this: the distance to the camera serves the rim and the fog, and the
    // rim's cube is two products (a software rasterizer pays dearly for pow).
    vec3 fromCamera = vWorld - uCameraPosition;
    float d = length(fromCamera);
    if (uLit == 1) {
#if FACE_LIGHT
        vec3 n = vNormal;
        vec3 ambient = vAmbient;
        vec3 lit = vLight;
#else
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
#endif
        float facing = 1.0 - max(dot(n, -fromCamera / max(d, 0.0001)), 0.0);
        float rim = facing * facing * facing * 0.15;
        rgb = lit + ambient * rim;
    }
    rgb += uEmission;
    // The rasterizer runs both sides of a branch on a uniform, so the two exponential kinds share one exp.
    if (uFogMode != 0) {
        float f = 1.0;
        if (uFogMode == 1) f = (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001);
        else {
            float x = uFogParams.z * d;
            f = exp(-(uFogMode == 2 ? x : x * x));
        }
        rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// The corner of the unit square serves as texture coordinate too, so v = 0, the first row of the
// texture's data, lies on the edge where y is 0.
const char* SpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uTransform;
out vec2 vUv;
void main() {
    vUv = aCorner;
    gl_Position = uTransform * vec4(aCorner, 0.0, 1.0);
}
)";

// The product is not premultiplied by its alpha, which is why the passes that blend it use
// GL_SRC_ALPHA for the colour.
const char* SpriteFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

// One triangle made from the vertex index alone, with no buffer: indices 0, 1, 2 give corners
// (0,0), (2,0), (0,2), hence (-1,-1), (3,-1), (-1,3), which covers the whole view. Both z and w
// are 1, so its depth is exactly the far plane's.
const char* SkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The sky's source, for both its variants: SUN is 1 in the one that adds the sun's disc and glow, 0 in the
// other (a software rasterizer shades what a branch on a uniform skips, so the sun's powers would be paid
// on every pixel of a sky without it).
const char* SkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
#if SUN
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
#endif
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float t = direction.y;
    // One power for both halves: the same value as the power of t above the horizon and of -t below it.
    vec3 rgb = mix(uHorizon, t >= 0.0 ? uTop : uBottom, pow(abs(t), 0.6));
#if SUN
    float s = max(dot(direction, -uSunDirection), 0.0);
    rgb += uSunColor * (smoothstep(0.9990, 0.9995, s) + pow(s, 64.0) * 0.35);
#endif
    fragColor = vec4(rgb, 1.0);
}
)";

// A mesh that passed one camera's culling, with what its draw needs. It lives for one DrawCamera
// call: the mesh is shared so that it cannot go away before the draw, while the renderer is
// borrowed from the frame's list.
struct DrawItem {
    const MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 model;
    // View-space z of the centre of the mesh's bounds; larger means farther from the camera.
    float depth;
};

// Alpha stays as it is. Channels are not clamped, so an intensity above 1 can lift them over 1.
Color Scaled(Color c, float intensity) { return {c.r * intensity, c.g * intensity, c.b * intensity, c.a}; }

// Whether every triangle of mesh has the same normal and the same colour at its three corners, as the
// flat-shaded models have: drawn with the lit program's facetted variant, it looks exactly the same, and a
// software rasterizer sets up and interpolates seven fewer values per triangle and pixel.
bool IsFacetted(const Mesh& mesh) {
    const std::vector<uint32_t>& indices = mesh.Indices();
    const auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // Incomplete indices at the end are ignored, and a mesh without a triangle counts as facetted.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const Vector3 na = mesh.Normals()[a], nb = mesh.Normals()[b], nc = mesh.Normals()[c];
        // The comparison is exact, since a flat input takes one corner's value for the whole
        // triangle and even a small difference would change the picture. A NaN equals nothing, so
        // such a mesh falls back to the smooth program.
        if (!(na.x == nb.x && na.y == nb.y && na.z == nb.z && na.x == nc.x && na.y == nc.y && na.z == nc.z)) return false;
        if (!same(mesh.Colors()[a], mesh.Colors()[b]) || !same(mesh.Colors()[a], mesh.Colors()[c])) return false;
    }
    return true;
}

// The lit program's inputs in the bound vertex array: position, normal and colour interleaved from the bound
// vertex buffer (ten floats a vertex), and each instance's matrices from instanceBuffer (instanceFloats
// floats an instance).
void PointLitAttributes(GLuint instanceBuffer, int instanceFloats) {
    // A vertex takes 40 bytes: position at 0, normal at 12, colour at 24. Upload and WarmUp write
    // their vertices in this order, so a change here must be made there as well.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // The instances' matrices come from the shared instance buffer, one set per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // An attribute pointer records the buffer bound at the moment it is set, so the instance
    // buffer had to be bound after the vertex attributes and before these. It is still bound on
    // return, and WarmUp counts on that when it fills it.
    const GLsizei instanceStride = static_cast<GLsizei>(instanceFloats * sizeof(float));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        // A divisor of 1 moves the attribute on once per instance; at the default of 0 each vertex
        // would read another matrix.
        glVertexAttribDivisor(3 + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(7 + column);
        // The normal matrix follows the model matrix's 16 floats, so its column 1 starts at float
        // 19, byte 76. The instance data must therefore be 16 floats and then 9, each by columns.
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>((16 + column * 3) * sizeof(float)));
        glVertexAttribDivisor(7 + column, 1);
    }
}

} // namespace

// Needs a current GL context, and throws what GlProgram throws when a shader fails to compile or
// link.
GlRenderer::GlRenderer(bool es) : es(es) {
    // The same defines go before both stages, because the flat qualifiers and the set of values
    // passed between them must agree for the program to link.
    const auto lit = [es](const char* defines) {
        return std::make_unique<GlProgram>(std::string(defines) + LitVertex, std::string(defines) + LitFragment, es);
    };
    litProgram = lit("#define FACE\n#define FACE_LIGHT 0\n");
    facettedProgram = lit("#define FACE flat\n#define FACE_LIGHT 0\n");
    frontFacesProgram = lit("#define FACE flat\n#define FACE_LIGHT 1\n");
    glGenBuffers(1, &instanceVbo);
    spriteProgram = std::make_unique<GlProgram>(SpriteVertex, SpriteFragment, es);
    skyProgram = std::make_unique<GlProgram>(SkyVertex, std::string("#define SUN 0\n") + SkyFragment, es);
    quads = std::make_unique<QuadBatch>(es);
    // Two triangles over the unit square, counter-clockwise with y up. DrawCamera makes clockwise
    // the front, so culling has to be off wherever this quad is drawn upright.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // A core context refuses to draw without a bound vertex array, even when the shader reads no
    // attribute, as the sky's does not.
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);

    // A single white texel lets untextured shapes go through the textured shaders: multiplied by
    // white, their colour comes out unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture without them would be incomplete
    // and not sample its texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The ground shadow: a soft disc, opaque in the middle, fading out to the edge.
    const int blobSize = 64;
    // All bytes start at 255 and only the alpha is written below, so the disc is white and takes
    // its colour from the tint it is drawn with.
    std::vector<uint8_t> blob(static_cast<size_t>(blobSize * blobSize * 4), 255);
    for (int y = 0; y < blobSize; ++y)
        for (int x = 0; x < blobSize; ++x) {
            // Measured at texel centres, from about -0.984 at x = 0 to 0.984 at x = 63, which
            // makes the disc symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / blobSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / blobSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full strength up to a radius of 0.4, then a fall to 0 at radius 1, squared for a
            // softer edge. At r = 0.7, a is 0.5 and the stored alpha is 63.
            const float a = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
            blob[static_cast<size_t>((y * blobSize + x) * 4 + 3)] = static_cast<uint8_t>(a * a * 255.0f);
        }
    glGenTextures(1, &blobTexture);
    glBindTexture(GL_TEXTURE_2D, blobTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, blobSize, blobSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, blob.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // EnsureTargets holds the wanted sample count to this limit.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
}

// The context must still be current here and until the members are gone, since the programs held
// by pointer delete their GL objects after this body has run.
GlRenderer::~GlRenderer() {
    for (auto& [id, mesh] : meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [id, texture] : textures) glDeleteTextures(1, &texture.id);
    FreeTarget(scene);
    FreeTarget(resolve);
    FreeTarget(present);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &blobTexture);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &quadVbo);
}

void GlRenderer::MakeTarget(Target& target, int width, int height, int samples, bool withDepth) {
    // Whatever the target held is released first, so a resize is simply another call. The new
    // framebuffer stays bound on return, and callers bind the one they want next.
    FreeTarget(target);
    target.width = width;
    target.height = height;
    target.samples = samples;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // A single-sampled colour is a texture, which CopyTarget draws from.
    if (samples > 0) {
        glGenRenderbuffers(1, &target.color);
        glBindRenderbuffer(GL_RENDERBUFFER, target.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    } else {
        target.colorIsTexture = true;
        glGenTextures(1, &target.color);
        glBindTexture(GL_TEXTURE_2D, target.color);
        // No filter is set here: CopyTarget sets both before each use, and without that the
        // texture could not be sampled, having no mipmaps.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        // Depth and colour must have the same number of samples, or the framebuffer is incomplete.
        if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
}

void GlRenderer::FreeTarget(Target& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    // Textures and renderbuffers are numbered separately in GL, so the flag has to tell which kind
    // of name color is.
    if (target.color && target.colorIsTexture) glDeleteTextures(1, &target.color);
    else if (target.color) glDeleteRenderbuffers(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    // Resetting the struct makes a second call harmless and leaves fbo at 0, which the other
    // methods read as "no such target".
    target = {};
}

void GlRenderer::EnsureTargets(int width, int height, float renderScale, int antiAliasing) {
    // Scales below 0.375 are raised to it and those above 1 lowered: for a window of 1280×720, a
    // scale of 0.5 gives 640×360, and 0.1 gives 480×270.
    const float scale = std::clamp(renderScale, 0.375f, 1.0f);
    const int renderWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int renderHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    int samples = antiAliasing;
    // Rounds down to 8, 4, 2 or none: 6 becomes 4, 3 becomes 2, and 1 turns multisampling off.
    samples = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    samples = std::min(samples, maxSamples);
    // Storage is made anew only when one of these three values changes. The resolve target depends
    // on the same three, so it is kept in step inside this branch alone.
    if (scene.width != renderWidth || scene.height != renderHeight || scene.samples != samples) {
        MakeTarget(scene, renderWidth, renderHeight, samples, true);
        if (samples > 0) MakeTarget(resolve, renderWidth, renderHeight, 0, false);
        else FreeTarget(resolve);
    }
    // A scene of the window's size, single-sampled, is the target the canvases go over: a copy to a second
    // target would only cost a pass over every pixel, and the wait for the scene's last pixel before it.
    if (renderWidth == width && renderHeight == height && samples == 0) FreeTarget(present);
    else if (present.width != width || present.height != height) MakeTarget(present, width, height, 0, false);
}

// The target that ends up holding the finished frame. The canvases, the copy to the window and
// ReadFrame all ask here, so they agree on it. When it is the scene itself, EnsureTargets has seen
// to it that the scene is single-sampled, and so a texture CopyTarget can read.
const GlRenderer::Target& GlRenderer::Shown() const { return present.fbo ? present : scene; }

const GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    // A new id gets an empty entry, whose vao of 0 marks it as not uploaded. The pointer returned
    // leads into this cache, so it is for use before the SweepCaches at the end of the frame.
    GpuMesh& gpu = meshes[mesh->Id()];
    if (gpu.vao != 0 && gpu.version == mesh->Version()) return &gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Only a weak reference, so the cache does not keep a mesh alive; SweepCaches finds the
    // expired ones.
    gpu.mesh = mesh;
    gpu.version = mesh->Version();
    std::vector<float> interleaved;
    interleaved.reserve(mesh->VertexCount() * 10);
    for (size_t i = 0; i < mesh->VertexCount(); ++i) {
        const Vector3 p = mesh->Positions()[i], n = mesh->Normals()[i];
        const Color c = mesh->Colors()[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    // The vertex array goes first because it records the index buffer bound while it is current.
    // The vertex buffer must be bound as well by the time PointLitAttributes sets the pointers.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    PointLitAttributes(instanceVbo, instanceFloats);
    // Unbound at once, so that a later bind of some other index buffer cannot end up in this
    // mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh->Indices().size());
    // Worked out once per version, since it walks every triangle; drawInstances picks the program
    // by it.
    gpu.facetted = IsFacetted(*mesh);
    return &gpu;
}

unsigned int GlRenderer::TextureFor(const std::shared_ptr<Texture2D>& texture) {
    // Without a texture the white one stands in, so the caller's colour shows plain.
    if (!texture) return whiteTexture;
    GpuTexture& gpu = textures[texture->Id()];
    if (gpu.id != 0 && gpu.version == texture->Version()) return gpu.id;
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    gpu.texture = texture;
    gpu.version = texture->Version();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The whole image is specified again under the same GL name, so a new version may also have
    // another size. Row 0 of the pixels lands at v = 0, the bottom edge of a canvas sprite.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.id;
}

void GlRenderer::SweepCaches() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        // The cached GL objects outlive their mesh until this sweep. It runs after the frame's
        // last draw, when no GpuMesh pointer from Upload is in use any more; erase gives the next
        // entry, so the loop itself must not advance then.
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    text.EndFrame();
}

void GlRenderer::Render(Engine& engine, int width, int height) {
    stats = {};
    // A window with no width or height still gets targets of one pixel, which also keeps the
    // cameras' aspect ratio from dividing by zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    EnsureTargets(width, height, QualitySettings::RenderScale(), QualitySettings::AntiAliasing());
    stats.renderWidth = scene.width;
    stats.renderHeight = scene.height;
    stats.samples = scene.samples;

    CollectScene(engine);
    // With no enabled light these stay, and black adds nothing: lit meshes then show their ambient
    // light alone.
    lightColor = Color::Black();
    lightDirection = {0.0f, -1.0f, 0.0f};
    // The first enabled light in the order of the engine's objects lights the frame; later ones
    // have no effect.
    for (Light* light : frameScene.lights) {
        if (!light->Enabled()) continue;
        lightDirection = light->GetTransform()->Forward().Normalized();
        lightColor = Scaled(light->GetColor(), light->Intensity());
        break;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, scene.width, scene.height);
    // Clears obey both the scissor and the depth mask, so either one left over from an earlier
    // pass would keep part of the target, or its depth, from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Sorted in a copy, lowest depth first, so that cameras with a higher depth draw over the
    // others; those of equal depth keep the order of their objects.
    std::vector<Camera*> cameras = frameScene.cameras;
    std::erase_if(cameras, [](Camera* c) { return !c->Enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    for (Camera* camera : cameras) DrawCamera(*camera, scene.width, scene.height);

    if (present.fbo) {
        const Target& source = ResolveScene();
        // A separate target of the scene's own size exists only for a multisampled scene, so the
        // source here is the already resolved copy. Any other size goes through the filtered copy
        // below.
        if (source.width == width && source.height == height) {
            // Of the same size and format: a plain copy, with no shader at all.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, present.fbo);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            CopyTarget(source, present.fbo, width, height, true);
        }
    }

    // The canvases are drawn after the scaling, at the window's full resolution, so a low render
    // scale blurs the scene but not its texts and images.
    glBindFramebuffer(GL_FRAMEBUFFER, Shown().fbo);
    glViewport(0, 0, width, height);
    DrawCanvases(width, height);

    // Source and window have the same size, so unfiltered sampling carries each pixel over
    // unchanged.
    CopyTarget(Shown(), 0, width, height, false);
    SweepCaches();
}

void GlRenderer::WarmUp(int width, int height, float renderScale, int antiAliasing) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Made with the caller's settings, so that the draws below meet the same sample count and the
    // same copies as frames drawn with those settings.
    EnsureTargets(width, height, renderScale, antiAliasing);

    // A small triangle for the lit program, one instance, and textures of the kinds sprites are: drivers
    // build a variant for each texture format, filter and power-of-two size, so there is one of each shape
    // (power of two or not, across and down) beside the white and shadow textures, and the texts' pages.
    const float vertices[] = {-0.02f, -0.02f, 0.5f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                              0.02f,  -0.02f, 0.5f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                              0.0f,   0.02f,  0.5f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const uint32_t indices[] = {0, 1, 2};
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    PointLitAttributes(instanceVbo, instanceFloats);
    const Matrix4x4 identity = Matrix4x4::Identity();
    // One instance laid out as drawInstances does it: the 16 floats of the model matrix, then 9
    // for the normals.
    instanceData.assign(identity.m.begin(), identity.m.end());
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) instanceData.push_back(identity.At(row, column));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
    // Neither side a power of two, then only the width, then only the height. The one 4×4 block of
    // white pixels is large enough for all three.
    const int shapes[][2] = {{3, 3}, {4, 3}, {3, 4}};
    GLuint shapeTextures[3] = {};
    glGenTextures(3, shapeTextures);
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, shapeTextures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, shapes[i][0], shapes[i][1], 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const Matrix4x4 small = Matrix4x4::Scale({0.04f, 0.04f, 1.0f});
    // Alpha 0, so where blending is on these draws leave the target's pixels as they were. What
    // the unblended ones write is gone by the next Render, which clears the scene first.
    const Color clear(1.0f, 1.0f, 1.0f, 0.0f);

    // The scene's target, in the states of a camera's draws (see DrawCamera).
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, scene.width, scene.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, scene.width, scene.height);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glBindVertexArray(vao);
    for (GlProgram* program : {litProgram.get(), facettedProgram.get(), frontFacesProgram.get()}) {
        program->Use();
        // Uniform values stay with their program, so the second round of lit draws further down
        // does not set them again.
        program->Set("uViewProjection", identity);
        program->Set("uColor", clear);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    }
    // The sky as DrawSky draws it (which reads the scene's settings, and so is not called here).
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    skyProgram->Use();
    skyProgram->Set("uInverseViewProjection", identity);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // DrawSprite expects this program to be current already.
    spriteProgram->Use();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    DrawSprite(small, blobTexture, clear);
    glDisable(GL_POLYGON_OFFSET_FILL);
    quads->WarmUp(text.FirstPage(true));
    // DrawSprite has bound the sprite quad's vertex array, so the triangle's must come back. This
    // second round repeats the lit draws as transparent meshes have them: blended, unculled and
    // without depth writes.
    glBindVertexArray(vao);
    for (GlProgram* program : {litProgram.get(), facettedProgram.get(), frontFacesProgram.get()}) {
        program->Use();
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // The copies to the window's size, unless the scene is drawn at it: the multisample resolve, then the
    // scaled copy (one of the same size is a plain copy, which needs no shader).
    if (present.fbo) CopyTarget(ResolveScene(), present.fbo, width, height, true);

    // The canvases, in the states of DrawCanvases, with every kind of texture: the screen texts' page (with
    // the plain rectangles' white) and sprites.
    glBindFramebuffer(GL_FRAMEBUFFER, Shown().fbo);
    // From here on at the window's size, as in Render once the scene has been copied.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    for (const GLuint texture : {text.FirstPage(false), whiteTexture, shapeTextures[0], shapeTextures[1], shapeTextures[2]})
        quads->WarmUp(texture);
    glDisable(GL_BLEND);

    CopyTarget(Shown(), 0, width, height, false);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(3, shapeTextures);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    // Waits until GL has carried out all of this, so that the work is paid for here and not in the
    // first frame.
    glFinish();
    // DrawSprite has counted its draw; the numbers are for real frames only.
    stats = {};
}

const GlRenderer::Target& GlRenderer::ResolveScene() {
    // Multisampled colour sits in a renderbuffer, which no shader here can read, so it is first
    // blitted into a texture. Such a blit cannot scale, which is why resolve has exactly the
    // scene's size. Without multisampling the scene is returned as it is, at no cost.
    if (scene.samples == 0) return scene;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
    glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return resolve;
}

void GlRenderer::CopyTarget(const Target& source, unsigned int framebuffer, int width, int height, bool smooth) {
    // The source must be single-sampled, its colour being read as a texture, and must not belong
    // to the framebuffer written to. Every test and blend is switched off because the copy follows
    // passes that leave them in various states, and it has to replace every pixel.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, source.color);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Filters belong to the texture, not to the draw, and one target may be copied both ways, so
    // they are set each time.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    spriteProgram->Use();
    // Stretches the unit square over clip space, x to 2x - 1: corner (0,0) goes to (-1,-1) and
    // (1,1) stays at (1,1).
    spriteProgram->Set("uTransform", Matrix4x4::Translate({-1.0f, -1.0f, 0.0f}) * Matrix4x4::Scale({2.0f, 2.0f, 1.0f}));
    spriteProgram->Set("uColor", Color::White());
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Unbound so that a later pass can draw into this target without its texture still being set
    // for reading.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::DrawSky(const Matrix4x4& viewProjection, Vector3 cameraPosition) {
    // Below quality level 2 a procedural sky is drawn as a plain gradient.
    const bool sun = RenderSettings::GetSkyMode() == SkyMode::Procedural && QualitySettings::Level() >= 2;
    // The game's scenes have gradient skies: the sun's variant is made, and built by the driver, on first use.
    if (sun && !sunSkyProgram)
        sunSkyProgram = std::make_unique<GlProgram>(SkyVertex, std::string("#define SUN 1\n") + SkyFragment, es);
    GlProgram& program = sun ? *sunSkyProgram : *skyProgram;
    program.Use();
    // The shader takes each pixel back through this inverse to a point on the far plane; the line
    // from the camera to it is the direction whose height picks the colour.
    program.Set("uInverseViewProjection", viewProjection.Inverse());
    program.Set("uCameraPosition", cameraPosition);
    auto rgb = [](Color c) { return Vector3(c.r, c.g, c.b); };
    program.Set("uTop", rgb(RenderSettings::SkyTopColor()));
    program.Set("uHorizon", rgb(RenderSettings::SkyHorizonColor()));
    program.Set("uBottom", rgb(RenderSettings::SkyBottomColor()));
    if (sun) {
        // The sun follows the light Render chose for the frame, so sky and shading agree; with no
        // light it is black and adds nothing.
        program.Set("uSunDirection", lightDirection);
        program.Set("uSunColor", rgb(lightColor));
    }
    // On the far plane (the depth the buffer was cleared to), behind everything drawn before it.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value, so GL_LESS would reject it everywhere; with
    // GL_LEQUAL it fills just the pixels no nearer mesh has claimed.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The sky's triangle runs counter-clockwise, a back face under DrawCamera's setting, and would
    // be culled. Culling stays off afterwards, as the blended draws that follow want it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

// The caller sets up spriteProgram, blending and depth state; only the sprite's own values are set
// here. The quad's vertex array is left bound.
void GlRenderer::DrawSprite(const Matrix4x4& transform, unsigned int texture, Color color) {
    spriteProgram->Set("uTransform", transform);
    spriteProgram->Set("uColor", color);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats.drawCalls;
}

void GlRenderer::CollectScene(const Engine& engine) {
    frameScene.cameras.clear();
    frameScene.lights.clear();
    frameScene.renderers.clear();
    frameScene.shadows.clear();
    frameScene.texts.clear();
    frameScene.allTexts.clear();
    frameScene.canvasObjects.clear();
    // Keyed by the transforms' addresses and right only while nothing moves, so the matrices are
    // thrown away each frame.
    frameScene.worldMatrices.clear();
    // One walk over the active objects for the whole frame. None of these component classes has a subclass,
    // so the exact type tells them apart: far cheaper than a cast to each for every component of a scene of
    // thousands.
    for (const GameObject* object : engine.Objects()) {
        // Enabled is not looked at here; the passes test it on each component themselves.
        if (object->IsDestroyRequested() || !object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            Component* c = component.get();
            const std::type_info& type = typeid(*c);
            // A static_cast checks nothing at run time, so it holds only because the exact type
            // has just been compared.
            if (type == typeid(MeshRenderer)) frameScene.renderers.push_back(static_cast<MeshRenderer*>(c));
            else if (type == typeid(TextLabel)) frameScene.allTexts.push_back(static_cast<TextLabel*>(c));
            else if (type == typeid(GroundShadow)) frameScene.shadows.push_back(static_cast<GroundShadow*>(c));
            else if (type == typeid(Camera)) frameScene.cameras.push_back(static_cast<Camera*>(c));
            else if (type == typeid(Light)) frameScene.lights.push_back(static_cast<Light*>(c));
        }
    }
    // The canvases draw their own texts; the cameras draw the others.
    for (const Canvas* canvas : Canvas::Made()) frameScene.canvasObjects.push_back(canvas->GetGameObject());
    // Runs after the canvas objects are collected, since UnderCanvas searches that list; earlier,
    // every label would count as world text.
    for (TextLabel* label : frameScene.allTexts)
        if (!UnderCanvas(label->GetGameObject())) frameScene.texts.push_back(label);
}

bool GlRenderer::UnderCanvas(const GameObject* object) const {
    // A scene has a few canvases: a look through them at each parent is cheaper than any map.
    const std::vector<const GameObject*>& canvases = frameScene.canvasObjects;
    // Starts at the object itself, so a label sitting right on a canvas counts as under it.
    for (const GameObject* o = object; o; o = o->Parent())
        if (std::find(canvases.begin(), canvases.end(), o) != canvases.end()) return true;
    return false;
}

void GlRenderer::DrawCamera(const Camera& camera, int width, int height) {
    const Rect r = camera.ViewportRect();
    // The viewport is given in fractions of the target, from its lower left corner. On 1280×720, a
    // rect of (0.5, 0, 0.5, 1) gives x 640, width 640 and height 720; the width and height below
    // are at least 1, which keeps the aspect ratio finite.
    const int vx = static_cast<int>(std::lround(r.x * width)), vy = static_cast<int>(std::lround(r.y * height));
    const int vw = std::max(1, static_cast<int>(std::lround(r.width * width)));
    const int vh = std::max(1, static_cast<int>(std::lround(r.height * height)));
    glViewport(vx, vy, vw, vh);
    // Clears ignore the viewport, so without the scissor a camera on part of the screen would wipe
    // what the others have drawn.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    const Vector3 cameraPosition = camera.GetTransform()->Position();
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const Matrix4x4 projection = Matrix4x4::Perspective(camera.FieldOfView(), static_cast<float>(vw) / static_cast<float>(vh),
                                                        camera.NearClipPlane(), camera.FarClipPlane());
    const Matrix4x4 viewProjection = projection * view;

    glDepthMask(GL_TRUE);
    // The sky is drawn after the opaque meshes, on the far plane, so that only what they leave uncovered is
    // shaded.
    bool drawSky = false;
    switch (camera.ClearFlags()) {
    case CameraClear::Sky:
        if (RenderSettings::GetSkyMode() != SkyMode::None) {
            // The colour is left alone: the sky will paint every pixel of the viewport the opaque
            // meshes do not cover. With the sky mode at None nothing would, so that case falls
            // through to the plain colour.
            glClear(GL_DEPTH_BUFFER_BIT);
            drawSky = true;
            break;
        }
        [[fallthrough]];
    case CameraClear::SolidColor: {
        const Color c = camera.BackgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::DepthOnly:
        // Keeps the colours of the cameras before it and forgets their depth, so that this
        // camera's meshes draw over them whatever their distance.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    }

    const Frustum frustum(viewProjection, cameraPosition, camera.CullsFogged() ? RenderSettings::FogCompleteDistance() : 0.0f);
    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* renderer : frameScene.renderers) {
        if (!renderer->Enabled() || renderer->IsStaticBatched() || !renderer->SharedMaterial()) continue;
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh() || filter->SharedMesh()->Indices().empty()) continue;
        // The model matrix is stored in the item, so the culling, the depth, and later the
        // instance data all use one result.
        DrawItem item{renderer, filter->SharedMesh(), LocalToWorldMatrix(*renderer->GetTransform()), 0.0f};
        if (!frustum.Intersects(item.model, item.mesh->BoundsMin(), item.mesh->BoundsMax())) continue;
        const Mesh& mesh = *item.mesh;
        // One depth for the whole mesh, taken at the centre of its bounds, so large meshes that
        // reach into each other are ordered by their centres only.
        item.depth = view.MultiplyPoint(item.model.MultiplyPoint((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f)).z;
        if (renderer->SharedMaterial()->IsTransparent()) transparent.push_back(std::move(item));
        else opaque.push_back(std::move(item));
    }
    // Opaque meshes near to far, so that the depth test spares the shading of what they hide; transparent
    // ones far to near, so that they blend over what lies behind them.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    // Meshes at equal depth keep the order of their objects, which stops them from swapping places
    // from frame to frame.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    Color sky = RenderSettings::AmbientSkyColor(), equator = RenderSettings::AmbientEquatorColor(),
          ground = RenderSettings::AmbientGroundColor();
    // Skybox mode takes all three ambient colours from the sky's gradient and Flat uses the sky's
    // for each direction; any other mode keeps the three as set. The intensity is multiplied in
    // when the uniforms are set.
    if (RenderSettings::GetAmbientMode() == AmbientMode::Skybox) {
        sky = RenderSettings::SkyTopColor();
        equator = RenderSettings::SkyHorizonColor();
        ground = RenderSettings::SkyBottomColor();
    } else if (RenderSettings::GetAmbientMode() == AmbientMode::Flat) {
        equator = ground = sky;
    }
    const float ambient = RenderSettings::AmbientIntensity();
    // These numbers are the ones LitFragment tests: 0 for no fog, 1 linear, 2 exponential, 3
    // exponential squared.
    int fogMode = 0;
    if (RenderSettings::Fog()) {
        switch (RenderSettings::GetFogMode()) {
        case FogMode::Linear: fogMode = 1; break;
        case FogMode::Exponential: fogMode = 2; break;
        case FogMode::ExponentialSquared: fogMode = 3; break;
        }
    }
    const Color fogColor = RenderSettings::FogColor();
    // Uniforms belong to one program, so each of the three needs the camera's values, whichever of
    // them the meshes turn out to use.
    for (GlProgram* program : {litProgram.get(), facettedProgram.get(), frontFacesProgram.get()}) {
        program->Use();
        program->Set("uViewProjection", viewProjection);
        program->Set("uCameraPosition", cameraPosition);
        program->Set("uLightDirection", lightDirection);
        program->Set("uLightColor", Vector3(lightColor.r, lightColor.g, lightColor.b));
        program->Set("uAmbientSky", Vector3(sky.r, sky.g, sky.b) * ambient);
        program->Set("uAmbientEquator", Vector3(equator.r, equator.g, equator.b) * ambient);
        program->Set("uAmbientGround", Vector3(ground.r, ground.g, ground.b) * ambient);
        program->Set("uFogMode", fogMode);
        program->Set("uFogParams", Vector3(RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                                           RenderSettings::FogDensity()));
        program->Set("uFogColor", Vector3(fogColor.r, fogColor.g, fogColor.b));
    }
    GlProgram* inUse = nullptr; // the first draw takes its program
    bool backFacesCulled = true; // the opaque meshes' draws, not the transparent ones'

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Draws the items that share mesh and material (those of items[0]) in one call, one instance each.
    auto drawInstances = [this, &inUse, &backFacesCulled](const std::vector<const DrawItem*>& items) {
        const DrawItem& first = *items.front();
        const Material& material = *first.renderer->SharedMaterial();
        // Upload binds and unbinds vertex arrays when a mesh is new or changed, so it has to come
        // before this draw binds its own.
        const GpuMesh* gpu = Upload(first.mesh);
        // The front-face program lights a face once and never turns its normal, which holds only
        // while back faces are culled. Transparent meshes show both sides, so their facetted ones
        // take the variant that flips it.
        GlProgram* program = !gpu->facetted ? litProgram.get() : backFacesCulled ? frontFacesProgram.get() : facettedProgram.get();
        if (program != inUse) {
            program->Use();
            inUse = program;
        }
        instanceData.clear();
        for (const DrawItem* item : items) {
            instanceData.insert(instanceData.end(), item->model.m.begin(), item->model.m.end());
            // The inverse transpose keeps normals at right angles to a surface scaled unevenly: a
            // scale of (2, 1, 1) halves a normal's x, where the model matrix would double it. The
            // shader makes the length 1 again.
            const Matrix4x4 normal = item->model.Inverse().Transposed();
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row) instanceData.push_back(normal.At(row, column));
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // 25 floats an instance, so three instances send 75 floats, 300 bytes. Giving the buffer
        // new storage for each draw spares the driver from waiting for earlier draws that still
        // read the old data; the vertex arrays refer to the buffer by name and need no change.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                     GL_STREAM_DRAW);
        program->Set("uColor", material.GetColor());
        const Color e = material.Emission();
        program->Set("uEmission", Vector3(e.r, e.g, e.b));
        program->Set("uLit", material.Lit() ? 1 : 0);
        glBindVertexArray(gpu->vao);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(items.size()));
        ++stats.drawCalls;
        stats.meshesDrawn += static_cast<int>(items.size());
        // Multiplied as 64-bit numbers, so large meshes with many instances do not overflow.
        stats.trianglesDrawn += static_cast<long long>(gpu->indexCount / 3) * static_cast<long long>(items.size());
    };
    auto drawMesh = [&drawInstances](const DrawItem& item) { drawInstances({&item}); };
    glDisable(GL_BLEND);
    // Opaque meshes that share a mesh and a material go in one call, in the order of their nearest one; the
    // depth test makes the order of opaque draws matter for speed only.
    std::vector<std::vector<const DrawItem*>> groups;
    std::map<std::pair<const Mesh*, const Material*>, size_t> groupOf;
    for (const DrawItem& item : opaque) {
        const auto key = std::make_pair(item.mesh.get(), item.renderer->SharedMaterial().get());
        // For a new pair, the current number of groups is the index its group is about to get.
        // With items A, B, A from near to far, the groups become {A, A} and {B}, each placed by
        // its nearest item.
        const auto [found, isNew] = groupOf.try_emplace(key, groups.size());
        if (isNew) groups.emplace_back();
        // The groups point into opaque, which must not grow or be sorted again until they are
        // drawn.
        groups[found->second].push_back(&item);
    }
    for (const auto& group : groups) drawInstances(group);
    if (drawSky) DrawSky(viewProjection, cameraPosition);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.25 over 1
    // gives 0.25 + 1 × 0.75 = 1. With the colour's factors it would fall to 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque meshes still hide what lies behind them, but blended
    // surfaces write no depth and so cannot cut each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    backFacesCulled = false;
    if (QualitySettings::Level() >= 1) {
        spriteProgram->Use();
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the shadows slightly towards the camera in depth, or they would flicker against
        // the ground they lie on.
        glPolygonOffset(-1.0f, -1.0f);
        for (GroundShadow* shadow : frameScene.shadows) {
            if (!shadow->Enabled()) continue;
            const Transform* t = shadow->GetTransform();
            if (Vector3::Distance(t->Position(), cameraPosition) > QualitySettings::ShadowDistance()) continue;
            const Vector3 center = t->Position() - t->Up() * shadow->Offset();
            // The unit quad lies in x, y; turn it into the object's ground plane (x, z).
            const Matrix4x4 model = Matrix4x4::TRS(center, t->Rotation() * Quaternion::Euler(90.0f, 0.0f, 0.0f),
                                                   Vector3::One() * (shadow->Radius() * 2.0f)) *
                                    Matrix4x4::Translate({-0.5f, -0.5f, 0.0f});
            if (!frustum.Intersects(model, Vector3::Zero(), {1.0f, 1.0f, 0.0f})) continue;
            // Black tint over the white disc leaves only its alpha, scaled by the strength.
            DrawSprite(viewProjection * model, blobTexture, Color(0.0f, 0.0f, 0.0f, shadow->Strength()));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Transparent meshes and world texts, back to front: the texts between two meshes in one run.
    textQuads.clear();
    for (TextLabel* label : frameScene.texts) {
        if (!label->Enabled() || label->Text().empty()) continue;
        if (std::optional<TextQuad> quad = PlaceWorldText(*label, frustum, view)) textQuads.push_back(*quad);
    }
    // Farthest first, like the transparent meshes, so that the two lists can be merged in one
    // pass.
    std::stable_sort(textQuads.begin(), textQuads.end(), [](const TextQuad& a, const TextQuad& b) { return a.depth > b.depth; });
    quads->Begin(viewProjection);
    size_t nextText = 0;
    auto drawTextsFartherThan = [&](float depth) {
        // nextText only moves forward, so each text is drawn once. With texts at depths 9, 5, 2
        // and meshes at 6, 3 the order is text 9, mesh 6, text 5, mesh 3, text 2; at equal depth
        // the mesh comes first. The flush matters: quads still waiting in the batch would
        // otherwise land on top of the mesh drawn next.
        for (; nextText < textQuads.size() && textQuads[nextText].depth > depth; ++nextText) AddQuad(textQuads[nextText]);
        CountTextCalls(quads->Flush());
    };
    for (const DrawItem& item : transparent) {
        drawTextsFartherThan(item.depth);
        inUse = nullptr; // the texts between them draw with the sprite program
        drawMesh(item);
    }
    // No depth lies below this, so it draws every text left over, or all of them when there is no
    // transparent mesh.
    drawTextsFartherThan(-1e30f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The scissor would clip the blits and copies that follow to this camera's part of the target.
    glDisable(GL_SCISSOR_TEST);
}

std::optional<GlRenderer::TextQuad> GlRenderer::PlaceWorldText(const TextLabel& label, const Frustum& frustum, const Matrix4x4& view) {
    // World text is rendered at a fixed resolution and scaled: one em is FontSize / 100 units.
    const int pixels = 64;
    // A label with a font size of 50 has an em of 0.5 units; text 128 pixels wide at 64 pixels an
    // em is then 128 / 64 × 0.5 = 1 unit wide.
    const float em = label.FontSize() / 100.0f;
    const Matrix4x4& toWorld = WorldMatrix(*label.GetTransform());
    // Builds the matrix that takes the unit square to the text's box. The label's origin is the
    // left edge, the middle or the right edge, by its alignment, and in height the middle in each
    // case.
    const auto placed = [&](Vector2 size) {
        const float w = size.x / pixels * em, h = size.y / pixels * em;
        float x0 = -w * 0.5f;
        if (label.Alignment() == TextAlignment::Left) x0 = 0.0f;
        else if (label.Alignment() == TextAlignment::Right) x0 = -w;
        return toWorld * Matrix4x4::Translate({x0, -h * 0.5f, 0.0f}) * Matrix4x4::Scale({w, h, 1.0f});
    };
    // A text out of sight is measured, not rendered: the pages hold only what the views show.
    if (!frustum.Intersects(placed(text.Measure(label.Text(), pixels)), Vector3::Zero(), {1.0f, 1.0f, 0.0f})) return std::nullopt;
    const TextRenderer::Texture* texture = text.GetMipmapped(label.Text(), pixels, label.Alignment());
    if (!texture) return std::nullopt;
    // The final box follows the size of the rendered text, not the measured one, so that its
    // texels keep their proportions.
    const Matrix4x4 model = placed({static_cast<float>(texture->width), static_cast<float>(texture->height)});
    const float* c = label.Color();
    TextQuad quad;
    // Lower left, lower right, upper right, upper left, the same order as in DrawCanvases, because
    // the texture coordinates are matched to the corners by it.
    quad.corners = {model.MultiplyPoint({0.0f, 0.0f, 0.0f}), model.MultiplyPoint({1.0f, 0.0f, 0.0f}), model.MultiplyPoint({1.0f, 1.0f, 0.0f}),
                    model.MultiplyPoint({0.0f, 1.0f, 0.0f})};
    // The texts' rows run from the top down.
    quad.texture = texture->id;
    quad.uLeft = texture->u0;
    quad.vBottom = texture->v1;
    quad.uRight = texture->u1;
    quad.vTop = texture->v0;
    quad.color = Color(c[0], c[1], c[2], c[3]);
    // Taken at the label's origin, not at the middle of its box; it is compared with the depths of
    // the transparent meshes.
    quad.depth = view.MultiplyPoint(toWorld.MultiplyPoint(Vector3::Zero())).z;
    ++stats.textsDrawn;
    return quad;
}

const Matrix4x4& GlRenderer::WorldMatrix(const Transform& transform) {
    if (const auto known = frameScene.worldMatrices.find(&transform); known != frameScene.worldMatrices.end()) return known->second;
    const Matrix4x4 local = Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // Recursion up to the root, with each parent's matrix kept, so labels under one parent work it
    // out once per frame. The result is built before it is stored because the call for the parent
    // adds to the same map.
    const Matrix4x4 world = transform.Parent() ? WorldMatrix(*transform.Parent()) * local : local;
    return frameScene.worldMatrices.emplace(&transform, world).first->second;
}

void GlRenderer::CountTextCalls(int calls) {
    // Text calls are part of the draw calls, so they count in both. The canvases' images and plain
    // rectangles go through the same batch and are counted here with the texts.
    stats.drawCalls += calls;
    stats.textCalls += calls;
}

void GlRenderer::AddQuad(const TextQuad& quad) {
    CountTextCalls(quads->Add(quad.texture, quad.corners, quad.uLeft, quad.vBottom, quad.uRight, quad.vTop, quad.color));
}

void GlRenderer::DrawCanvasRuns() {
    // A quad joins the latest run it can share a texture with, provided it overlaps nothing in the runs
    // after that one: only overlapping quads need their order, so the picture is the one of drawing every
    // quad in turn. Plain rectangles share any page of the screen texts, a text only its page, a sprite only
    // its texture.
    using Kind = TextQuad::Kind;
    // Quads that can be drawn with one texture. A run of plain rectangles has texture 0 until a
    // text joins and gives it a page.
    struct Run {
        Kind kind;
        unsigned int texture;
        std::vector<const TextQuad*> members;
    };
    std::vector<Run> runs;
    const auto overlap = [](const TextQuad& a, const TextQuad& b) {
        const auto box = [](const TextQuad& q) {
            // The smaller and larger of two opposite corners, so a rect with a negative width or
            // height still gives a proper box.
            return std::array<float, 4>{std::min(q.corners[0].x, q.corners[2].x), std::min(q.corners[0].y, q.corners[2].y),
                                        std::max(q.corners[0].x, q.corners[2].x), std::max(q.corners[0].y, q.corners[2].y)};
        };
        const auto p = box(a), q = box(b);
        // Strict comparisons, so quads that merely share an edge do not overlap and remain free to
        // change order.
        return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
    };
    for (const TextQuad& quad : textQuads) {
        Run* target = nullptr;
        // Searches from the newest run back. Going past a run means drawing the quad before that
        // run, so the search stops at the first one that holds something it overlaps. Take a plain
        // run followed by a sprite run: a text clear of the sprites joins the plain run, while one
        // lying over a sprite opens a third.
        for (size_t j = runs.size(); j-- > 0 && !target;) {
            Run& run = runs[j];
            const bool shares = quad.kind == Kind::Plain  ? run.kind != Kind::Sprite
                                : quad.kind == Kind::Text ? run.kind == Kind::Plain || (run.kind == Kind::Text && run.texture == quad.texture)
                                                          : run.kind == Kind::Sprite && run.texture == quad.texture;
            if (shares) target = &run;
            else if (std::any_of(run.members.begin(), run.members.end(), [&](const TextQuad* m) { return overlap(*m, quad); })) break;
        }
        if (!target) target = &runs.emplace_back(Run{quad.kind, quad.texture, {}});
        // A plain run joined by a text is tied to that text's page from then on, so texts of other
        // pages no longer fit in it. Its rectangles remain Plain and take their white from that
        // page.
        if (quad.kind == Kind::Text) {
            target->kind = Kind::Text;
            target->texture = quad.texture;
        }
        // The runs hold pointers into textQuads, so the list must not change until they are drawn.
        target->members.push_back(&quad);
    }
    for (const Run& run : runs) {
        // The white of the run's page, or of any page for a run of plain rectangles alone.
        const std::optional<TextAtlas::Region> white = run.kind == Kind::Sprite ? std::nullopt : text.White(run.kind == Kind::Text ? run.texture : 0);
        for (const TextQuad* quad : run.members) {
            // A rectangle in a text's run samples one single point of the page's white region at
            // all four corners, which keeps the texture, and so the batch, unbroken. Where the
            // pages offer no white, the separate white texture serves instead.
            if (quad->kind != Kind::Plain) AddQuad(*quad);
            else if (white) CountTextCalls(quads->Add(white->texture, quad->corners, white->u0, white->v0, white->u0, white->v0, quad->color));
            else CountTextCalls(quads->Add(whiteTexture, quad->corners, 0.0f, 0.0f, 1.0f, 1.0f, quad->color));
        }
    }
    CountTextCalls(quads->Flush());
}

void GlRenderer::DrawCanvases(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From pixels to clip space, with the origin at the lower left corner of the window.
    const Matrix4x4 screen = Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    const auto corners = [](float x, float y, float w, float h) {
        return std::array<Vector3, 4>{Vector3(x, y, 0.0f), Vector3(x + w, y, 0.0f), Vector3(x + w, y + h, 0.0f), Vector3(x, y + h, 0.0f)};
    };
    textQuads.clear();
    // Entries come in drawing order, and an object's image is added before its text, so the text
    // lies over its own background.
    for (const CanvasOrder::Entry& entry : CanvasOrder::DrawOrder()) {
        const RectTransform* rect = entry.object->GetComponent<RectTransform>();
        if (!rect) continue;
        RectTransform::Placement placement;
        if (!rect->ScreenPlacement(placement)) continue;
        const Rect& r = placement.rect;
        if (const Image* image = entry.object->GetComponent<Image>(); image && image->Enabled()) {
            const Color color = image->GetColor() * image->Tint();
            if (color.a > 0.0f) {
                // A plain rectangle's texture stays 0 here, because DrawCanvasRuns only knows
                // which white to use once the runs are formed.
                TextQuad quad{corners(r.x, r.y, r.width, r.height), 0, 0.0f, 0.0f, 1.0f, 1.0f, color, 0.0f, TextQuad::Kind::Plain};
                if (image->Sprite()) {
                    quad.kind = TextQuad::Kind::Sprite;
                    quad.texture = TextureFor(image->Sprite());
                }
                textQuads.push_back(quad);
            }
        }
        if (const TextLabel* label = entry.object->GetComponent<TextLabel>();
            label && label->Enabled() && !label->Text().empty() && label->Color()[3] > 0.0f) {
            // The font size in screen pixels: 24 at 1.5 pixels a unit becomes 36. It never drops
            // below 1, however small the canvas is scaled.
            int size = std::max(1, static_cast<int>(std::lround(label->FontSize() * placement.unit)));
            // The box is passed with positive sides even where the rect's width or height is
            // negative.
            if (label->AutoFit()) size = text.FitSize(label->Text(), size, {std::fabs(r.width), std::fabs(r.height)});
            const TextRenderer::Texture* texture = text.Get(label->Text(), size, label->Alignment());
            if (!texture) continue;
            const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
            // In a rect that starts at 100 and is 200 wide, a text of 80 pixels goes to x = 160
            // when centred, 100 when aligned left and 220 when aligned right. A text wider than
            // its rect sticks out and is not cut.
            float x = r.x + (r.width - w) * 0.5f;
            if (label->Alignment() == TextAlignment::Left) x = r.x;
            else if (label->Alignment() == TextAlignment::Right) x = r.x + r.width - w;
            // Centring can give half pixels; the position is rounded when the quad is made, so
            // that the texels, drawn at their own size, fall exactly on the screen's pixels.
            const float y = r.y + (r.height - h) * 0.5f;
            const float* c = label->Color();
            // The texts' rows run from the top down.
            textQuads.push_back({corners(std::round(x), std::round(y), w, h), texture->id, texture->u0, texture->v1, texture->u1, texture->v0,
                                 Color(c[0], c[1], c[2], c[3]), 0.0f, TextQuad::Kind::Text});
            ++stats.textsDrawn;
        }
    }
    quads->Begin(screen);
    DrawCanvasRuns();
    glDisable(GL_BLEND);
}

PngImage GlRenderer::ReadFrame() const {
    // Reads the offscreen target with the finished frame, not the window, so it does not depend on
    // what the window's buffers hold after being shown.
    const Target& shown = Shown();
    PngImage image;
    image.width = shown.width;
    image.height = shown.height;
    image.channels = 3;
    // Read as RGBA and reduced afterwards, since that is the format GL ES promises to accept for
    // reading an RGBA8 target.
    std::vector<uint8_t> rgba(static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown.fbo);
    // Rows without padding, which is what the index arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shown.width, shown.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.pixels.resize(static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height) * 3);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            // GL's first row is the bottom one and the image's is the top: with a height of 3, row
            // 0 of the image comes from row 2 of the target. Four bytes are stepped over on
            // reading and three on writing, which drops the alpha.
            const size_t from = (static_cast<size_t>(shown.height - 1 - y) * static_cast<size_t>(shown.width) + static_cast<size_t>(x)) * 4;
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(shown.width) + static_cast<size_t>(x)) * 3;
            image.pixels[to] = rgba[from];
            image.pixels[to + 1] = rgba[from + 1];
            image.pixels[to + 2] = rgba[from + 2];
        }
    return image;
}

} // namespace engine
