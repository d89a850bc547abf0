#include "content/WorldMapModels.h"

#include "content/MeshCache.h"
#include "content/ModelParts.h"
#include "content/StoneModels.h"

#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

int World(int world) { return std::clamp(world, 0, StoneModels::setCount - 1); }

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// The colours of a gate: its arch, the glow inside it and the keystone with its ornament.
struct GateLook {
    Color frame, portal, accent;
};

// Stage gates wear their world's stones: meadow sandstone round a spring-green glow; teal tiles round a
// sunset; pearl round the deep sea with coral; violet rock round jade; basalt round lava with cyan seams.
const GateLook worldGates[StoneModels::setCount] = {
    {{0.84f, 0.7f, 0.48f}, {0.55f, 0.95f, 0.6f}, {0.82f, 0.36f, 0.22f}},
    {{0.36f, 0.7f, 0.74f}, {1.0f, 0.74f, 0.42f}, {0.95f, 0.92f, 0.8f}},
    {{0.92f, 0.88f, 0.84f}, {0.38f, 0.6f, 1.0f}, {0.95f, 0.5f, 0.45f}},
    {{0.55f, 0.42f, 0.74f}, {0.45f, 0.98f, 0.76f}, {0.98f, 0.78f, 0.36f}},
    {{0.3f, 0.32f, 0.38f}, {1.0f, 0.5f, 0.2f}, {0.35f, 0.88f, 1.0f}},
};

// The mesh cache's key of a gate's part: what the part is, and the gate's kind, track type and world.
std::string GateKey(const char* part, MapTileType type, TrackType trackType, int world) {
    return part + std::to_string(static_cast<int>(type)) + "/" + std::to_string(static_cast<int>(trackType)) + "/" +
           std::to_string(World(world));
}

GateLook LookOf(MapTileType type, TrackType trackType, int world) {
    switch (type) {
    case MapTileType::GateLatency: return {{0.3f, 0.62f, 0.9f}, {0.75f, 0.95f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    case MapTileType::GateSetting: return {{0.56f, 0.6f, 0.68f}, {0.86f, 0.9f, 0.96f}, {0.95f, 0.78f, 0.35f}};
    case MapTileType::GateQuit: return {{0.78f, 0.26f, 0.26f}, {0.45f, 0.12f, 0.18f}, {1.0f, 0.9f, 0.86f}};
    case MapTileType::GeteEnding: return {{0.98f, 0.8f, 0.3f}, {1.0f, 0.98f, 0.9f}, {0.98f, 0.55f, 0.7f}};
    default: break;
    }
    switch (trackType) {
    case TrackType::Tutorial: return {{0.98f, 0.62f, 0.76f}, {0.72f, 0.9f, 1.0f}, {1.0f, 0.95f, 0.6f}};
    case TrackType::Special: return {{0.98f, 0.78f, 0.28f}, {1.0f, 0.96f, 0.7f}, {1.0f, 0.95f, 0.55f}};
    default: return worldGates[World(world)];
    }
}

// The doorway's size: half the width, the height of its straight sides, the thickness of the frame.
constexpr float archHalf = 0.44f, archLeg = 0.42f, archThickness = 0.13f, archDepth = 0.22f, archZ = 0.12f;
constexpr int archSegments = 9;

// A half circle of radius r over the sides' tops, from angle "from" to "to" (degrees) in the xy plane.
void Arc(std::vector<Vector2>& outline, float r, float from, float to) {
    for (int i = 0; i <= archSegments; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / archSegments) * engine::Mathf::Deg2Rad;
        outline.push_back({std::cos(a) * r, archLeg + std::sin(a) * r});
    }
}

// The arch's frame: an upside-down U.
std::vector<Vector2> ArchOutline() {
    std::vector<Vector2> outline{{-archHalf, 0.0f}};
    Arc(outline, archHalf, 180.0f, 0.0f);
    outline.push_back({archHalf, 0.0f});
    outline.push_back({archHalf - archThickness, 0.0f});
    Arc(outline, archHalf - archThickness, 0.0f, 180.0f);
    outline.push_back({-archHalf + archThickness, 0.0f});
    return outline;
}

// The opening inside the arch, scaled about its foot.
std::vector<Vector2> OpeningOutline(float scale) {
    std::vector<Vector2> outline{{-(archHalf - archThickness), 0.0f}, {archHalf - archThickness, 0.0f}};
    Arc(outline, archHalf - archThickness, 0.0f, 180.0f);
    for (Vector2& p : outline) p = {p.x * scale, p.y * scale};
    return outline;
}

// A five-pointed star outline of outer radius r in the xy plane.
std::vector<Vector2> StarOutline(float r) {
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        const float angle = engine::Mathf::PI * 0.5f + static_cast<float>(i) * engine::Mathf::PI / 5.0f;
        const float radius = i % 2 == 0 ? r : r * 0.45f;
        outline.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
    }
    return outline;
}

// A flat plate of size centred on the placement's origin, its corners cut by corner: from the front the
// rounded box of one segment, without the thin bevels along its edges that an unlit sign shows in its
// face's own colour anyway (and a dark lit face nearly so). For the face in front of a rim, not for the
// rim: a rim's whole outline in its front plane would fight with the surface the rim is set into.
void AddCutPlate(MeshBuilder& mesh, Vector3 size, float corner) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    mesh.AddExtrusion({{-x + corner, -y}, {x - corner, -y}, {x, -y + corner}, {x, y - corner}, {x - corner, y}, {-x + corner, y},
                       {-x, y - corner}, {-x, -y + corner}},
                      size.z);
}

// The triangles of mesh that keep (given their three indices) takes, with their vertices.
template <typename Keep> std::shared_ptr<engine::Mesh> Filtered(const engine::Mesh& mesh, Keep keep) {
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    const std::vector<uint32_t>& all = mesh.Indices();
    for (size_t i = 0; i + 2 < all.size(); i += 3) {
        if (!keep(all[i], all[i + 1], all[i + 2])) continue;
        for (size_t k = 0; k < 3; ++k) {
            indices.push_back(static_cast<uint32_t>(positions.size()));
            positions.push_back(mesh.Positions()[all[i + k]]);
            normals.push_back(mesh.Normals()[all[i + k]]);
            colors.push_back(mesh.Colors()[all[i + k]]);
        }
    }
    auto kept = std::make_shared<engine::Mesh>(mesh.Name());
    kept->Set(std::move(positions), std::move(normals), std::move(colors), std::move(indices));
    return kept;
}

// The triangles of a sign's mesh that look forward (−z) or partly so, with their vertices. The map's camera
// sees its signs from the front (they face it, or lean back toward it), where their side walls show
// edge-on, no wider than a pixel, and their backs not at all; a software rasterizer still pays for every
// such sliver along the whole of its length.
std::shared_ptr<engine::Mesh> FrontFaces(const engine::Mesh& mesh) {
    return Filtered(mesh, [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 n = mesh.Normals()[a] + mesh.Normals()[b] + mesh.Normals()[c];
        return n.z <= -0.2f * n.Magnitude();
    });
}

std::shared_ptr<engine::Mesh> Star(const std::string& name, Color face, Color rim) {
    return MeshCache::Get(name, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor(rim).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.012f}, {}, {1.2f, 1.2f, 1.0f}));
        mesh.AddExtrusion(StarOutline(0.5f), 0.02f);
        mesh.SetColor(face).SetPlacement(ModelParts::At({0.0f, 0.0f, -0.004f}));
        mesh.AddExtrusion(StarOutline(0.5f), 0.03f);
        return FrontFaces(*mesh.Build(name));
    });
}

// The ornament on top of a gate that tells its kind at a glance.
void Ornament(MeshBuilder& mesh, MapTileType type, TrackType trackType, const GateLook& look, float top) {
    switch (type) {
    case MapTileType::GateSetting: // a cog
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, top + 0.14f, archZ}, {90.0f, 0.0f, 0.0f}));
        mesh.AddCylinder(0.12f, 0.1f, 10);
        for (int i = 0; i < 8; ++i) {
            mesh.SetPlacement(ModelParts::At({0.0f, top + 0.14f, archZ}, {0.0f, 0.0f, 45.0f * static_cast<float>(i)}) *
                              ModelParts::At({0.0f, 0.14f, 0.0f}));
            mesh.AddBox({0.07f, 0.07f, 0.1f});
        }
        return;
    case MapTileType::GateLatency: // a metronome
        mesh.SetColor(look.frame).SetPlacement(ModelParts::At({0.0f, top + 0.16f, archZ}));
        mesh.AddExtrusion({{-0.13f, -0.13f}, {0.13f, -0.13f}, {0.05f, 0.16f}, {-0.05f, 0.16f}}, 0.12f);
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.02f, top + 0.18f, archZ - 0.07f}, {0.0f, 0.0f, -20.0f}));
        mesh.AddBox({0.025f, 0.24f, 0.02f});
        return;
    case MapTileType::GateQuit: // a cross
        mesh.SetColor(look.accent);
        for (const float turn : {45.0f, -45.0f}) {
            mesh.SetPlacement(ModelParts::At({0.0f, top + 0.14f, archZ}, {0.0f, 0.0f, turn}));
            mesh.AddBox({0.06f, 0.26f, 0.08f});
        }
        return;
    case MapTileType::GeteEnding: // a crown
        mesh.SetColor(look.frame).SetPlacement(ModelParts::At({0.0f, top + 0.08f, archZ}));
        mesh.AddExtrusion({{-0.18f, -0.06f}, {0.18f, -0.06f}, {0.2f, 0.16f}, {0.1f, 0.06f}, {0.0f, 0.2f}, {-0.1f, 0.06f}, {-0.2f, 0.16f}},
                          0.1f);
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, top + 0.03f, archZ - 0.06f}));
        mesh.AddSphere(0.035f, 6, 4);
        return;
    default: break;
    }
    if (trackType == TrackType::Special) { // a big star
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, top + 0.17f, archZ}));
        mesh.AddExtrusion(StarOutline(0.2f), 0.08f);
    } else if (trackType == TrackType::Tutorial) { // a little heart-shaped bloom
        mesh.SetColor(look.accent);
        for (const float x : {-0.05f, 0.05f}) {
            mesh.SetPlacement(ModelParts::At({x, top + 0.12f, archZ}));
            mesh.AddSphere(0.07f, 8, 5);
        }
        mesh.SetPlacement(ModelParts::At({0.0f, top + 0.06f, archZ}, {0.0f, 0.0f, 45.0f}));
        mesh.AddBox({0.1f, 0.1f, 0.12f});
    } else { // a keystone gem
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, top + 0.02f, archZ}, {0.0f, 0.0f, 45.0f}));
        mesh.AddBox({0.13f, 0.13f, archDepth + 0.04f});
    }
}

// A plain stone of the set as the map's tiles show it, without the bottom the camera never sees.
std::shared_ptr<engine::Mesh> MapStone(int world, StoneModels::Kind kind, int variant = 0) {
    return MeshCache::Get("MapStone" + std::to_string(World(world)) + "/" + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(variant),
                          [&] { return WorldMapModels::WithoutUndersides(*StoneModels::PlainMesh(World(world), kind, variant)); });
}

} // namespace

MeshArray WorldMapModels::PathStones(int world) {
    MeshArray set;
    for (int variant = 0; variant < StoneModels::singleVariants; ++variant)
        set.meshs.push_back(MapStone(world, StoneModels::Kind::NormalSingle, variant));
    return set;
}

std::shared_ptr<engine::Mesh> WorldMapModels::CornerStone(int world) { return MapStone(world, StoneModels::Kind::NormalDouble); }

std::shared_ptr<engine::Mesh> WorldMapModels::WithoutUndersides(const engine::Mesh& mesh) {
    const std::vector<Vector3>& p = mesh.Positions();
    return Filtered(mesh, [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        return face.y > -0.999f * face.Magnitude();
    });
}

std::shared_ptr<engine::Material> WorldMapModels::StoneMaterial(int world) { return StoneModels::Material(World(world)); }

std::shared_ptr<engine::Material> WorldMapModels::PropMaterial() {
    static const auto material = ModelParts::VertexColorMaterial("WorldMapProps");
    return material;
}

std::shared_ptr<engine::Material> WorldMapModels::SignMaterial() {
    static const auto material = ModelParts::UnlitVertexColorMaterial("WorldMapSigns");
    return material;
}

std::shared_ptr<engine::Mesh> WorldMapModels::BridgePlank(bool alongX) {
    return MeshCache::Get(alongX ? "BridgePlankX" : "BridgePlankZ", [alongX] {
        MeshBuilder mesh(engine::Shading::Flat);
        // Built running along z, then turned a quarter round for a bridge along x.
        const auto at = [alongX](Vector3 position, Vector3 euler = {}) {
            return ModelParts::At({}, {0.0f, alongX ? 90.0f : 0.0f, 0.0f}) * ModelParts::At(position, euler);
        };
        mesh.SetColor({0.4f, 0.26f, 0.16f});
        for (const float x : {-0.34f, 0.34f}) {
            mesh.SetPlacement(at({x, -0.2f, 0.0f}));
            mesh.AddBox({0.1f, 0.12f, 1.02f});
        }
        for (int i = 0; i < 4; ++i) {
            const float z = -0.375f + 0.25f * static_cast<float>(i);
            const float tint = i % 2 == 0 ? 1.0f : 0.9f;
            mesh.SetColor(Shade({0.78f, 0.56f, 0.34f}, tint)).SetPlacement(at({0.0f, -0.06f, z}, {0.0f, i % 2 == 0 ? 2.0f : -3.0f, 0.0f}));
            mesh.AddBox({0.92f, 0.1f, 0.21f});
        }
        // A post on each side and the rope between the posts of neighbouring tiles.
        for (const float x : {-0.46f, 0.46f}) {
            mesh.SetColor({0.46f, 0.3f, 0.18f}).SetPlacement(at({x, 0.05f, 0.0f}));
            mesh.AddBox({0.07f, 0.34f, 0.07f});
            mesh.SetColor({0.86f, 0.76f, 0.56f}).SetPlacement(at({x, 0.17f, 0.0f}));
            mesh.AddBox({0.03f, 0.03f, 1.0f});
        }
        return WithoutUndersides(*mesh.Build("BridgePlank"));
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Gate(MapTileType type, TrackType trackType, int world) {
    return MeshCache::Get(GateKey("Gate", type, trackType, world), [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        const GateLook look = LookOf(type, trackType, world);
        // The arch with a plinth under each side.
        mesh.SetColor(look.frame).SetPlacement(ModelParts::At({0.0f, 0.0f, archZ}));
        mesh.AddExtrusion(ArchOutline(), archDepth);
        mesh.SetColor(Shade(look.frame, 0.75f));
        for (const float x : {-1.0f, 1.0f}) {
            mesh.SetPlacement(ModelParts::At({x * (archHalf - archThickness * 0.5f), 0.06f, archZ}));
            mesh.AddBox({archThickness + 0.06f, 0.12f, archDepth + 0.06f});
        }
        Ornament(mesh, type, trackType, look, archLeg + archHalf);
        return WithoutUndersides(*mesh.Build("Gate"));
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::GateStep(MapTileType type, TrackType trackType, int world) {
    return MeshCache::Get(GateKey("GateStep", type, trackType, world), [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        const GateLook look = LookOf(type, trackType, world);
        // In the frame's colours, a darker slab under a lighter top.
        mesh.SetColor(Shade(look.frame, 0.62f)).SetPlacement(ModelParts::At({0.0f, -0.17f, 0.0f}));
        mesh.AddBevelledBox({0.98f, 0.3f, 0.98f}, 0.07f);
        mesh.SetColor(Shade(look.frame, 0.9f)).SetPlacement(ModelParts::At({0.0f, -0.02f, 0.0f}));
        mesh.AddBevelledBox({0.88f, 0.06f, 0.88f}, 0.02f);
        return WithoutUndersides(*mesh.Build("GateStep"));
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::GatePortal(MapTileType type, TrackType trackType, int world) {
    return MeshCache::Get(GateKey("Portal", type, trackType, world), [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        const GateLook look = LookOf(type, trackType, world);
        // The glow, lighter toward its heart.
        mesh.SetColor(look.portal).SetPlacement(ModelParts::At({0.0f, 0.0f, archZ}));
        mesh.AddExtrusion(OpeningOutline(1.0f), 0.03f);
        const Color heart{look.portal.r * 0.5f + 0.5f, look.portal.g * 0.5f + 0.5f, look.portal.b * 0.5f + 0.5f, 1.0f};
        mesh.SetColor(heart).SetPlacement(ModelParts::At({0.0f, 0.12f, archZ - 0.02f}));
        mesh.AddExtrusion(OpeningOutline(0.55f), 0.02f);
        // Unlit and face-on in its arch, like a sign: its front is all the camera sees of it.
        return FrontFaces(*mesh.Build("GatePortal"));
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::GreenStar() { return Star("GreenStar", {0.3f, 0.95f, 0.42f}, {0.08f, 0.4f, 0.16f}); }
std::shared_ptr<engine::Mesh> WorldMapModels::YellowStar() { return Star("YellowStar", {1.0f, 0.86f, 0.2f}, {0.55f, 0.36f, 0.05f}); }
std::shared_ptr<engine::Mesh> WorldMapModels::EmptyStar() { return Star("EmptyStar", {0.32f, 0.34f, 0.42f}, {0.56f, 0.58f, 0.66f}); }

std::shared_ptr<engine::Mesh> WorldMapModels::HeadStoneSlab(TrackType trackType, int world, float width) {
    const std::string key =
        "HeadStone" + std::to_string(static_cast<int>(trackType)) + "/" + std::to_string(World(world)) + "/" + std::to_string(width);
    return MeshCache::Get(key, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        const GateLook look = LookOf(MapTileType::Gate, trackType, world);
        const Color rim = look.frame;
        const Color face = trackType == TrackType::Tutorial ? Color{0.22f, 0.16f, 0.26f} : Color{0.12f, 0.13f, 0.2f};
        // Rim, dark face and a band of the gate's glow colour along the top. It has no stand: leaning back
        // on its rock, a stand behind it would stay hidden from wherever the map's camera looks.
        mesh.SetColor(rim).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.06f}));
        mesh.AddBevelledBox({width + 0.14f, headStoneHeight + 0.14f, 0.12f}, 0.06f);
        mesh.SetColor(face).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        AddCutPlate(mesh, {width, headStoneHeight, 0.04f}, 0.04f);
        mesh.SetColor(look.portal).SetPlacement(ModelParts::At({0.0f, headStoneHeight * 0.5f + 0.02f, -0.01f}));
        mesh.AddBox({width * 0.4f, 0.05f, 0.05f});
        mesh.SetColor(look.accent).SetPlacement(ModelParts::At({0.0f, headStoneHeight * 0.5f + 0.07f, 0.0f}, {0.0f, 0.0f, 45.0f}));
        mesh.AddBox({0.16f, 0.16f, 0.12f});
        return mesh.Build("HeadStone");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::StarBoardPlate() {
    return MeshCache::Get("StarBoardPlate", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.7f, 0.5f, 0.3f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.06f}));
        mesh.AddBevelledBox({2.92f, 1.24f, 0.12f}, 0.06f);
        mesh.SetColor({0.12f, 0.13f, 0.2f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddBevelledBox({2.78f, 1.1f, 0.04f}, 0.04f);
        for (const float x : {-1.1f, 1.1f}) {
            mesh.SetColor({0.5f, 0.34f, 0.2f}).SetPlacement(ModelParts::At({x, -0.9f, 0.1f}));
            mesh.AddBox({0.12f, 0.9f, 0.1f});
        }
        // A golden star on the board's top.
        mesh.SetColor({1.0f, 0.84f, 0.3f}).SetPlacement(ModelParts::At({0.0f, 0.7f, 0.04f}));
        mesh.AddExtrusion(StarOutline(0.2f), 0.08f);
        return mesh.Build("StarBoardPlate");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Bar(Color color) {
    const std::string key = "Bar" + std::to_string(color.r) + std::to_string(color.g) + std::to_string(color.b);
    return MeshCache::Get(key, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor(color).SetPlacement(ModelParts::At({0.5f, 0.0f, 0.0f}));
        mesh.AddBox({1.0f, 0.16f, 0.03f});
        return mesh.Build("Bar");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::BoardDisc() {
    return MeshCache::Get("BoardDisc", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.5f, 0.36f, 0.6f}).SetPlacement(ModelParts::At({0.0f, -0.1f, 0.0f}));
        mesh.AddCylinder(boardRadius, 0.2f, 20);
        mesh.SetColor({0.72f, 0.58f, 0.82f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddCylinder(boardRadius - 0.1f, 0.04f, 20);
        // A pad under each of the four slots, at radius 1.
        for (int c = 0; c < 4; ++c) {
            const float a = engine::Mathf::PI * 0.5f * static_cast<float>(c);
            mesh.SetColor({0.98f, 0.9f, 0.62f}).SetPlacement(ModelParts::At({-std::sin(a), 0.02f, -std::cos(a)}));
            mesh.AddCylinder(0.26f, 0.03f, 12);
        }
        return mesh.Build("BoardDisc");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Lock() {
    return MeshCache::Get("Lock", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        // The shackle first (its lower half hides in the body), then the body with a darker rim.
        mesh.SetColor({0.78f, 0.8f, 0.86f}).SetPlacement(ModelParts::At({0.0f, 0.2f, 0.0f}, {90.0f, 0.0f, 0.0f}));
        mesh.AddTorus(0.17f, 0.045f, 14, 5);
        mesh.SetColor({0.62f, 0.42f, 0.1f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.02f}));
        mesh.AddBevelledBox({0.64f, 0.46f, 0.16f}, 0.06f);
        mesh.SetColor({0.98f, 0.78f, 0.26f}).SetPlacement(ModelParts::At({0.0f, 0.0f, -0.04f}));
        mesh.AddBevelledBox({0.56f, 0.38f, 0.08f}, 0.04f);
        return mesh.Build("Lock");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Arrow() {
    return MeshCache::Get("Arrow", [] {
        const std::vector<Vector2> outline = {{0.17f, 0.0f},    {-0.03f, 0.16f},  {-0.03f, 0.06f}, {-0.17f, 0.06f},
                                              {-0.17f, -0.06f}, {-0.03f, -0.06f}, {-0.03f, -0.16f}};
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.32f, 0.16f, 0.04f}).SetPlacement(ModelParts::At({-0.005f, 0.0f, 0.02f}, {}, {1.3f, 1.3f, 1.0f}));
        mesh.AddExtrusion(outline, 0.03f);
        mesh.SetColor({1.0f, 0.84f, 0.24f}).SetPlacement(ModelParts::At({0.0f, 0.0f, -0.01f}));
        mesh.AddExtrusion(outline, 0.03f);
        return FrontFaces(*mesh.Build("Arrow"));
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Plaque(float width, float height) {
    return MeshCache::Get("Plaque" + std::to_string(width) + "x" + std::to_string(height), [width, height] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.86f, 0.78f, 0.62f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.04f}));
        mesh.AddBevelledBox({width + 0.08f, height + 0.08f, 0.06f}, 0.04f);
        mesh.SetColor({0.12f, 0.13f, 0.2f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        AddCutPlate(mesh, {width, height, 0.04f}, 0.03f);
        return FrontFaces(*mesh.Build("Plaque"));
    });
}

} // namespace orbeat
