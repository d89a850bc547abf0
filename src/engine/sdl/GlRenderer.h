#pragma once

#include "engine/Matrix4x4.h"
#include "engine/sdl/GlProgram.h"
#include "engine/sdl/QuadBatch.h"
#include "engine/sdl/TextRenderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Engine;
class Frustum;
class GameObject;
class Transform;
class GroundShadow;
class Light;
class MeshRenderer;
class TextLabel;
class Mesh;
class Texture2D;
struct PngImage;

// Draws the scene with OpenGL 3.3 core (or ES 3.0): every camera in depth order (opaque meshes, the sky
// behind them, ground shadows, transparent meshes and world texts back to front), then the screen-space
// canvases. Texts come from the text atlases' pages, drawn in runs of one call each: the world texts between
// two transparent meshes; the screen's texts, plain rectangles and sprites by texture, as far as the order
// of those that overlap allows.
// The scene renders into an offscreen target at the quality settings' render scale and multisample
// count, is scaled to the window, and the user interface is drawn on top at full resolution.
class GlRenderer {
public:
    // Needs a current OpenGL context; es: the context is OpenGL ES.
    explicit GlRenderer(bool es);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame into the window's framebuffer of width × height pixels.
    void Render(Engine& engine, int width, int height);
    // Draws a small shape with each program in each state a frame draws with (but the sky's sun variant, which
    // no scene of the game uses), into targets for a window of width × height at renderScale with
    // antiAliasing samples, and waits for them: a driver that compiles its shaders on first use (the software
    // rasterizer does, for tens of milliseconds) has them ready before the first frame. Reads no settings, so
    // it may run on a thread of its own while the context is current there; nothing of it shows, since a frame
    // draws over all it touched.
    void WarmUp(int width, int height, float renderScale, int antiAliasing);
    // The last frame as drawn, RGB rows from the top down.
    PngImage ReadFrame() const;

    struct Stats {
        int drawCalls = 0;
        int meshesDrawn = 0;
        int textsDrawn = 0;
        int textCalls = 0; // of the draw calls, those of texts (with the rectangles drawn in their runs)
        long long trianglesDrawn = 0; // of meshes
        int renderWidth = 0;
        int renderHeight = 0;
        int samples = 0;
    };
    const Stats& LastStats() const { return stats; }
    TextRenderer& Text() { return text; }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> mesh;
        uint64_t version = 0;
        unsigned int vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        // Every triangle has one normal and one colour at its corners: drawn with facettedProgram.
        bool facetted = false;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture2D> texture;
        uint64_t version = 0;
        unsigned int id = 0;
    };
    struct Target {
        int width = 0, height = 0, samples = 0;
        unsigned int fbo = 0, color = 0, depth = 0;
        bool colorIsTexture = false; // single-sampled: the colour is a texture, else a renderbuffer
    };

    void EnsureTargets(int width, int height, float renderScale, int antiAliasing);
    static void MakeTarget(Target& target, int width, int height, int samples, bool withDepth);
    static void FreeTarget(Target& target);
    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    unsigned int TextureFor(const std::shared_ptr<Texture2D>& texture);
    // Gathers the frame's active cameras, lights, mesh renderers, ground shadows and texts (in the order of
    // their objects' creation) into frameScene, and the world texts (those under no canvas, active or not).
    void CollectScene(const Engine& engine);
    // Whether object or one of its parents holds a canvas.
    bool UnderCanvas(const GameObject* object) const;
    void DrawCamera(const Camera& camera, int width, int height);
    // The scene target as a texture to copy from: the multisampled scene resolved into resolve, or the scene.
    const Target& ResolveScene();
    // The target of the window's size that the canvases go over and that is copied to the window: present,
    // or the scene itself when it is drawn at the window's size without multisampling (present is then not
    // made).
    const Target& Shown() const;
    // Draws source's colour (a texture) over the whole of framebuffer, width × height, with bilinear
    // filtering when smooth: a quad with the sprite program, where a blit that scales or changes the format
    // would have the driver build shaders of its own (slowly, on a software rasterizer).
    void CopyTarget(const Target& source, unsigned int framebuffer, int width, int height, bool smooth);
    void DrawSky(const Matrix4x4& viewProjection, Vector3 cameraPosition);
    void DrawSprite(const Matrix4x4& transform, unsigned int texture, Color color);
    void DrawCanvases(int width, int height);
    // A quad of the frame's texts and rectangles, ready for the quad batch.
    struct TextQuad {
        enum class Kind { Plain, Text, Sprite }; // a plain rectangle takes the white of its run's page
        std::array<Vector3, 4> corners; // bottom left, bottom right, top right, top left
        unsigned int texture = 0;
        float uLeft = 0.0f, vBottom = 0.0f, uRight = 0.0f, vTop = 0.0f;
        Color color;
        float depth = 0.0f; // of a world text, from the camera
        Kind kind = Kind::Text;
    };
    // A world text's quad, rendered into its page if needed; nothing when it lies outside frustum.
    std::optional<TextQuad> PlaceWorldText(const TextLabel& label, const Frustum& frustum, const Matrix4x4& view);
    // The transform's local to world matrix, worked out once a frame for it and each of its parents (the
    // texts of a headstone or a sign share theirs).
    const Matrix4x4& WorldMatrix(const Transform& transform);
    void CountTextCalls(int calls);
    void AddQuad(const TextQuad& quad);
    // Draws the canvases' quads (textQuads, in drawing order) in as few runs as give the same picture.
    void DrawCanvasRuns();
    void SweepCaches();

    bool es;
    std::unique_ptr<GlProgram> litProgram;
    // The lit program with each face's normal and colour taken whole from one corner, not interpolated.
    std::unique_ptr<GlProgram> facettedProgram;
    // The same for faces drawn from the front only (back faces culled), with each face's light worked out
    // once at that corner: the opaque meshes' draws.
    std::unique_ptr<GlProgram> frontFacesProgram;
    // Per-instance data of the lit program's draws: the model matrix, then the normal matrix, by columns.
    static constexpr int instanceFloats = 16 + 9;
    unsigned int instanceVbo = 0;
    std::vector<float> instanceData;
    std::unique_ptr<GlProgram> spriteProgram;
    // The sky's gradient, and the same with the sun (a procedural sky at quality level 2 and up; made on
    // first use, and not warmed up).
    std::unique_ptr<GlProgram> skyProgram, sunSkyProgram;
    unsigned int quadVao = 0, quadVbo = 0, emptyVao = 0;
    unsigned int whiteTexture = 0, blobTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    Target scene, resolve, present;
    struct FrameScene {
        std::vector<Camera*> cameras;
        std::vector<Light*> lights;
        std::vector<MeshRenderer*> renderers;
        std::vector<GroundShadow*> shadows;
        std::vector<TextLabel*> texts;      // under no canvas
        std::vector<TextLabel*> allTexts;   // as gathered
        std::vector<const GameObject*> canvasObjects; // those that hold a canvas, enabled or not
        std::unordered_map<const Transform*, Matrix4x4> worldMatrices; // of the world texts and their parents
    } frameScene;
    TextRenderer text;
    std::unique_ptr<QuadBatch> quads;
    // Every text of a pass is rendered into its page before the pass draws from the pages, so that a page
    // never changes under draws the driver has not finished.
    std::vector<TextQuad> textQuads;
    Stats stats;
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = Color::Black();
    int maxSamples = 0;
};

} // namespace engine
