#include "content/BackgroundTemplates.h"

#include "content/DataTable.h"
#include "content/DistantScenery.h"
#include "content/SceneryCorridor.h"
#include "core/GameTypes.h"

#include "environment/BGStatus.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbeat {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float Pi = 3.14159265f;

// What floats around the planet of a world.
enum class SceneryKind { Meadow, Desert, Night, Crystal, Ember, Tutorial, Special };

// A world's look: sky, fog, ambient light, main light and the colours of its scenery. The sky's lower half
// is what the camera mostly sees around the planet, so it stays a calm colour that stones stand out from.
struct Mood {
    Color skyTop, skyHorizon, skyBottom;
    Color fog;
    float fogDensity;
    Color ambient;
    Color light;
    float lightIntensity;
    Color scenery[3]; // main, second and accent colour of the lit pieces
    Color glow;       // colour of the pieces that shine by themselves
    SceneryKind kind;
};

// The moods of the backgrounds (assets/Content/BackgroundMoods.json): one per world of ten stages, the
// tutorials' and the special stage's.
constexpr const char* moodsPath = "Content/BackgroundMoods";

struct Moods {
    std::vector<Mood> worlds;
    Mood tutorial;
    Mood special;
};

const std::map<std::string, SceneryKind> sceneryKinds{
    {"Meadow", SceneryKind::Meadow},     {"Desert", SceneryKind::Desert},     {"Night", SceneryKind::Night},
    {"Crystal", SceneryKind::Crystal},   {"Ember", SceneryKind::Ember},       {"Tutorial", SceneryKind::Tutorial},
    {"Special", SceneryKind::Special},
};

Mood ReadMood(const DataTable& entry) {
    entry.RequireOnly({"about", "kind", "skyTop", "skyHorizon", "skyBottom", "fog", "fogDensity", "ambient", "light",
                       "lightIntensity", "scenery", "glow"});
    Mood mood{};
    mood.kind = entry.Named(sceneryKinds, "kind", "kind of scenery");
    mood.skyTop = entry.Colour("skyTop");
    mood.skyHorizon = entry.Colour("skyHorizon");
    mood.skyBottom = entry.Colour("skyBottom");
    mood.fog = entry.Colour("fog");
    mood.fogDensity = entry.Number("fogDensity", 0.0f, 1.0f);
    mood.ambient = entry.Colour("ambient");
    mood.light = entry.Colour("light");
    mood.lightIntensity = entry.Number("lightIntensity", 0.0f, 8.0f);
    const std::vector<Color> scenery = entry.Colours("scenery", 3);
    std::copy(scenery.begin(), scenery.end(), mood.scenery);
    mood.glow = entry.Colour("glow");
    return mood;
}

Moods ReadMoods() {
    DataTable::Json document;
    const DataTable table = DataTable::Load(moodsPath, document);
    table.RequireOnly({"about", "worlds", "tutorial", "special"});
    Moods moods;
    constexpr int worlds = stageTrackCount / stagesPerWorld;
    for (int world = 0; world < worlds; ++world) moods.worlds.push_back(ReadMood(table.Element("worlds", world, worlds)));
    moods.tutorial = ReadMood(table.Entry("tutorial"));
    moods.special = ReadMood(table.Entry("special"));
    return moods;
}

// A small deterministic generator for scenery placement (never the game's shared one).
class SceneryRandom {
public:
    explicit SceneryRandom(uint32_t seed) : state(seed * 2654435761u + 12345u) {
        if (state == 0) state = 1;
        for (int i = 0; i < 4; ++i) Next();
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFF) / 16777215.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }
    int Index(int count) { return std::min(count - 1, static_cast<int>(Next() * static_cast<float>(count))); }

private:
    uint32_t state;
};

Color Shade(Color c, float factor) {
    return {std::fmin(1.0f, c.r * factor), std::fmin(1.0f, c.g * factor), std::fmin(1.0f, c.b * factor), c.a};
}

// One piece of scenery is built into two meshes: lit bodies and self-lit glow (clouds, stars, lava).
struct PieceBuilders {
    MeshBuilder body{engine::Shading::Flat};
    MeshBuilder glow{engine::Shading::Flat};
};

// Places primitives relative to a piece's own frame (origin at its centre, size 1).
class Piece {
public:
    Piece(PieceBuilders& builders, const Matrix4x4& frame) : builders(builders), frame(frame) {}
    MeshBuilder& Body(Color color, Vector3 at, Vector3 scale = Vector3::One(), Quaternion turn = Quaternion::Identity()) {
        return Place(builders.body, color, at, scale, turn);
    }
    MeshBuilder& Glow(Color color, Vector3 at, Vector3 scale = Vector3::One(), Quaternion turn = Quaternion::Identity()) {
        return Place(builders.glow, color, at, scale, turn);
    }

private:
    MeshBuilder& Place(MeshBuilder& builder, Color color, Vector3 at, Vector3 scale, Quaternion turn) {
        builder.SetColor(color);
        builder.SetPlacement(frame * Matrix4x4::TRS(at, turn, scale));
        return builder;
    }
    PieceBuilders& builders;
    Matrix4x4 frame;
};

// A five-pointed star outline in the xy plane, outer radius 1.
std::vector<Vector2> StarOutline() {
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 1.0f : 0.45f;
        const float angle = Pi / 2.0f + static_cast<float>(i) * Pi / 5.0f;
        outline.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
    }
    return outline;
}

void AddCloud(Piece& piece, SceneryRandom& random, Color color) {
    const int puffs = 3 + random.Index(3);
    for (int i = 0; i < puffs; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(puffs - 1) * 0.5f) * 0.55f;
        const float size = random.Range(0.45f, 0.7f) * (i == puffs / 2 ? 1.25f : 1.0f);
        piece.Glow(Shade(color, random.Range(0.92f, 1.0f)), {x, random.Range(-0.05f, 0.15f), random.Range(-0.2f, 0.2f)},
                   {size, size * 0.7f, size})
            .AddSphere(1.0f, 8, 5);
    }
}

// A floating islet: a grassy cap over a rock cone, with a few trees.
void AddIslet(Piece& piece, SceneryRandom& random, const Mood& mood) {
    piece.Body(mood.scenery[0], {0, 0, 0}, {1.0f, 0.28f, 1.0f}).AddSphere(1.0f, 9, 5);
    piece.Body(mood.scenery[1], {0, -0.55f, 0}, {1, 1, 1}, Quaternion::Euler(180.0f, 0, 0)).AddCone(0.92f, 1.0f, 7);
    const int trees = random.Index(4);
    for (int i = 0; i < trees; ++i) {
        const float angle = random.Range(0.0f, 2.0f * Pi);
        const float reach = random.Range(0.1f, 0.55f);
        const Vector3 at{std::sin(angle) * reach, 0.25f, std::cos(angle) * reach};
        const float height = random.Range(0.45f, 0.7f);
        piece.Body(mood.scenery[1], at + Vector3{0, 0.12f, 0}).AddCylinder(0.05f, 0.25f, 5);
        piece.Body(mood.scenery[2], at + Vector3{0, 0.22f + height * 0.5f, 0}).AddCone(0.22f, height, 6);
    }
}

// A floating mesa of banded sandstone, sometimes with a cactus on top.
void AddMesa(Piece& piece, SceneryRandom& random, const Mood& mood) {
    const float height = random.Range(0.5f, 0.9f);
    // Round enough (and hazy enough) never to look like one of the path's stones.
    piece.Body(mood.scenery[0], {0, 0, 0}).AddCylinder(0.8f, height, 11);
    piece.Body(mood.scenery[1], {0, height * 0.5f + 0.06f, 0}).AddCylinder(0.72f, 0.12f, 11);
    piece.Body(Shade(mood.scenery[1], 0.85f), {0, -height * 0.5f - 0.4f, 0}, {1, 1, 1}, Quaternion::Euler(180.0f, 0, 0))
        .AddCone(0.78f, 0.8f, 11);
    if (random.Next() < 0.6f) {
        const Vector3 base{random.Range(-0.3f, 0.3f), height * 0.5f + 0.12f, random.Range(-0.3f, 0.3f)};
        piece.Body(mood.scenery[2], base + Vector3{0, 0.3f, 0}).AddCapsule(0.08f, 0.6f, 6);
        piece.Body(mood.scenery[2], base + Vector3{0.14f, 0.35f, 0}).AddCapsule(0.05f, 0.22f, 5);
        piece.Body(mood.scenery[2], base + Vector3{-0.13f, 0.28f, 0}).AddCapsule(0.05f, 0.18f, 5);
    }
}

// A small moon, sometimes with a ring.
void AddMoon(Piece& piece, SceneryRandom& random, const Mood& mood) {
    const Color color = Shade(mood.scenery[random.Index(3)], random.Range(0.85f, 1.05f));
    piece.Body(color, {0, 0, 0}, {0.5f, 0.5f, 0.5f}).AddSphere(1.0f, 12, 8);
    if (random.Next() < 0.5f)
        piece.Body(Shade(mood.scenery[2], 0.9f), {0, 0, 0}, {1, 1, 1},
                   Quaternion::Euler(random.Range(10.0f, 35.0f), 0, random.Range(-25.0f, 25.0f)))
            .AddTorus(0.85f, 0.05f, 20, 4);
}

// A cluster of crystals growing out of a dark rock.
void AddCrystals(Piece& piece, SceneryRandom& random, const Mood& mood) {
    piece.Body(mood.scenery[1], {0, -0.2f, 0}, {0.8f, 0.45f, 0.7f}).AddSphere(1.0f, 7, 4);
    const int crystals = 3 + random.Index(4);
    for (int i = 0; i < crystals; ++i) {
        const Color color = i % 3 == 2 ? mood.scenery[2] : mood.scenery[0];
        const float length = random.Range(0.6f, 1.2f);
        const auto lean = Quaternion::Euler(random.Range(-35.0f, 35.0f), random.Range(0.0f, 360.0f), random.Range(-35.0f, 35.0f));
        const Vector3 at{random.Range(-0.35f, 0.35f), 0.05f, random.Range(-0.3f, 0.3f)};
        // Two cones base to base make a faceted crystal.
        piece.Body(color, at + lean * Vector3{0, length * 0.35f, 0}, {1, 1, 1}, lean).AddCone(0.16f, length * 0.7f, 5);
        piece.Body(Shade(color, 0.8f), at + lean * Vector3{0, -length * 0.075f, 0}, {1, 1, 1},
                   lean * Quaternion::Euler(180.0f, 0, 0))
            .AddCone(0.16f, length * 0.15f, 5);
    }
    for (int i = 0; i < 2; ++i)
        piece.Glow(mood.glow, {random.Range(-1.0f, 1.0f), random.Range(0.6f, 1.2f), random.Range(-1.0f, 1.0f)},
                   {0.07f, 0.07f, 0.07f})
            .AddSphere(1.0f, 5, 3);
}

// A basalt rock or a small volcano, glowing where the lava shows.
void AddEmberRock(Piece& piece, SceneryRandom& random, const Mood& mood) {
    if (random.Next() < 0.5f) {
        piece.Body(mood.scenery[0], {0, 0, 0}).AddCone(0.9f, 1.0f, 7);
        piece.Glow(mood.glow, {0, 0.47f, 0}, {0.2f, 0.08f, 0.2f}).AddSphere(1.0f, 6, 3);
        piece.Body(mood.scenery[1], {0, -0.7f, 0}, {0.85f, 0.45f, 0.85f}).AddSphere(1.0f, 7, 4);
    } else {
        piece.Body(mood.scenery[random.Index(2)], {0, 0, 0},
                   {random.Range(0.7f, 1.0f), random.Range(0.45f, 0.7f), random.Range(0.6f, 0.9f)})
            .AddSphere(1.0f, 6, 4);
        piece.Glow(Shade(mood.glow, 0.9f), {0, -0.1f, 0}, {1, 1, 1}, Quaternion::Euler(random.Range(-20.0f, 20.0f), 0, 0))
            .AddTorus(0.78f, 0.035f, 14, 3);
    }
}

// A balloon on its string.
void AddBalloon(Piece& piece, SceneryRandom& random, const Mood& mood) {
    const Color color = mood.scenery[random.Index(3)];
    piece.Body(color, {0, 0.25f, 0}, {0.55f, 0.68f, 0.55f}).AddSphere(1.0f, 10, 7);
    piece.Body(Shade(color, 0.85f), {0, -0.47f, 0}).AddCone(0.08f, 0.1f, 5);
    piece.Body({0.85f, 0.85f, 0.88f}, {0, -1.0f, 0}).AddCylinder(0.012f, 1.0f, 3);
}

// A music note: an oval head, a stem and a flag.
void AddMusicNote(Piece& piece, SceneryRandom& random, const Mood& mood) {
    const Color color = random.Next() < 0.5f ? mood.scenery[0] : mood.scenery[2];
    piece.Body(color, {-0.22f, -0.55f, 0}, {0.32f, 0.24f, 0.2f}, Quaternion::Euler(0, 0, 25.0f)).AddSphere(1.0f, 9, 6);
    piece.Body(color, {0.06f, 0.05f, 0}).AddBox({0.07f, 1.2f, 0.07f});
    piece.Body(color, {0.22f, 0.5f, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, -35.0f)).AddBox({0.36f, 0.09f, 0.07f});
}

void AddStar(Piece& piece, Color color) {
    static const std::vector<Vector2> outline = StarOutline();
    piece.Glow(color, {0, 0, 0}).AddExtrusion(outline, 0.25f);
}

// Adds one piece of the world's kind; landmark pieces are the large ones far out, and the first landmark of
// some worlds is their one sun or moon.
void AddPiece(Piece& piece, SceneryRandom& random, const Mood& mood, bool landmark, bool firstLandmark) {
    switch (mood.kind) {
    case SceneryKind::Meadow:
        if (landmark || random.Next() < 0.55f) AddIslet(piece, random, mood);
        else AddCloud(piece, random, mood.glow);
        break;
    case SceneryKind::Desert:
        if (firstLandmark) piece.Glow(mood.glow, {0, 0, 0}, {0.8f, 0.8f, 0.8f}).AddSphere(1.0f, 16, 10); // the low sun
        else if (random.Next() < 0.75f) AddMesa(piece, random, mood);
        else AddCloud(piece, random, Shade(mood.glow, 0.95f));
        break;
    case SceneryKind::Night:
        if (firstLandmark) piece.Glow(mood.glow, {0, 0, 0}, {0.6f, 0.6f, 0.6f}).AddSphere(1.0f, 16, 10); // the moon
        else AddMoon(piece, random, mood);
        break;
    case SceneryKind::Crystal:
        AddCrystals(piece, random, mood);
        break;
    case SceneryKind::Ember:
        AddEmberRock(piece, random, mood);
        break;
    case SceneryKind::Tutorial:
        if (landmark || random.Next() < 0.45f) AddCloud(piece, random, mood.glow);
        else if (random.Next() < 0.7f) AddBalloon(piece, random, mood);
        else AddStar(piece, mood.scenery[2]);
        break;
    case SceneryKind::Special:
        if (landmark && random.Next() < 0.5f) AddMoon(piece, random, mood);
        else if (random.Next() < 0.55f) AddStar(piece, Shade(mood.glow, random.Range(0.85f, 1.0f)));
        else AddMusicNote(piece, random, mood);
        break;
    }
}

// Where the camera looks past the small planet: the scenery keeps to a shell far around the camera (which it
// follows, see DistantScenery), thickest in a belt a little below the horizon that every stage tilts its own
// way, and never comes nearer than NearestScenery (so that it frames the planet instead of crowding the path).
constexpr float NearestScenery = 70.0f;

struct Layout {
    Vector3 position;
    float size;
    float spin;
    bool landmark;
    bool firstLandmark;
};

// pieceCount: about how many ordinary pieces (a few more are added at random).
std::vector<Layout> Arrange(SceneryRandom& random, int pieceCount) {
    std::vector<Layout> layout;
    const float beltTilt = random.Range(-18.0f, 18.0f);
    const float beltTurn = random.Range(0.0f, 360.0f);
    const auto belt = Quaternion::Euler(0, beltTurn, 0) * Quaternion::Euler(beltTilt, 0, 0);
    const int pieces = pieceCount + random.Index(12);
    for (int i = 0; i < pieces; ++i) {
        const float around = (static_cast<float>(i) + random.Range(-0.35f, 0.35f)) / static_cast<float>(pieces) * 2.0f * Pi;
        const float height = random.Range(-0.62f, 0.38f);
        const float flat = std::sqrt(1.0f - height * height);
        const Vector3 direction = belt * Vector3{std::sin(around) * flat, height, std::cos(around) * flat};
        const float distance = random.Range(NearestScenery + 10.0f, 150.0f);
        layout.push_back({direction * distance, random.Range(3.0f, 6.5f) * distance / 100.0f, random.Range(-25.0f, 25.0f),
                          false, false});
    }
    const int landmarks = 3 + random.Index(3);
    for (int i = 0; i < landmarks; ++i) {
        const float around = (static_cast<float>(i) + random.Range(0.0f, 0.6f)) / static_cast<float>(landmarks) * 2.0f * Pi;
        // The first one (a sun or a moon in some worlds) keeps near the horizon, clear of the path.
        const float height = i == 0 ? random.Range(-0.12f, 0.06f) : random.Range(-0.45f, 0.2f);
        const float flat = std::sqrt(1.0f - height * height);
        const Vector3 direction = belt * Vector3{std::sin(around) * flat, height, std::cos(around) * flat};
        const float distance = random.Range(190.0f, 240.0f);
        layout.push_back({direction * distance, random.Range(16.0f, 24.0f), random.Range(-25.0f, 25.0f), true, i == 0});
    }
    return layout;
}

// isStatic: false for the pieces that the corridor shrinks away, which stay out of the static batches.
void AddMeshObject(engine::GameObject* parent, const char* name, MeshBuilder& builder,
                   const std::shared_ptr<engine::Material>& material, bool isStatic = true) {
    auto mesh = builder.Build(name);
    if (mesh->VertexCount() == 0) return;
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderer->SetStatic(isStatic);
}

// Night skies get stars all around, the crystal caves glowing motes and the ember sky sparks: small
// self-lit points in one mesh.
void AddSparkles(engine::GameObject* parent, SceneryRandom& random, const Mood& mood,
                 const std::shared_ptr<engine::Material>& material) {
    struct Field {
        int count;
        float nearest, farthest, smallest, largest;
    };
    Field field{0, 0, 0, 0, 0};
    switch (mood.kind) {
    case SceneryKind::Night: field = {140, 170.0f, 230.0f, 0.8f, 1.5f}; break;
    case SceneryKind::Special: field = {110, 170.0f, 230.0f, 0.8f, 1.4f}; break;
    case SceneryKind::Ember: field = {70, 90.0f, 170.0f, 0.35f, 0.7f}; break;
    case SceneryKind::Crystal: field = {50, 90.0f, 170.0f, 0.3f, 0.6f}; break;
    default: return;
    }
    MeshBuilder builder(engine::Shading::Flat);
    for (int i = 0; i < field.count; ++i) {
        const float height = random.Range(-1.0f, 1.0f);
        const float around = random.Range(0.0f, 2.0f * Pi);
        const float flat = std::sqrt(1.0f - height * height);
        const Vector3 at = Vector3{std::sin(around) * flat, height, std::cos(around) * flat} *
                           random.Range(field.nearest, field.farthest);
        const float size = random.Range(field.smallest, field.largest);
        builder.SetColor(Shade(mood.glow, random.Range(0.75f, 1.0f)));
        builder.SetPlacement(Matrix4x4::TRS(at, Quaternion::Identity(), {size, size, size}));
        builder.AddSphere(1.0f, 4, 2);
    }
    AddMeshObject(parent, "Sparkles", builder, material);
}

// The scenery of one background: each piece a node at its centre holding its lit and its glowing mesh,
// which the background's corridor shrinks away while it stands beside the path as the player sees it; the
// sparkles, too small to crowd anything, are combined into batches by the background's creation step.
void BuildScenery(engine::GameObject* root, const std::string& name, const Mood& mood, uint32_t seed) {
    SceneryRandom random(seed);
    const auto lit = engine::Material::Create(name + "Scenery", Color::White());
    const auto glow = engine::Material::Create(name + "Glow", Color::White());
    glow->SetLit(false);
    engine::GameObject* scenery = engine::GameObject::Create("Scenery", root);
    // The scenery follows the camera first, then the corridor looks from there.
    root->AddComponent<DistantScenery>();
    auto* corridor = root->AddComponent<SceneryCorridor>();
    // The night sky keeps to a few moons among its stars, so that they are not taken for stones.
    for (const Layout& place : Arrange(random, mood.kind == SceneryKind::Night ? 16 : 34)) {
        PieceBuilders builders;
        // Every piece shows its front (flat stars and notes face along z) to the planet, give or take a little.
        const float facing = std::atan2(-place.position.x, -place.position.z) * 180.0f / Pi;
        const auto turn = Quaternion::AngleAxis(facing + place.spin, Vector3::Up()) *
                          Quaternion::Euler(random.Range(-8.0f, 8.0f), 0, random.Range(-8.0f, 8.0f));
        Piece piece(builders, Matrix4x4::TRS(Vector3::Zero(), turn, {place.size, place.size, place.size}));
        AddPiece(piece, random, mood, place.landmark, place.firstLandmark);
        engine::GameObject* node = engine::GameObject::Create("Piece", scenery);
        node->GetTransform()->SetLocalPosition(place.position);
        AddMeshObject(node, "Body", builders.body, lit, false);
        AddMeshObject(node, "Glow", builders.glow, glow, false);
        corridor->AddPiece(node->GetTransform());
    }
    AddSparkles(scenery, random, mood, glow);
}

// Every stage of a world leans its sky a little warmer or cooler and its haze a little thicker or thinner.
struct Variation {
    float warmth = 0.0f;  // -0.06 to 0.06: red up and blue down, or the other way
    float haze = 1.0f;    // factor on the fog density
    float light = 1.0f;   // factor on the main light
};

Color Lean(Color c, float warmth) {
    return {std::clamp(c.r * (1.0f + warmth), 0.0f, 1.0f), c.g, std::clamp(c.b * (1.0f - warmth), 0.0f, 1.0f), c.a};
}

engine::GameObject* BuildBackground(const std::string& name, const Mood& mood, uint32_t seed, Variation variation) {
    engine::GameObject* root = engine::GameObject::Create(name);
    BuildScenery(root, name, mood, seed);

    BGStatus* status = root->AddComponent<BGStatus>();
    status->fogColor = Lean(mood.fog, variation.warmth);
    status->fogMode = 2;
    status->fogDensity = mood.fogDensity * variation.haze;
    status->fogStartDistance = 20.0f;
    status->fogEndDistance = 260.0f;
    status->skyBox = BackgroundSky{engine::SkyMode::Gradient, Lean(mood.skyTop, variation.warmth),
                                   Lean(mood.skyHorizon, variation.warmth), Lean(mood.skyBottom, variation.warmth)};
    status->envLightingSource = 1;
    status->envLightingColor = mood.ambient;
    status->envEquatorColor = Shade(mood.ambient, 0.82f);
    status->envGroundColor = Shade(mood.ambient, 0.55f);
    status->envLightingIntensity = 1.0f;
    status->lightColor = Lean(mood.light, variation.warmth * 0.5f);
    status->lightIntensity = mood.lightIntensity * variation.light;
    return root;
}

// The variation of stage n of its world (0 to 9): the first stages of a world are the clearest and the
// warmest, the last ones a touch hazier and cooler; odd stages a little brighter than even ones.
Variation StageVariation(int inWorld) {
    const float t = static_cast<float>(inWorld) / 9.0f;
    return {0.06f - 0.12f * t, 0.85f + 0.3f * t, inWorld % 2 == 1 ? 1.04f : 0.97f};
}

} // namespace

void BackgroundTemplates::Register() {
    const auto moods = std::make_shared<const Moods>(ReadMoods());
    for (int stage = 0; stage < stageTrackCount; ++stage) {
        const std::string name = "BGPrefab" + std::to_string(stage);
        engine::Resources::RegisterTemplate("BGs/" + name, [name, stage, moods] {
            return BuildBackground(name, moods->worlds[static_cast<size_t>(stage / stagesPerWorld)],
                                   100u + static_cast<uint32_t>(stage), StageVariation(stage % stagesPerWorld));
        });
    }
    for (int tutorial = 0; tutorial < tutorialTrackCount; ++tutorial) {
        const std::string name = "TutorialBGPrefab" + std::to_string(tutorial);
        engine::Resources::RegisterTemplate("BGs/" + name, [name, tutorial, moods] {
            return BuildBackground(name, moods->tutorial, 200u + static_cast<uint32_t>(tutorial),
                                   {0.03f - 0.015f * static_cast<float>(tutorial), 1.0f, 1.0f});
        });
    }
    for (int special = 0; special < specialTrackCount; ++special) {
        const std::string name = "SpecialBGPrefab" + std::to_string(special);
        engine::Resources::RegisterTemplate("BGs/" + name, [name, special, moods] {
            return BuildBackground(name, moods->special, 300u + static_cast<uint32_t>(special), {});
        });
    }
}

} // namespace orbeat
