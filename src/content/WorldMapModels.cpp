#include "content/WorldMapModels.h"

#include "content/ModelParts.h"
#include "content/StoneModels.h"

#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

// Ground of each world's islands: meadow grass, dusk sand, night shore, violet cave rock, ember basalt.
const Color groundTop[StoneModels::setCount] = {
    {0.42f, 0.7f, 0.34f}, {0.86f, 0.64f, 0.4f}, {0.32f, 0.42f, 0.62f}, {0.46f, 0.36f, 0.62f}, {0.34f, 0.27f, 0.27f}};
const Color groundSide[StoneModels::setCount] = {
    {0.5f, 0.36f, 0.24f}, {0.66f, 0.4f, 0.26f}, {0.2f, 0.24f, 0.4f}, {0.26f, 0.2f, 0.38f}, {0.2f, 0.15f, 0.16f}};

std::shared_ptr<engine::Mesh> Cached(const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    std::shared_ptr<engine::Mesh>& mesh = meshes[key];
    if (!mesh) mesh = make();
    return mesh;
}

int World(int world) { return std::clamp(world, 0, StoneModels::setCount - 1); }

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

std::shared_ptr<engine::Mesh> Star(const std::string& name, Color face, Color rim) {
    return Cached(name, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor(rim).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.012f}, {0.0f, 180.0f, 0.0f}, {1.15f, 1.15f, 1.0f}));
        mesh.AddExtrusion(StarOutline(0.5f), 0.02f);
        mesh.SetColor(face).SetPlacement(ModelParts::At({0.0f, 0.0f, -0.004f}, {0.0f, 180.0f, 0.0f}));
        mesh.AddExtrusion(StarOutline(0.5f), 0.03f);
        return mesh.Build(name);
    });
}

Color GateColor(MapTileType type, TrackType trackType) {
    switch (type) {
    case MapTileType::GateLatency: return {0.35f, 0.75f, 0.95f};
    case MapTileType::GateSetting: return {0.62f, 0.64f, 0.7f};
    case MapTileType::GateQuit: return {0.85f, 0.32f, 0.3f};
    case MapTileType::GeteEnding: return {0.98f, 0.82f, 0.3f};
    default: break;
    }
    switch (trackType) {
    case TrackType::Tutorial: return {0.98f, 0.62f, 0.78f};
    case TrackType::Special: return {0.98f, 0.86f, 0.36f};
    default: return {0.96f, 0.94f, 0.88f};
    }
}

} // namespace

MeshArray WorldMapModels::PathStones(int world) {
    MeshArray set;
    for (int variant = 0; variant < StoneModels::singleVariants; ++variant)
        set.meshs.push_back(StoneModels::Mesh(World(world), StoneModels::Kind::NormalSingle, variant));
    return set;
}

std::shared_ptr<engine::Mesh> WorldMapModels::CornerStone(int world) {
    return StoneModels::Mesh(World(world), StoneModels::Kind::NormalDouble);
}

std::shared_ptr<engine::Material> WorldMapModels::StoneMaterial(int world) { return StoneModels::Material(World(world)); }

std::shared_ptr<engine::Material> WorldMapModels::PropMaterial() {
    static const auto material = ModelParts::VertexColorMaterial("WorldMapProps");
    return material;
}

std::shared_ptr<engine::Material> WorldMapModels::SignMaterial() {
    static const auto material = [] {
        auto m = engine::Material::Create("WorldMapSigns", Color::White());
        m->SetLit(false);
        return m;
    }();
    return material;
}

std::shared_ptr<engine::Mesh> WorldMapModels::BridgePlank() {
    return Cached("BridgePlank", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.42f, 0.27f, 0.16f});
        for (const float x : {-0.36f, 0.36f}) {
            mesh.SetPlacement(ModelParts::At({x, -0.2f, 0.0f}));
            mesh.AddBox({0.08f, 0.12f, 1.02f});
        }
        for (int i = 0; i < 3; ++i) {
            const float z = -0.33f + 0.33f * static_cast<float>(i);
            mesh.SetColor(i % 2 == 0 ? Color{0.7f, 0.5f, 0.3f} : Color{0.64f, 0.44f, 0.26f});
            mesh.SetPlacement(ModelParts::At({0.0f, -0.06f, z}));
            mesh.AddBox({0.86f, 0.1f, 0.28f});
        }
        mesh.SetColor({0.36f, 0.23f, 0.14f});
        for (const float x : {-0.42f, 0.42f}) {
            mesh.SetPlacement(ModelParts::At({x, 0.12f, 0.0f}));
            mesh.AddBox({0.05f, 0.05f, 1.0f});
        }
        return mesh.Build("BridgePlank");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Gate(MapTileType type, TrackType trackType, int world) {
    const std::string key = "Gate" + std::to_string(static_cast<int>(type)) + "/" + std::to_string(static_cast<int>(trackType)) +
                            "/" + std::to_string(World(world));
    return Cached(key, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        const Color frame = GateColor(type, trackType);
        const Color shade{frame.r * 0.7f, frame.g * 0.7f, frame.b * 0.7f, 1.0f};
        mesh.SetColor(groundSide[World(world)]).SetPlacement(ModelParts::At({0.0f, -0.15f, 0.0f}));
        mesh.AddRoundedBox({1.0f, 0.3f, 1.0f}, 0.06f, 2);
        // Two pillars and a round arch over the back half of the stone.
        for (const float x : {-0.38f, 0.38f}) {
            mesh.SetColor(shade).SetPlacement(ModelParts::At({x, 0.45f, 0.2f}));
            mesh.AddBox({0.14f, 0.9f, 0.14f});
        }
        mesh.SetColor(frame).SetPlacement(ModelParts::At({0.0f, 0.9f, 0.2f}));
        mesh.AddTorus(0.38f, 0.08f, 16, 6);
        // The portal's face.
        mesh.SetColor({frame.r * 0.5f + 0.4f, frame.g * 0.5f + 0.4f, frame.b * 0.5f + 0.45f, 1.0f});
        mesh.SetPlacement(ModelParts::At({0.0f, 0.55f, 0.22f}));
        mesh.AddBox({0.62f, 0.7f, 0.03f});
        return mesh.Build("Gate");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::GreenStar() { return Star("GreenStar", {0.35f, 0.9f, 0.4f}, {0.1f, 0.35f, 0.14f}); }
std::shared_ptr<engine::Mesh> WorldMapModels::YellowStar() { return Star("YellowStar", {1.0f, 0.85f, 0.25f}, {0.45f, 0.3f, 0.06f}); }
std::shared_ptr<engine::Mesh> WorldMapModels::EmptyStar() { return Star("EmptyStar", {0.36f, 0.36f, 0.4f}, {0.2f, 0.2f, 0.24f}); }

std::shared_ptr<engine::Mesh> WorldMapModels::HeadStoneSlab(TrackType trackType) {
    return Cached("HeadStone" + std::to_string(static_cast<int>(trackType)), [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        const Color face = trackType == TrackType::Tutorial ? Color{0.3f, 0.22f, 0.3f} : Color{0.18f, 0.2f, 0.28f};
        mesh.SetColor({0.55f, 0.52f, 0.5f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.05f}));
        mesh.AddRoundedBox({1.62f, 1.12f, 0.1f}, 0.05f, 2);
        mesh.SetColor(face).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddRoundedBox({1.52f, 1.02f, 0.04f}, 0.03f, 2);
        mesh.SetColor({0.42f, 0.4f, 0.38f}).SetPlacement(ModelParts::At({0.0f, -0.75f, 0.08f}));
        mesh.AddBox({0.14f, 0.5f, 0.1f});
        return mesh.Build("HeadStone");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::StarBoardPlate() {
    return Cached("StarBoardPlate", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.62f, 0.45f, 0.28f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.05f}));
        mesh.AddRoundedBox({2.6f, 1.05f, 0.1f}, 0.05f, 2);
        mesh.SetColor({0.16f, 0.17f, 0.24f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddRoundedBox({2.48f, 0.93f, 0.04f}, 0.03f, 2);
        for (const float x : {-1.0f, 1.0f}) {
            mesh.SetColor({0.45f, 0.32f, 0.2f}).SetPlacement(ModelParts::At({x, -0.85f, 0.08f}));
            mesh.AddBox({0.12f, 0.7f, 0.1f});
        }
        return mesh.Build("StarBoardPlate");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Bar(Color color) {
    const std::string key = "Bar" + std::to_string(color.r) + std::to_string(color.g) + std::to_string(color.b);
    return Cached(key, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor(color).SetPlacement(ModelParts::At({0.5f, 0.0f, 0.0f}));
        mesh.AddBox({1.0f, 0.12f, 0.03f});
        return mesh.Build("Bar");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::BoardDisc() {
    return Cached("BoardDisc", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.55f, 0.4f, 0.6f}).SetPlacement(ModelParts::At({0.0f, -0.12f, 0.0f}));
        mesh.AddCylinder(1.5f, 0.22f, 24);
        mesh.SetColor({0.85f, 0.7f, 0.9f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddCylinder(1.35f, 0.03f, 24);
        return mesh.Build("BoardDisc");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Lock() {
    return Cached("Lock", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.85f, 0.68f, 0.25f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddRoundedBox({0.42f, 0.34f, 0.14f}, 0.04f, 2);
        mesh.SetColor({0.7f, 0.7f, 0.74f}).SetPlacement(ModelParts::At({0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}));
        mesh.AddTorus(0.13f, 0.035f, 12, 5);
        return mesh.Build("Lock");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Arrow() {
    return Cached("Arrow", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({1.0f, 0.86f, 0.32f});
        mesh.SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}));
        mesh.AddExtrusion({{0.16f, 0.0f}, {-0.06f, 0.14f}, {-0.06f, 0.05f}, {-0.16f, 0.05f}, {-0.16f, -0.05f}, {-0.06f, -0.05f}, {-0.06f, -0.14f}},
                          0.04f);
        return mesh.Build("Arrow");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::SignPlate() {
    return Cached("SignPlate", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor({0.62f, 0.45f, 0.28f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.04f}));
        mesh.AddRoundedBox({1.5f, 0.42f, 0.08f}, 0.04f, 2);
        mesh.SetColor({0.2f, 0.16f, 0.2f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}));
        mesh.AddRoundedBox({1.4f, 0.32f, 0.03f}, 0.02f, 2);
        return mesh.Build("SignPlate");
    });
}

std::shared_ptr<engine::Mesh> WorldMapModels::Island(int world, float width, float depth) {
    const std::string key = "Island" + std::to_string(World(world)) + "/" + std::to_string(width) + "x" + std::to_string(depth);
    return Cached(key, [&] {
        MeshBuilder mesh(engine::Shading::Flat);
        mesh.SetColor(groundTop[World(world)]).SetPlacement(ModelParts::At({0.0f, -0.42f, 0.0f}));
        mesh.AddRoundedBox({width, 0.24f, depth}, 0.1f, 2);
        mesh.SetColor(groundSide[World(world)]).SetPlacement(ModelParts::At({0.0f, -0.9f, 0.0f}));
        mesh.AddRoundedBox({width - 0.2f, 0.8f, depth - 0.2f}, 0.2f, 2);
        return mesh.Build("Island");
    });
}

} // namespace orbeat
