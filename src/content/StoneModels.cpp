#include "content/StoneModels.h"

#include "chart/NoteStoneFreeze.h"
#include "chart/NoteStoneHoldOn.h"
#include "content/MeshCache.h"
#include "content/ModelParts.h"

#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/Transform.h"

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

enum class Shape { Rounded, Hexagon, Octagon, Gem, Chamfered };
enum class Detail { None, Tuft, Pebbles, Stripes, Shell, Star, Crystals, Cracks };

// One world's stones: the top face, the sides, the trim of corners and the small details of ordinary stones.
struct Palette {
    Shape shape;
    Color top, side, trim, detail;
    Detail details[StoneModels::singleVariants];
    float tints[StoneModels::singleVariants]; // shade of each ordinary stone's top
};

// Meadow sandstone; teal tiles for the dusk desert; pearl and coral for the night sea; jade gems in the
// violet caves; pale basalt with glowing cyan seams under the ember sky.
const Palette palettes[StoneModels::setCount] = {
    {Shape::Rounded, {0.74f, 0.61f, 0.42f}, {0.5f, 0.34f, 0.22f}, {0.82f, 0.36f, 0.22f}, {0.3f, 0.55f, 0.22f},
     {Detail::None, Detail::Tuft, Detail::Pebbles}, {1.0f, 0.94f, 0.88f}},
    {Shape::Hexagon, {0.45f, 0.74f, 0.76f}, {0.12f, 0.34f, 0.44f}, {0.92f, 0.9f, 0.8f}, {0.8f, 0.92f, 0.9f},
     {Detail::None, Detail::Stripes, Detail::Pebbles}, {1.0f, 0.92f, 1.06f}},
    {Shape::Octagon, {0.86f, 0.8f, 0.72f}, {0.8f, 0.38f, 0.36f}, {0.98f, 0.72f, 0.3f}, {0.95f, 0.55f, 0.45f},
     {Detail::None, Detail::Shell, Detail::Star}, {1.0f, 0.93f, 0.97f}},
    {Shape::Gem, {0.55f, 0.85f, 0.7f}, {0.16f, 0.46f, 0.4f}, {0.98f, 0.78f, 0.36f}, {0.85f, 0.95f, 1.0f},
     {Detail::None, Detail::Crystals, Detail::Crystals}, {1.0f, 0.92f, 1.05f}},
    {Shape::Chamfered, {0.72f, 0.74f, 0.78f}, {0.26f, 0.3f, 0.37f}, {0.35f, 0.85f, 0.98f}, {0.4f, 0.9f, 1.0f},
     {Detail::None, Detail::Cracks, Detail::Pebbles}, {1.0f, 0.93f, 0.86f}},
};

// The special stones look the same in every world.
constexpr Color holdTop{0.95f, 0.74f, 0.22f}, holdSide{0.75f, 0.42f, 0.1f}, holdLight{1.0f, 0.92f, 0.6f};
constexpr Color iceTop{0.72f, 0.88f, 0.98f}, iceSide{0.3f, 0.56f, 0.88f}, iceLight{0.95f, 0.99f, 1.0f};
constexpr Color itemTop{0.95f, 0.6f, 0.7f}, itemSide{0.75f, 0.3f, 0.45f}, itemLight{1.0f, 0.92f, 0.94f};

constexpr float singleSize = 0.8f;
constexpr float doubleSize = 1.0f;

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// How finely a stone is made: the path's stones are few and seen close; the world map shows a hundred
// at once, so its stones bevel only the edges of their top face, with one slanted face each, and keep the
// rest square.
enum class Finish { Fine, Plain, PlainRounded };

// A prism of the shape with the given footprint (across its flats) between heights bottom and top.
void Prism(MeshBuilder& mesh, Shape shape, float footprint, float bottom, float top, Finish finish = Finish::Fine) {
    const float height = top - bottom;
    const Vector3 centre{0.0f, (top + bottom) * 0.5f, 0.0f};
    const bool square = (shape == Shape::Rounded || shape == Shape::Chamfered) && finish == Finish::Plain;
    if (square) {
        mesh.SetPlacement(ModelParts::At(centre));
        mesh.AddBox({footprint, height, footprint});
        return;
    }
    switch (shape) {
    case Shape::Rounded:
        mesh.SetPlacement(ModelParts::At(centre));
        if (finish == Finish::Fine) mesh.AddRoundedBox({footprint, height, footprint}, std::min(0.09f, height * 0.5f), 2);
        else mesh.AddBevelledBox({footprint, height, footprint}, std::min(0.09f, height * 0.5f));
        break;
    case Shape::Chamfered:
        mesh.SetPlacement(ModelParts::At(centre));
        if (finish == Finish::Fine) mesh.AddRoundedBox({footprint, height, footprint}, std::min(0.06f, height * 0.5f), 1);
        else mesh.AddBevelledBox({footprint, height, footprint}, std::min(0.06f, height * 0.5f));
        break;
    case Shape::Hexagon: // a flat edge toward the camera
        mesh.SetPlacement(ModelParts::At(centre, {0.0f, 30.0f, 0.0f}));
        mesh.AddCylinder(footprint * 0.577f, height, 6);
        break;
    case Shape::Octagon:
        mesh.SetPlacement(ModelParts::At(centre, {0.0f, 22.5f, 0.0f}));
        mesh.AddCylinder(footprint * 0.541f, height, 8);
        break;
    case Shape::Gem: // a point toward the camera
        mesh.SetPlacement(ModelParts::At(centre));
        mesh.AddCylinder(footprint * 0.56f, height, 6);
        break;
    }
}

// The tile: sides below, a slightly smaller top face above them, so that every stone shows a lit ledge.
void Tile(MeshBuilder& mesh, Shape shape, float footprint, Color top, Color side, bool plain = false) {
    const Finish body = plain ? Finish::Plain : Finish::Fine;
    mesh.SetColor(side);
    Prism(mesh, shape, footprint, -StoneModels::thickness, -0.06f, body);
    mesh.SetColor(Shade(side, 0.75f));
    Prism(mesh, shape, footprint * 0.86f, -StoneModels::thickness - 0.07f, -StoneModels::thickness + 0.01f, body);
    mesh.SetColor(top);
    Prism(mesh, shape, footprint * 0.92f, -0.07f, 0.0f, plain ? Finish::PlainRounded : Finish::Fine);
}

// An inlaid ring on the top face: a band of colour ring around an inner face of colour inner.
void Inlay(MeshBuilder& mesh, Shape shape, float footprint, Color ring, Color inner, bool plain = false) {
    const Finish finish = plain ? Finish::Plain : Finish::Fine;
    mesh.SetColor(ring);
    Prism(mesh, shape, footprint * 0.82f, -0.02f, 0.006f, finish);
    mesh.SetColor(inner);
    Prism(mesh, shape, footprint * 0.66f, -0.02f, 0.012f, finish);
}

// Small things on an ordinary stone, kept off its middle where the character lands. On the world map's plain
// stones the pebbles and shells, a few pixels across there, are rounded with fewer faces.
void AddDetail(MeshBuilder& mesh, Detail detail, Color color, float footprint, bool plain = false) {
    const float edge = footprint * 0.3f;
    const int around = plain ? 4 : 6, bands = plain ? 3 : 4;
    switch (detail) {
    case Detail::None: break;
    case Detail::Tuft:
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * 1.7f;
            mesh.SetColor(Shade(color, 0.85f + 0.1f * static_cast<float>(i % 2)));
            mesh.SetPlacement(ModelParts::At({edge + 0.04f * std::cos(a), 0.05f, edge + 0.04f * std::sin(a)},
                                             {10.0f * std::sin(a), 0.0f, 14.0f * std::cos(a)}));
            mesh.AddCone(0.03f, 0.13f, 5);
        }
        break;
    case Detail::Pebbles:
        mesh.SetColor(Shade(color, 0.8f));
        mesh.SetPlacement(ModelParts::At({-edge, 0.01f, edge}, {0.0f, 20.0f, 0.0f}, {1.3f, 0.6f, 1.0f}));
        mesh.AddSphere(0.055f, around, bands);
        mesh.SetPlacement(ModelParts::At({-edge + 0.09f, 0.0f, edge + 0.03f}, {0.0f, 60.0f, 0.0f}, {1.0f, 0.6f, 1.2f}));
        mesh.AddSphere(0.035f, around, bands);
        break;
    case Detail::Stripes:
        mesh.SetColor(color);
        for (int i = -1; i <= 1; i += 2) {
            mesh.SetPlacement(ModelParts::At({0.0f, 0.004f, static_cast<float>(i) * footprint * 0.32f}));
            mesh.AddBox({footprint * 0.5f, 0.012f, 0.035f});
        }
        break;
    case Detail::Shell: {
        mesh.SetColor(color);
        for (int i = 0; i < 5; ++i) {
            const float turn = -40.0f + 20.0f * static_cast<float>(i);
            mesh.SetPlacement(ModelParts::At({edge, 0.02f, edge}, {0.0f, turn, 0.0f}) *
                              ModelParts::At({0.0f, 0.0f, 0.04f}, {}, {0.35f, 0.35f, 1.0f}));
            mesh.AddSphere(0.05f, around, bands);
        }
        break;
    }
    case Detail::Star: {
        std::vector<Vector2> star;
        for (int i = 0; i < 10; ++i) {
            const float a = engine::Mathf::PI * 2.0f * static_cast<float>(i) / 10.0f;
            const float r = i % 2 == 0 ? 0.08f : 0.035f;
            star.push_back({std::sin(a) * r, std::cos(a) * r});
        }
        mesh.SetColor(color).SetPlacement(ModelParts::At({-edge, 0.01f, edge}, {90.0f, 15.0f, 0.0f}));
        mesh.AddExtrusion(star, 0.025f);
        break;
    }
    case Detail::Crystals:
        for (int i = 0; i < 3; ++i) {
            mesh.SetColor(i == 1 ? color : Shade(color, 0.85f));
            mesh.SetPlacement(ModelParts::At({edge + 0.05f * static_cast<float>(i - 1), 0.06f + 0.02f * (i == 1), edge},
                                             {0.0f, 0.0f, -25.0f * static_cast<float>(i - 1)}));
            mesh.AddCone(0.035f, 0.14f + 0.05f * (i == 1), 5);
        }
        break;
    case Detail::Cracks:
        mesh.SetColor(color);
        mesh.SetPlacement(ModelParts::At({-edge * 0.5f, 0.003f, edge * 0.8f}, {0.0f, 35.0f, 0.0f}));
        mesh.AddBox({0.22f, 0.012f, 0.025f});
        mesh.SetPlacement(ModelParts::At({edge * 0.2f, 0.003f, edge * 0.55f}, {0.0f, -40.0f, 0.0f}));
        mesh.AddBox({0.14f, 0.012f, 0.025f});
        break;
    }
}

// An upward chevron on the stone's camera side, the mark of a hold.
void Chevrons(MeshBuilder& mesh, float footprint, bool up) {
    const std::vector<Vector2> chevron = {{-0.12f, -0.04f}, {0.0f, 0.06f}, {0.12f, -0.04f},
                                          {0.12f, -0.1f},   {0.0f, 0.0f},  {-0.12f, -0.1f}};
    mesh.SetColor(holdLight);
    const float flip = up ? 0.0f : 180.0f;
    mesh.SetPlacement(ModelParts::At({0.0f, -0.16f, -footprint * 0.5f - 0.005f}, {0.0f, 0.0f, flip}));
    mesh.AddExtrusion(chevron, 0.02f);
}

std::shared_ptr<engine::Material> SetMaterial(int set) {
    static std::shared_ptr<engine::Material> materials[StoneModels::setCount];
    auto& material = materials[set];
    if (!material) {
        material = ModelParts::VertexColorMaterial("StoneSet" + std::to_string(set));
        // A faint glow of the world's own stone colour keeps stones readable where the path turns them
        // away from the light.
        material->SetEmission(Shade(palettes[set].top, 0.12f));
    }
    return material;
}

std::shared_ptr<engine::Mesh> HoldColumn() {
    return MeshCache::Get("HoldColumn", [] {
        MeshBuilder column(engine::Shading::Flat);
        column.SetColor(Shade(holdTop, 1.05f)).SetPlacement(ModelParts::At({0.0f, 0.05f, 0.0f}));
        column.AddCylinder(0.2f, 0.1f, 10);
        return column.Build("HoldColumn");
    });
}

std::shared_ptr<engine::Mesh> HoldCap() {
    return MeshCache::Get("HoldCap", [] {
        MeshBuilder cap(engine::Shading::Flat);
        cap.SetColor(holdLight).AddTorus(0.34f, 0.045f, 18, 6);
        return cap.Build("HoldCap");
    });
}

// The spring: a coil around +z from the stone's middle to 1 unit out; the judge stretches it to the length
// of the pause that is left.
std::shared_ptr<engine::Mesh> FreezeSpring() {
    return MeshCache::Get("FreezeSpring", [] {
        MeshBuilder coil(engine::Shading::Flat);
        coil.SetColor(iceSide);
        constexpr int turns = 6, steps = 10;
        constexpr float coilRadius = 0.1f;
        const float pitch = 1.0f / turns;
        for (int i = 0; i < turns * steps; ++i) {
            const float a0 = 2.0f * engine::Mathf::PI * static_cast<float>(i) / steps;
            const float a1 = 2.0f * engine::Mathf::PI * static_cast<float>(i + 1) / steps;
            const Vector3 from{std::cos(a0) * coilRadius, std::sin(a0) * coilRadius, pitch * static_cast<float>(i) / steps};
            const Vector3 to{std::cos(a1) * coilRadius, std::sin(a1) * coilRadius, pitch * static_cast<float>(i + 1) / steps};
            const Vector3 along = to - from;
            const engine::Quaternion facing = engine::Quaternion::LookRotation(along.Normalized(), Vector3::Forward());
            coil.SetPlacement(engine::Matrix4x4::TRS((from + to) * 0.5f, facing, Vector3::One()));
            coil.AddBox({0.03f, 0.03f, along.Magnitude() + 0.012f});
        }
        return coil.Build("FreezeSpring");
    });
}

// The spring's end piece: a six-sided ice flake facing along the spring.
std::shared_ptr<engine::Mesh> FreezeFlake() {
    return MeshCache::Get("FreezeFlake", [] {
        MeshBuilder flake(engine::Shading::Flat);
        flake.SetColor(iceLight).SetPlacement(ModelParts::At(Vector3::Zero(), {90.0f, 0.0f, 0.0f}));
        flake.AddCylinder(0.13f, 0.05f, 6);
        flake.SetColor(iceSide).SetPlacement(ModelParts::At(Vector3::Zero(), {90.0f, 30.0f, 0.0f}));
        flake.AddCylinder(0.06f, 0.07f, 6);
        return flake.Build("FreezeFlake");
    });
}

// The stone's own body: its tile with the marks of its kind.
std::shared_ptr<engine::Mesh> Body(const std::string& name, int set, StoneModels::Kind kind, int variant, bool plain = false) {
    using Kind = StoneModels::Kind;
    const std::string key = std::string(plain ? "Plain" : "Body") + std::to_string(set) + "/" + std::to_string(static_cast<int>(kind)) +
                            "/" + std::to_string(variant);
    return MeshCache::Get(key, [&] {
        const Palette& p = palettes[set];
        MeshBuilder body(engine::Shading::Flat);
        const bool isDouble = kind == Kind::NormalDouble || kind == Kind::HoldOnDouble || kind == Kind::HoldOffDouble ||
                              kind == Kind::FreezeDouble;
        const float size = isDouble ? doubleSize : singleSize;
        switch (kind) {
        case Kind::NormalSingle:
            Tile(body, p.shape, size, Shade(p.top, p.tints[variant]), p.side, plain);
            AddDetail(body, p.details[variant], p.detail, size, plain);
            break;
        case Kind::NormalDouble:
            Tile(body, p.shape, size, p.top, p.side, plain);
            Inlay(body, p.shape, size, p.trim, p.top, plain);
            break;
        case Kind::HoldOnSingle:
        case Kind::HoldOnDouble:
            Tile(body, p.shape, size, holdTop, holdSide, plain);
            Chevrons(body, size, true);
            break;
        case Kind::HoldOffSingle:
        case Kind::HoldOffDouble:
            Tile(body, p.shape, size, holdTop, holdSide, plain);
            Inlay(body, p.shape, size, holdLight, holdTop, plain);
            Chevrons(body, size, false);
            break;
        case Kind::FreezeSingle:
        case Kind::FreezeDouble:
            Tile(body, p.shape, size, iceTop, iceSide, plain);
            AddDetail(body, Detail::Crystals, iceLight, size);
            break;
        case Kind::ItemSingle:
            Tile(body, p.shape, size, itemTop, itemSide, plain);
            Inlay(body, p.shape, size, itemLight, itemTop, plain);
            break;
        }
        return body.Build(name + "Mesh");
    });
}

} // namespace

engine::GameObject* StoneModels::Build(const std::string& name, int set, Kind kind, int variant) {
    set = std::clamp(set, 0, setCount - 1);
    variant = kind == Kind::NormalSingle ? std::clamp(variant, 0, singleVariants - 1) : 0;
    const auto material = SetMaterial(set);
    engine::GameObject* stone = engine::GameObject::Create(name);
    if (kind == Kind::HoldOnSingle || kind == Kind::HoldOnDouble) {
        auto* hold = stone->AddComponent<NoteStoneHoldOn>();
        hold->scaleYUpTrans = ModelParts::Node("Column", stone, Vector3::Zero(), HoldColumn(), material)->GetTransform();
        hold->posYUpTrans = ModelParts::Node("Cap", stone, {0.0f, 0.3f, 0.0f}, HoldCap(), material)->GetTransform();
    }
    if (kind == Kind::FreezeSingle || kind == Kind::FreezeDouble) {
        auto* freeze = stone->AddComponent<NoteStoneFreeze>();
        // The judge stretches the spring one unit per unit of pause left; on its mount a unit of stretch is a
        // quarter unit of the path, so that even a long pause's spring stays short beside the stone instead
        // of reaching over the stones that come after it.
        engine::GameObject* mount = engine::GameObject::Create("SpringMount", stone);
        mount->GetTransform()->SetLocalScale({1.0f, 1.0f, springShare});
        engine::GameObject* spring = ModelParts::Node("Spring", mount, {0.0f, 0.25f, 0.0f}, FreezeSpring(), material);
        spring->GetTransform()->SetLocalScale({1.0f, 1.0f, 0.5f});
        freeze->scaleDownTrans = spring->GetTransform();
        freeze->posDownTrans = ModelParts::Node("SpringEnd", mount, {0.0f, 0.25f, 0.5f}, FreezeFlake(), material)->GetTransform();
    }
    ModelParts::Node("Body", stone, Vector3::Zero(), Body(name, set, kind, variant), material);
    return stone;
}

std::shared_ptr<engine::Mesh> StoneModels::Mesh(int set, Kind kind, int variant) {
    set = std::clamp(set, 0, setCount - 1);
    variant = kind == Kind::NormalSingle ? std::clamp(variant, 0, singleVariants - 1) : 0;
    return Body("Stone", set, kind, variant);
}

std::shared_ptr<engine::Mesh> StoneModels::PlainMesh(int set, Kind kind, int variant) {
    set = std::clamp(set, 0, setCount - 1);
    variant = kind == Kind::NormalSingle ? std::clamp(variant, 0, singleVariants - 1) : 0;
    return Body("PlainStone", set, kind, variant, true);
}

std::shared_ptr<engine::Material> StoneModels::Material(int set) { return SetMaterial(std::clamp(set, 0, setCount - 1)); }

std::shared_ptr<engine::Mesh> StoneModels::Planet(int set, float radius) {
    const Palette& p = palettes[std::clamp(set, 0, setCount - 1)];
    MeshBuilder mesh(engine::Shading::Flat);
    mesh.SetColor(Shade(p.side, 0.8f)).AddSphere(radius, 16, 10);
    // Low hills over the surface, in fixed places so that every play of a world shows the same planet.
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 14.0f;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const Vector3 direction{std::cos(a) * ring, y, std::sin(a) * ring};
        const float size = radius * (0.12f + 0.05f * static_cast<float>(i % 3));
        const engine::Quaternion up = engine::Quaternion::FromToRotation(Vector3::Up(), direction);
        mesh.SetColor(i % 2 == 0 ? Shade(p.side, 0.95f) : Shade(p.top, 0.8f));
        mesh.SetPlacement(engine::Matrix4x4::TRS(direction * radius * 0.97f, up, {1.0f, 0.35f, 1.0f}));
        mesh.AddSphere(size, 7, 4);
    }
    return mesh.Build("Planet" + std::to_string(set));
}

} // namespace orbeat
