/*
 * Builds the ending hall's meshes from simple shapes and hands out the materials they are drawn
 * with. Each mesh function passes MeshCache a key and a builder that sets a colour and a placement
 * and then adds a shape, piece by piece. The stage, bulbs and stars are modelled straight in scene
 * coordinates from the same constants, so they fit together while their nodes stay at the origin.
 * A beam's cone is instead modelled at the origin, and the scene must move it to its lamp and turn
 * it toward its pool.
 */
#include "content/EndingModels.h"

#include "content/MeshCache.h"
#include "content/ModelParts.h"

#include "engine/Color.h"
#include "engine/Mathf.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshBuilder.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float pi = engine::Mathf::PI;

// The skirt, the gold rim, the rim's bulbs and the steps all take their place from this radius, so
// a change moves them together.
constexpr float stageRadius = 4.6f;
constexpr float backdropZ = 9.5f;
// The wall's face is at z 9.3, so this point lies 0.05 in front of it; its height equals riserTop,
// so the arch springs from the level the monsters stand on.
constexpr Vector3 archCentre{0.0f, 2.0f, backdropZ - 0.25f};

constexpr Color crimson{0.62f, 0.07f, 0.15f};
constexpr Color gold{0.98f, 0.76f, 0.3f};
constexpr Color bulb{1.0f, 0.88f, 0.52f};
constexpr Color pink{1.0f, 0.5f, 0.78f};
constexpr Color cyan{0.5f, 0.9f, 1.0f};

// A five-pointed star in the xy plane, outer radius 1.
std::vector<Vector2> StarOutline() {
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        // The corners go round from the top, 36 degrees apart, alternating between tips and
        // notches: the first is (0, 1), the second, at 126 degrees, about (-0.25, 0.34).
        const float angle = pi * 0.5f + static_cast<float>(i) * pi / 5.0f;
        const float radius = i % 2 == 0 ? 1.0f : 0.42f;
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return outline;
}

// The same scatter of sky stars on every run (never the game's shared generator).
float Scatter(uint32_t& state) {
    // Unsigned arithmetic wraps at 32 bits, so the sequence depends only on the starting state,
    // which the caller keeps and each call advances.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 - 1 give 0 to 1, both ends included; a float holds a
    // 24-bit integer exactly.
    return static_cast<float>(state >> 8) / 16777215.0f;
}

} // namespace

std::shared_ptr<engine::Mesh> EndingModels::Stage() {
    return MeshCache::Get("EndingStage", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        // The hall's floor, far out into the dark.
        mesh.SetColor({0.1f, 0.07f, 0.16f}).SetPlacement(ModelParts::At({0.0f, -0.6f, 4.0f})).AddBox({44.0f, 0.1f, 30.0f});
        // The round stage: a crimson skirt under a wooden top with a gold rim, and two steps in front.
        const Vector3 centre{0.0f, 0.0f, danceRowZ};
        mesh.SetColor(crimson).SetPlacement(ModelParts::At(centre + Vector3(0.0f, -0.3f, 0.0f))).AddCylinder(stageRadius, 0.56f, 48);
        // A thickness of 0.04 about y -0.02 puts the wooden surface at y 0, the height the dancers
        // are placed at.
        mesh.SetColor({0.34f, 0.17f, 0.16f}).SetPlacement(ModelParts::At(centre + Vector3(0.0f, -0.02f, 0.0f)));
        mesh.AddCylinder(stageRadius - 0.1f, 0.04f, 48);
        // Inlaid in the floor: a pale star under the dancers inside two gold rings.
        mesh.SetColor({0.52f, 0.3f, 0.24f}).SetPlacement(ModelParts::At(centre + Vector3(0.0f, 0.0f, 0.0f), {90.0f, 0.0f, 0.0f}, {2.1f, 2.1f, 1.0f}));
        mesh.AddExtrusion(StarOutline(), 0.01f);
        // The rings are squashed to 0.3 of their height so that they barely rise above the floor.
        for (const float ring : {2.4f, 3.7f})
            mesh.SetColor(gold).SetPlacement(ModelParts::At(centre, {}, {1.0f, 0.3f, 1.0f})).AddTorus(ring, 0.04f, 56, 4);
        mesh.SetColor(gold).SetPlacement(ModelParts::At(centre + Vector3(0.0f, -0.04f, 0.0f))).AddTorus(stageRadius, 0.06f, 64, 6);
        for (int step = 0; step < 2; ++step) {
            // The lower step is centred at z -2.15 and the upper at -1.85, narrower and 0.14
            // higher, its back reaching under the stage's front edge at z -1.6.
            const float s = static_cast<float>(step);
            mesh.SetColor(step == 0 ? Color{0.45f, 0.06f, 0.13f} : crimson);
            mesh.SetPlacement(ModelParts::At({0.0f, -0.46f + 0.14f * s, danceRowZ - stageRadius - 0.55f + 0.3f * s}));
            mesh.AddRoundedBox({3.4f - 0.6f * s, 0.16f, 0.7f}, 0.03f, 2);
        }
        // The riser the monsters land on, with a gold edge.
        const float riserDepth = 2.4f;
        // The box is 2.6 high about y 0.7, so it runs from -0.6, below the hall's floor, up to
        // exactly riserTop; in depth it runs from riserFront to 7.6.
        mesh.SetColor({0.2f, 0.14f, 0.4f}).SetPlacement(ModelParts::At({0.0f, riserTop * 0.5f - 0.3f, riserFront + riserDepth * 0.5f}));
        mesh.AddRoundedBox({8.4f, riserTop + 0.6f, riserDepth}, 0.08f, 2);
        mesh.SetColor(gold).SetPlacement(ModelParts::At({0.0f, riserTop - 0.02f, riserFront + 0.02f})).AddBox({8.45f, 0.07f, 0.07f});
        // The backdrop wall with a darker panel inside the arch.
        mesh.SetColor({0.09f, 0.07f, 0.2f}).SetPlacement(ModelParts::At({0.0f, 4.0f, backdropZ})).AddBox({18.0f, 10.0f, 0.4f});
        // Turned 90 degrees about x, the flat cylinder faces the audience as a disc. Its front is
        // at z 9.23, just clear of the wall's face at 9.3.
        mesh.SetColor({0.05f, 0.04f, 0.13f}).SetPlacement(ModelParts::At(archCentre + Vector3(0.0f, 0.0f, 0.03f), {90.0f, 0.0f, 0.0f}));
        mesh.AddCylinder(5.2f, 0.1f, 40);
        // The curtains on both sides, in folds, under a valance with a gold fringe.
        for (const float side : {-1.0f, 1.0f}) {
            for (int fold = 0; fold < 6; ++fold) {
                // The folds stand 0.42 apart but are 0.54 wide, so they overlap and leave no gap;
                // the odd ones also stand 0.06 nearer the audience.
                const float x = side * (5.2f + 0.42f * static_cast<float>(fold));
                mesh.SetColor(fold % 2 == 0 ? crimson : Color{0.5f, 0.05f, 0.12f});
                mesh.SetPlacement(ModelParts::At({x, 3.9f, backdropZ - 0.5f - 0.06f * static_cast<float>(fold % 2)}));
                mesh.AddCylinder(0.27f, 9.6f, 10);
            }
        }
        for (int fold = 0; fold < 30; ++fold) {
            // Thirty pieces 0.6 apart run from -8.7 to 8.7, which keeps the valance centred; a new
            // count needs a new start.
            const float x = -8.7f + 0.6f * static_cast<float>(fold);
            mesh.SetColor(fold % 2 == 0 ? crimson : Color{0.5f, 0.05f, 0.12f});
            mesh.SetPlacement(ModelParts::At({x, 8.2f, backdropZ - 0.75f}, {}, {1.0f, 0.55f, 0.6f})).AddSphere(0.5f, 10, 8);
            mesh.SetColor(gold).SetPlacement(ModelParts::At({x, 7.85f, backdropZ - 1.0f})).AddCone(0.1f, 0.22f, 6);
        }
        return mesh.Build("EndingStage");
    });
}

std::shared_ptr<engine::Mesh> EndingModels::Bulbs() {
    return MeshCache::Get("EndingBulbs", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        // Bulbs round the stage's rim and along the riser's edge.
        for (int i = 0; i < 44; ++i) {
            // The loop stops before 44 because that bulb would fall on the first one. The even
            // count lets the two colours alternate all the way round.
            const float angle = 2.0f * pi * static_cast<float>(i) / 44.0f;
            mesh.SetColor(i % 2 == 0 ? bulb : pink);
            mesh.SetPlacement(ModelParts::At({stageRadius * std::cos(angle), 0.03f, danceRowZ + stageRadius * std::sin(angle)}));
            mesh.AddSphere(0.075f, 8, 6);
        }
        for (int i = 0; i < 19; ++i) {
            mesh.SetColor(i % 2 == 0 ? bulb : cyan);
            // The 19 bulbs span -4.05 to 4.05, inside the riser's half width of 4.2, and sit just
            // in front of its edge.
            mesh.SetPlacement(ModelParts::At({-4.05f + 0.45f * static_cast<float>(i), riserTop + 0.05f, riserFront - 0.03f}));
            mesh.AddSphere(0.07f, 8, 6);
        }
        // The arch of lights over the riser: big bulbs outside, small ones inside.
        for (int i = 0; i <= 32; ++i) {
            // Both ends count here, unlike on the round rim: 0 and 32 are the feet of the half
            // circle, and 16 is its top at y 7.6.
            const float angle = pi * static_cast<float>(i) / 32.0f;
            mesh.SetColor(i % 3 == 0 ? pink : gold);
            mesh.SetPlacement(ModelParts::At(archCentre + Vector3(5.6f * std::cos(angle), 5.6f * std::sin(angle), 0.0f)));
            mesh.AddSphere(0.14f, 10, 8);
        }
        for (int i = 0; i <= 24; ++i) {
            const float angle = pi * static_cast<float>(i) / 24.0f;
            // Radius 4.9 keeps these bulbs on the dark panel, whose radius is 5.2, while the big
            // ones at 5.6 lie outside it.
            mesh.SetColor(cyan).SetPlacement(ModelParts::At(archCentre + Vector3(4.9f * std::cos(angle), 4.9f * std::sin(angle), 0.0f)));
            mesh.AddSphere(0.08f, 8, 6);
        }
        return mesh.Build("EndingBulbs");
    });
}

std::shared_ptr<engine::Mesh> EndingModels::Stars() {
    return MeshCache::Get("EndingStars", [] {
        MeshBuilder mesh(engine::Shading::Flat);
        // The big star at the top of the arch, with a ring of small ones.
        mesh.SetColor(gold).SetPlacement(ModelParts::At(archCentre + Vector3(0.0f, 3.5f, -0.1f), {}, {1.1f, 1.1f, 1.0f}));
        mesh.AddExtrusion(StarOutline(), 0.12f);
        // The pale star is half the gold one's size and 0.08 nearer the audience, so it shows in
        // front of it.
        mesh.SetColor({1.0f, 0.96f, 0.75f}).SetPlacement(ModelParts::At(archCentre + Vector3(0.0f, 3.5f, -0.18f), {}, {0.55f, 0.55f, 1.0f}));
        mesh.AddExtrusion(StarOutline(), 0.05f);
        for (int i = 0; i < 8; ++i) {
            // The eighth of pi turns the ring by 22.5 degrees, so that no small star stands
            // straight above, below or beside the big one.
            const float angle = 2.0f * pi * static_cast<float>(i) / 8.0f + pi / 8.0f;
            mesh.SetColor(i % 2 == 0 ? pink : cyan);
            mesh.SetPlacement(ModelParts::At(archCentre + Vector3(2.0f * std::cos(angle), 3.5f + 1.7f * std::sin(angle), -0.1f), {},
                                             {0.22f, 0.22f, 1.0f}));
            mesh.AddExtrusion(StarOutline(), 0.06f);
        }
        // The night sky over the hall: stars behind and above the backdrop.
        uint32_t state = 97u;
        for (int i = 0; i < 160; ++i) {
            // The angle from straight ahead (+z) runs from -1.1 to 1.1 radians, about 63 degrees
            // to either side; the height angle below runs from about 7 to 53 degrees.
            const float around = (Scatter(state) - 0.5f) * 2.2f;
            const float height = 0.12f + 0.8f * Scatter(state);
            const float distance = 45.0f + 20.0f * Scatter(state);
            // From angles to a point: around 0, height 0.12 and distance 45 give about (0, 7.4,
            // 44.7). Even at the widest and highest angles z stays above 12, behind the backdrop.
            const Vector3 at{distance * std::sin(around) * std::cos(height), distance * std::sin(height) + 2.0f,
                             distance * std::cos(around) * std::cos(height)};
            // Each star draws four numbers in this order; one more draw, or another order, would
            // rearrange the whole sky.
            const float size = 0.12f + 0.22f * Scatter(state);
            mesh.SetColor(i % 5 == 0 ? Color{1.0f, 0.9f, 0.65f} : Color{0.9f, 0.92f, 1.0f});
            mesh.SetPlacement(ModelParts::At(at, {}, {size, size, size})).AddSphere(1.0f, 4, 2);
        }
        return mesh.Build("EndingStars");
    });
}

const std::vector<EndingModels::Beam>& EndingModels::Beams() {
    // Built once and kept for the rest of the run, so references to its entries, such as the one
    // BeamCone's builder captures, stay valid.
    static const std::vector<Beam> beams = [] {
        std::vector<Beam> list;
        for (int i = 0; i < 4; ++i) {
            // These are the dancers' places, -1.65, -0.55, 0.55 and 1.65, and must change together
            // with dancerSpacing in the scene builder. The lamps hang 1.4 times as far out.
            const float x = -1.65f + 1.1f * static_cast<float>(i);
            list.push_back({{x * 1.4f, 8.5f, 0.8f}, {x, 0.0f, danceRowZ}, 0.6f, {1.0f, 0.93f, 0.72f, 0.08f}});
        }
        list.push_back({{-8.0f, 9.5f, 4.0f}, {2.2f, riserTop, riserFront + 0.8f}, 0.7f, {1.0f, 0.5f, 0.85f, 0.08f}});
        list.push_back({{8.0f, 9.5f, 4.0f}, {-2.2f, riserTop, riserFront + 0.8f}, 0.7f, {0.5f, 0.85f, 1.0f, 0.08f}});
        return list;
    }();
    return beams;
}

std::shared_ptr<engine::Mesh> EndingModels::BeamCone(int index) {
    // An index outside the list throws std::out_of_range here, a negative one too, since it
    // becomes a huge size_t.
    const Beam& beam = Beams().at(static_cast<size_t>(index));
    // The key carries the index because the beams differ in length, radius and colour.
    return MeshCache::Get("EndingBeam" + std::to_string(index), [&beam] {
        // The cone is modelled about its middle, so half its length is the shift that brings its
        // tip to the origin. Beam 4 is about 12.8 long and moves down 6.4.
        const float length = (beam.lamp - beam.pool).Magnitude();
        MeshBuilder mesh(engine::Shading::Flat);
        // The cone's apex (its top) at the lamp.
        mesh.SetColor(beam.color).SetPlacement(ModelParts::At({0.0f, -length * 0.5f, 0.0f}));
        mesh.AddCone(beam.poolRadius, length, 24);
        return mesh.Build("EndingBeam");
    });
}

std::shared_ptr<engine::Material> EndingModels::LitMaterial() {
    static const auto material = ModelParts::VertexColorMaterial("EndingStage");
    return material;
}

std::shared_ptr<engine::Material> EndingModels::GlowMaterial() {
    static const auto material = ModelParts::UnlitVertexColorMaterial("EndingLights");
    return material;
}

std::shared_ptr<engine::Material> EndingModels::BulbMaterial() {
    // Kept apart from GlowMaterial, because a colour set on a shared material shows on everything
    // drawn with it and the stars would pulse along.
    static const auto material = ModelParts::UnlitVertexColorMaterial("EndingBulbs");
    return material;
}

std::shared_ptr<engine::Material> EndingModels::BeamMaterial() {
    static const auto material = [] {
        // White leaves each beam its own tint and its alpha of 0.08, which come from the cone's
        // vertex colours.
        auto m = engine::Material::Create("EndingBeams", Color::White(), engine::RenderMode::Transparent);
        m->SetLit(false);
        return m;
    }();
    return material;
}

} // namespace orbeat
