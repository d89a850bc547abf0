/*
 * Builds the world map's fixed surroundings out of small generated meshes: the islands under the
 * tiles, the props standing on them, the landmarks, the lamps and the clouds. The mesh functions
 * go through one cache, so a repeated shape shares its mesh, while placement draws on seeded dice.
 * BuildGround walks the layout and hands each object to Add, which hangs it under a square patch
 * of ground chosen by its position. Batch then combines each patch and destroys the single pieces,
 * so it has to run after everything has been placed. Parts that glow are separate meshes with
 * another material, set at the same place and turn as their lit partner.
 */
#include "content/WorldMapScenery.h"

#include "content/MeshCache.h"
#include "content/ModelParts.h"
#include "content/StoneModels.h"
#include "content/WorldMapModels.h"

#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/StaticBatching.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector3Int;

namespace {

// Height of the islands' grass: the tiles' stones (0.3 thick) rest on it.
constexpr float groundY = -0.3f;

// Ground of each world: the top, the earth below it and the rock its islands hang from.
struct Ground {
    // The top colours the walkable slab, the earth the band under it, and the rock both hanging
    // cones, the smaller one at 85 percent brightness.
    Color top, earth, rock;
};
// Indexed by World(), so the rows must keep the same order as the lists in PropsOf and the cases
// in Landmark; otherwise a world's props would stand on another world's ground.
const Ground grounds[StoneModels::setCount] = {
    {{0.45f, 0.74f, 0.35f}, {0.56f, 0.4f, 0.25f}, {0.46f, 0.37f, 0.32f}},   // meadow
    {{0.92f, 0.72f, 0.46f}, {0.8f, 0.5f, 0.32f}, {0.62f, 0.36f, 0.28f}},    // dusk desert
    {{0.26f, 0.44f, 0.56f}, {0.2f, 0.3f, 0.44f}, {0.16f, 0.2f, 0.33f}},     // night sea floor
    {{0.46f, 0.35f, 0.62f}, {0.32f, 0.24f, 0.44f}, {0.23f, 0.17f, 0.31f}},  // violet caves
    {{0.31f, 0.27f, 0.28f}, {0.21f, 0.17f, 0.18f}, {0.14f, 0.11f, 0.12f}},  // basalt
};

// Keeps table lookups in range: -1 gives set 0, and a world past the end reuses the last set
// instead of reading beyond the arrays.
int World(int world) { return std::clamp(world, 0, StoneModels::setCount - 1); }

// A small deterministic random stream, so that the map looks the same on every start.
class Dice {
public:
    // Multiplying spreads neighbouring seeds far apart, which matters because callers count seeds
    // up by one. The added constant gives seed 0 a start other than zero. Unsigned arithmetic
    // wraps, so large seeds are well defined.
    explicit Dice(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    // Returns 0 to 1 with both ends included: sixteen set bits give 65535 / 65535 = 1. Code that
    // scales the result to an index must therefore clamp it.
    float Next() {
        // Each draw depends on the one before, so adding, removing or reordering draws changes
        // everything later in the same stream.
        state = state * 1664525u + 1013904223u;
        // Bits 8 to 23 are used because the lowest bits of a generator that wraps at a power of
        // two repeat after very few steps.
        return static_cast<float>((state >> 8) & 0xFFFFu) / 65535.0f;
    }
    // Uses exactly one draw and can return either bound.
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    unsigned state;
};

// The key is all the cache is given to tell shapes apart, so whatever changes a shape must be part
// of its key. Many makers capture local colours by reference, which holds only while the maker
// runs before this call returns.
std::shared_ptr<engine::Mesh> Cached(const std::string& key, const std::function<void(MeshBuilder&)>& make) {
    return MeshCache::Get(key, [&] {
        MeshBuilder builder(engine::Shading::Flat);
        make(builder);
        return WorldMapModels::WithoutUndersides(*builder.Build(key));
    });
}

// A floating island of the given size, its top at the origin: grass, a band of earth, rock tapering below.
std::shared_ptr<engine::Mesh> Island(int world, float width, float depth) {
    // A reference into the constant table, so capturing it by reference below leaves nothing
    // dangling.
    const Ground& g = grounds[World(world)];
    // The key holds the clamped world, so worlds that fall back on the same set share islands.
    // Sizes are written with six decimals; two that differ by less than that would get the same
    // mesh.
    return Cached("Island" + std::to_string(World(world)) + "/" + std::to_string(width) + "x" + std::to_string(depth), [&](MeshBuilder& mesh) {
        // Limits the bevel to a fifth of the shorter side so that it cannot swallow a tiny island;
        // from 0.6 units upwards the fixed 0.12 applies.
        const float radius = std::min(0.12f, std::min(width, depth) * 0.2f);
        // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0. Callers can then
        // place an island directly at the height of the grass.
        mesh.SetColor(g.top).SetPlacement(ModelParts::At({0.0f, -0.1f, 0.0f}));
        mesh.AddBevelledBox({width, 0.2f, depth}, radius);
        // The earth spans -0.18 to -0.58. It reaches 0.02 into the slab so no gap opens between
        // them, and it is inset by 0.06 on each side, leaving the grass as an overhanging lip.
        mesh.SetColor(g.earth).SetPlacement(ModelParts::At({0.0f, -0.38f, 0.0f}));
        mesh.AddBox({width - 0.12f, 0.4f, depth - 0.12f});
        // Wider islands hang deeper, up to a limit: a shorter side of 1.7 gives 0.9 + 0.35 * 1.7,
        // about 1.5, while 7.6 would give 3.56 and is held at 3.2.
        const float drop = std::min(3.2f, 0.9f + 0.35f * std::min(width, depth));
        // The half turn about x points the cone's tip down. Its centre lies half the drop below
        // -0.58, so its base meets the underside of the earth, and the scale stretches the radius
        // of 0.5 to 92 percent of the island's footprint.
        mesh.SetColor(g.rock).SetPlacement(ModelParts::At({0.0f, -0.58f - drop * 0.5f, 0.0f}, {180.0f, 0.0f, 0.0f},
                                                          {width * 0.92f, 1.0f, depth * 0.92f}));
        mesh.AddCone(0.5f, drop, 7);
        mesh.SetColor(engine::Color{g.rock.r * 0.85f, g.rock.g * 0.85f, g.rock.b * 0.85f, 1.0f});
        // A second, shorter rock set off centre breaks the symmetry. It is 0.7 of the drop long
        // and centred 0.35 of the drop below -0.6, so it too starts at the earth's underside.
        mesh.SetPlacement(ModelParts::At({width * 0.2f, -0.6f - drop * 0.35f, -depth * 0.15f}, {180.0f, 30.0f, 0.0f},
                                         {width * 0.45f, 1.0f, depth * 0.45f}));
        mesh.AddCone(0.5f, drop * 0.7f, 6);
    });
}

// A cloud drifting far below the islands.
std::shared_ptr<engine::Mesh> Cloud(int variant) {
    return Cached("Cloud" + std::to_string(variant), [variant](MeshBuilder& mesh) {
        // Seeded from the variant alone, so a cloud's shape follows from its key and does not
        // depend on when it is first built.
        Dice dice(static_cast<unsigned>(variant) + 77u);
        mesh.SetColor({0.97f, 0.98f, 1.0f});
        for (int i = 0; i < 4; ++i) {
            const float r = dice.Range(0.6f, 1.1f);
            // Values inside braces are evaluated from left to right, so the draws go to x, y and z
            // in that order. As plain function arguments their order would be up to the compiler.
            mesh.SetPlacement(ModelParts::At({dice.Range(-1.2f, 1.2f), dice.Range(-0.1f, 0.2f), dice.Range(-0.6f, 0.6f)}, {},
                                             {1.0f, 0.55f, 0.85f}));
            mesh.AddSphere(r, 6, 3);
        }
    });
}

// A prop: its height over the ground, its lit mesh and the mesh of its parts that glow.
struct Prop {
    // Written by hand, not measured from the mesh. AddProp compares it with the room a spot
    // offers, so it has to be updated whenever the shape grows.
    float height;
    std::shared_ptr<engine::Mesh> lit;
    // Null when nothing on the prop glows; callers test it before placing. It is modelled around
    // the same origin as the lit mesh, so one position and turn serve both.
    std::shared_ptr<engine::Mesh> glow;
};

// Factors above 1 brighten and are capped per channel, so 0.62 at 1.2 becomes 0.744 and nothing
// exceeds 1. Alpha is left alone.
Color Tint(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// The props of the meadow: round trees, pines, bushes, flowers and rocks.
std::vector<Prop> MeadowProps() {
    const Color leaf{0.3f, 0.62f, 0.28f}, bark{0.5f, 0.34f, 0.2f};
    // BuildHub takes entries from this list by index: 0 the tree, 1 the pine, 2 the bush, 3 the
    // flowers. Reordering the list changes what grows in the hub.
    return {
        {1.45f, Cached("MeadowTree", [&](MeshBuilder& m) {
             // Parts are centred on their placement, so something standing on the ground is lifted
             // by half its height: a trunk of 0.6 goes to 0.3. The same arithmetic recurs in all
             // the props.
             m.SetColor(bark).SetPlacement(ModelParts::At({0.0f, 0.3f, 0.0f}));
             m.AddCylinder(0.08f, 0.6f, 6);
             m.SetColor(leaf).SetPlacement(ModelParts::At({0.0f, 0.88f, 0.0f}));
             m.AddSphere(0.42f, 8, 6);
             m.SetColor(Tint(leaf, 1.2f)).SetPlacement(ModelParts::At({0.16f, 1.12f, -0.08f}));
             m.AddSphere(0.28f, 8, 5);
         }), nullptr},
        {1.5f, Cached("MeadowPine", [&](MeshBuilder& m) {
             m.SetColor(bark).SetPlacement(ModelParts::At({0.0f, 0.15f, 0.0f}));
             m.AddCylinder(0.07f, 0.3f, 6);
             // Three cones at 0.5, 0.82 and 1.14 with radii 0.42, 0.32 and 0.22. Each is 0.55 tall
             // but only 0.32 above the last, so they overlap, and the lowest reaches down over the
             // top of the trunk.
             for (int i = 0; i < 3; ++i) {
                 m.SetColor(Tint({0.22f, 0.5f, 0.3f}, 1.0f + 0.12f * static_cast<float>(i)));
                 m.SetPlacement(ModelParts::At({0.0f, 0.5f + 0.32f * static_cast<float>(i), 0.0f}));
                 m.AddCone(0.42f - 0.1f * static_cast<float>(i), 0.55f, 7);
             }
         }), nullptr},
        {0.5f, Cached("MeadowBush", [&](MeshBuilder& m) {
             m.SetColor(Tint(leaf, 1.1f));
             for (const Vector3 p : {Vector3{-0.15f, 0.2f, 0.0f}, Vector3{0.15f, 0.18f, 0.05f}, Vector3{0.0f, 0.32f, -0.05f}}) {
                 m.SetPlacement(ModelParts::At(p));
                 m.AddSphere(0.22f, 6, 4);
             }
             // A berry a few pixels across: eight faces.
             m.SetColor({0.95f, 0.35f, 0.4f}).SetPlacement(ModelParts::At({0.08f, 0.45f, -0.18f}));
             m.AddSphere(0.05f, 4, 2);
         }), nullptr},
        {0.22f, Cached("MeadowFlowers", [&](MeshBuilder& m) {
             const Color petals[3] = {{1.0f, 0.9f, 0.35f}, {0.98f, 0.55f, 0.7f}, {1.0f, 1.0f, 1.0f}};
             for (int i = 0; i < 5; ++i) {
                 // A step of 2.4 radians, about 137.5 degrees, keeps the five blooms from lining
                 // up. Only x is drawn in, by a factor growing from 0.4 to 1, which makes the
                 // clump uneven.
                 const float a = static_cast<float>(i) * 2.4f;
                 const Vector3 p{0.22f * std::cos(a) * (0.4f + 0.15f * static_cast<float>(i)), 0.0f, 0.22f * std::sin(a)};
                 // A stem a pixel or two wide: a three-sided spike up into its bloom.
                 m.SetColor({0.3f, 0.55f, 0.25f}).SetPlacement(ModelParts::At(p + Vector3{0.0f, 0.085f, 0.0f}));
                 m.AddCone(0.02f, 0.17f, 3);
                 // A bloom a few pixels across: eight faces read as round as twenty.
                 m.SetColor(petals[i % 3]).SetPlacement(ModelParts::At(p + Vector3{0.0f, 0.17f, 0.0f}));
                 m.AddSphere(0.055f, 4, 2);
             }
         }), nullptr},
        {0.3f, Cached("MeadowRocks", [&](MeshBuilder& m) {
             m.SetColor({0.62f, 0.6f, 0.58f}).SetPlacement(ModelParts::At({0.0f, 0.1f, 0.0f}, {0.0f, 20.0f, 0.0f}, {1.3f, 0.8f, 1.0f}));
             m.AddSphere(0.2f, 5, 3);
             m.SetColor({0.52f, 0.5f, 0.5f}).SetPlacement(ModelParts::At({0.26f, 0.06f, 0.1f}, {}, {1.0f, 0.7f, 1.0f}));
             m.AddSphere(0.12f, 5, 3);
         }), nullptr},
    };
}

// The dusk desert: cacti, mesas, teal ruins, dunes.
std::vector<Prop> DesertProps() {
    const Color cactus{0.36f, 0.6f, 0.36f};
    return {
        {1.25f, Cached("DesertCactus", [&](MeshBuilder& m) {
             m.SetColor(cactus).SetPlacement(ModelParts::At({0.0f, 0.55f, 0.0f}));
             m.AddCapsule(0.13f, 1.1f, 6);
             // Each arm is a capsule laid on its side out of the trunk, with an upright one at its
             // outer end. A colour stays set until the next SetColor, so the arms take the trunk's
             // green.
             m.SetPlacement(ModelParts::At({0.2f, 0.6f, 0.0f}, {0.0f, 0.0f, -90.0f}));
             m.AddCapsule(0.07f, 0.3f, 5);
             m.SetPlacement(ModelParts::At({0.29f, 0.78f, 0.0f}));
             m.AddCapsule(0.07f, 0.4f, 5);
             m.SetPlacement(ModelParts::At({-0.18f, 0.45f, 0.0f}, {0.0f, 0.0f, 90.0f}));
             m.AddCapsule(0.06f, 0.26f, 5);
             m.SetPlacement(ModelParts::At({-0.26f, 0.58f, 0.0f}));
             m.AddCapsule(0.06f, 0.3f, 5);
             m.SetColor({0.98f, 0.5f, 0.62f}).SetPlacement(ModelParts::At({0.0f, 1.12f, 0.0f}));
             m.AddSphere(0.06f, 5, 3);
         }), nullptr},
        {1.4f, Cached("DesertMesa", [&](MeshBuilder& m) {
             const Color layers[3] = {{0.74f, 0.4f, 0.28f}, {0.86f, 0.56f, 0.36f}, {0.7f, 0.36f, 0.26f}};
             for (int i = 0; i < 3; ++i) {
                 // Blocks 0.48 tall are stacked every 0.46, so each sinks 0.02 into the one below
                 // and no seam shows. Widths step down from 1.0 to 0.84 and 0.68, and the top ends
                 // at 1.4, the height given above.
                 const float w = 1.0f - 0.16f * static_cast<float>(i);
                 m.SetColor(layers[i]).SetPlacement(ModelParts::At({0.03f * static_cast<float>(i), 0.24f + 0.46f * static_cast<float>(i), 0.0f}));
                 m.AddBevelledBox({w, 0.48f, w * 0.8f}, 0.06f);
             }
         }), nullptr},
        {0.7f, Cached("DesertRuin", [&](MeshBuilder& m) {
             const Color teal{0.42f, 0.72f, 0.74f};
             m.SetColor(teal).SetPlacement(ModelParts::At({-0.2f, 0.35f, 0.0f}, {0.0f, 30.0f, 0.0f}));
             m.AddCylinder(0.13f, 0.7f, 6);
             m.SetColor(Tint(teal, 0.85f)).SetPlacement(ModelParts::At({0.2f, 0.18f, 0.1f}, {0.0f, 30.0f, 0.0f}));
             m.AddCylinder(0.13f, 0.36f, 6);
             m.SetColor({0.95f, 0.92f, 0.8f}).SetPlacement(ModelParts::At({0.3f, 0.06f, -0.22f}, {0.0f, 0.0f, 80.0f}));
             m.AddCylinder(0.1f, 0.34f, 6);
         }), nullptr},
        {0.45f, Cached("DesertBarrel", [&](MeshBuilder& m) {
             m.SetColor(Tint(cactus, 1.1f)).SetPlacement(ModelParts::At({0.0f, 0.18f, 0.0f}, {}, {1.0f, 1.1f, 1.0f}));
             m.AddSphere(0.18f, 7, 4);
             m.SetColor({1.0f, 0.78f, 0.3f}).SetPlacement(ModelParts::At({0.0f, 0.38f, 0.0f}));
             m.AddSphere(0.05f, 5, 3);
         }), nullptr},
        {0.22f, Cached("DesertDune", [&](MeshBuilder& m) {
             // The flattened ball is centred on the ground, so its lower half is buried and about
             // 0.45 * 0.35 = 0.16 rises as the dune.
             m.SetColor({0.96f, 0.78f, 0.52f}).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.0f}, {}, {1.6f, 0.35f, 1.0f}));
             m.AddSphere(0.45f, 8, 4);
         }), nullptr},
    };
}

// The night sea floor: corals, kelp, clams with glowing pearls, shells and starfish.
std::vector<Prop> SeaProps() {
    const Color coral{0.95f, 0.48f, 0.45f};
    return {
        {1.1f, Cached("SeaCoral", [&](MeshBuilder& m) {
             m.SetColor(coral);
             const Vector3 branches[5] = {{0.0f, 0.0f, 0.0f}, {-25.0f, 0.0f, 30.0f}, {20.0f, 0.0f, -35.0f}, {0.0f, 0.0f, 55.0f}, {10.0f, 0.0f, -60.0f}};
             for (int i = 0; i < 5; ++i) {
                 const float h = i == 0 ? 0.9f : 0.55f;
                 // In a product of placements the right one applies first: the branch is lifted by
                 // half its length so its foot is at the origin, then tilted about that foot and
                 // raised to the joint. Swapping the factors would swing the branches off the
                 // stem. Branch 0 is the stem itself, standing on the ground; the others spring
                 // from it at 0.35.
                 m.SetPlacement(ModelParts::At({0.0f, i == 0 ? 0.0f : 0.35f, 0.0f}, branches[i]) * ModelParts::At({0.0f, h * 0.5f, 0.0f}));
                 m.AddCylinder(0.06f, h, 5);
                 m.SetPlacement(ModelParts::At({0.0f, i == 0 ? 0.0f : 0.35f, 0.0f}, branches[i]) * ModelParts::At({0.0f, h, 0.0f}));
                 m.AddSphere(0.08f, 5, 3);
             }
         }), nullptr},
        {1.3f, Cached("SeaKelp", [&](MeshBuilder& m) {
             for (int i = 0; i < 3; ++i) {
                 m.SetColor(Tint({0.24f, 0.6f, 0.5f}, 0.9f + 0.1f * static_cast<float>(i)));
                 // The middle blade is 1.2 long and centred at 0.6, the outer two are 1.0 long and
                 // centred at 0.5, so all three are rooted near the ground. They lean by -8, 0 and
                 // 8 degrees.
                 m.SetPlacement(ModelParts::At({-0.15f + 0.15f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i % 2), 0.0f},
                                               {0.0f, 0.0f, -8.0f + 8.0f * static_cast<float>(i)}));
                 m.AddCone(0.08f, 1.0f + 0.2f * static_cast<float>(i % 2), 5);
             }
         }), nullptr},
        {0.4f, Cached("SeaClam", [&](MeshBuilder& m) {
             m.SetColor({0.86f, 0.8f, 0.86f}).SetPlacement(ModelParts::At({0.0f, 0.06f, 0.0f}, {}, {1.0f, 0.35f, 0.9f}));
             m.AddSphere(0.28f, 6, 4);
             m.SetColor({0.78f, 0.7f, 0.8f}).SetPlacement(ModelParts::At({0.0f, 0.22f, 0.14f}, {-50.0f, 0.0f, 0.0f}, {1.0f, 0.3f, 0.9f}));
             m.AddSphere(0.27f, 6, 4);
         }), Cached("SeaPearl", [](MeshBuilder& m) {
             m.SetColor({1.0f, 0.98f, 0.92f}).SetPlacement(ModelParts::At({0.0f, 0.17f, -0.02f}));
             m.AddSphere(0.1f, 6, 4);
         })},
        {0.25f, Cached("SeaShell", [&](MeshBuilder& m) {
             m.SetColor({0.98f, 0.84f, 0.7f});
             for (int i = 0; i < 4; ++i) {
                 // The ribs fan out at -45, -15, 15 and 45 degrees: each ball is stretched and
                 // pushed out along z first, then turned about the shell's hinge.
                 m.SetPlacement(ModelParts::At({0.0f, 0.04f, 0.0f}, {0.0f, -45.0f + 30.0f * static_cast<float>(i), 0.0f}) *
                                ModelParts::At({0.0f, 0.0f, 0.1f}, {}, {0.4f, 0.4f, 1.0f}));
                 m.AddSphere(0.12f, 5, 3);
             }
         }), nullptr},
        {0.08f, Cached("SeaStarfish", [&](MeshBuilder& m) {
             std::vector<Vector2> star;
             for (int i = 0; i < 10; ++i) {
                 // Ten points 36 degrees apart, alternating between radius 0.22 and 0.08, make the
                 // outline of a star with five arms.
                 const float a = engine::Mathf::PI * 0.2f * static_cast<float>(i);
                 const float r = i % 2 == 0 ? 0.22f : 0.08f;
                 star.push_back({std::sin(a) * r, std::cos(a) * r});
             }
             // The star is outlined in the x-y plane, so a quarter turn about x lays it flat on
             // the ground.
             m.SetColor({0.98f, 0.62f, 0.3f}).SetPlacement(ModelParts::At({0.0f, 0.02f, 0.0f}, {90.0f, 0.0f, 0.0f}));
             m.AddExtrusion(star, 0.04f);
         }), nullptr},
    };
}

// The violet caves: jade crystal clusters, stalagmites, glowing mushrooms.
std::vector<Prop> CaveProps() {
    const Color jade{0.45f, 0.86f, 0.68f};
    return {
        {1.35f, Cached("CaveCrystals", [&](MeshBuilder& m) {
             const Vector3 tilts[4] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 28.0f}, {22.0f, 0.0f, -24.0f}, {-26.0f, 0.0f, -6.0f}};
             const float heights[4] = {1.0f, 0.65f, 0.55f, 0.45f};
             for (int i = 0; i < 4; ++i) {
                 m.SetColor(Tint(jade, 0.85f + 0.1f * static_cast<float>(i % 2)));
                 // Each shaft is raised by half its height before it is tilted, so all the
                 // crystals lean out of one common foot. The tip uses the same tilt and sits at
                 // the height plus 0.1, half of its own 0.2, which puts its base exactly on the
                 // shaft's end.
                 m.SetPlacement(ModelParts::At({}, tilts[i]) * ModelParts::At({0.0f, heights[i] * 0.5f, 0.0f}));
                 m.AddCylinder(0.12f, heights[i], 6);
                 m.SetColor(Tint(jade, 1.15f)).SetPlacement(ModelParts::At({}, tilts[i]) * ModelParts::At({0.0f, heights[i] + 0.1f, 0.0f}));
                 m.AddCone(0.12f, 0.2f, 6);
             }
         }), nullptr},
        {1.3f, Cached("CaveStalagmites", [&](MeshBuilder& m) {
             m.SetColor({0.56f, 0.44f, 0.72f}).SetPlacement(ModelParts::At({0.0f, 0.6f, 0.0f}));
             m.AddCone(0.26f, 1.2f, 6);
             m.SetColor({0.5f, 0.38f, 0.66f}).SetPlacement(ModelParts::At({0.3f, 0.3f, 0.1f}));
             m.AddCone(0.16f, 0.6f, 6);
         }), nullptr},
        {0.45f, Cached("CaveMushroomStems", [](MeshBuilder& m) {
             m.SetColor({0.85f, 0.82f, 0.9f});
             for (const Vector3 p : {Vector3{0.0f, 0.14f, 0.0f}, Vector3{0.2f, 0.09f, 0.08f}}) {
                 m.SetPlacement(ModelParts::At(p));
                 // The stem's length is twice the height of its centre, so it always stands on the
                 // ground: a centre of 0.14 gives a stem of 0.28.
                 m.AddCylinder(0.035f, p.y * 2.0f, 5);
             }
         }), Cached("CaveMushroomCaps", [](MeshBuilder& m) {
             m.SetColor({0.45f, 0.95f, 1.0f});
             m.SetPlacement(ModelParts::At({0.0f, 0.3f, 0.0f}, {}, {1.0f, 0.5f, 1.0f}));
             m.AddSphere(0.14f, 6, 4);
             m.SetPlacement(ModelParts::At({0.2f, 0.2f, 0.08f}, {}, {1.0f, 0.5f, 1.0f}));
             m.AddSphere(0.09f, 6, 3);
         })},
        {0.3f, Cached("CaveGems", [&](MeshBuilder& m) {
             m.SetColor({0.98f, 0.78f, 0.36f}).SetPlacement(ModelParts::At({0.0f, 0.1f, 0.0f}, {0.0f, 20.0f, 0.0f}));
             // Four sides and two rings leave eight flat faces, which reads as a cut stone rather
             // than a ball.
             m.AddSphere(0.12f, 4, 2);
             m.SetColor(jade).SetPlacement(ModelParts::At({0.2f, 0.08f, 0.05f}, {0.0f, 50.0f, 0.0f}));
             m.AddSphere(0.09f, 4, 2);
         }), nullptr},
    };
}

// The ember world: volcanic cones, basalt columns with cyan seams, lava pools, scorched rocks.
std::vector<Prop> EmberProps() {
    const Color basalt{0.3f, 0.3f, 0.34f};
    return {
        {1.3f, Cached("EmberVolcano", [&](MeshBuilder& m) {
             m.SetColor({0.24f, 0.2f, 0.21f}).SetPlacement(ModelParts::At({0.0f, 0.6f, 0.0f}));
             m.AddCone(0.7f, 1.2f, 7);
         }), Cached("EmberVolcanoLava", [](MeshBuilder& m) {
             m.SetColor({1.0f, 0.5f, 0.16f}).SetPlacement(ModelParts::At({0.0f, 0.95f, 0.0f}));
             m.AddCone(0.21f, 0.5f, 7);
             m.SetColor({1.0f, 0.75f, 0.3f}).SetPlacement(ModelParts::At({0.0f, 1.2f, 0.0f}));
             m.AddSphere(0.08f, 6, 3);
         })},
        {1.0f, Cached("EmberColumns", [&](MeshBuilder& m) {
             const float heights[4] = {1.0f, 0.7f, 0.5f, 0.35f};
             // The seams in the glow mesh below repeat the first two of these positions by hand,
             // so moving either column means moving its seam as well.
             const Vector2 at[4] = {{0.0f, 0.0f}, {0.22f, 0.08f}, {-0.2f, 0.1f}, {0.05f, -0.2f}};
             for (int i = 0; i < 4; ++i) {
                 m.SetColor(Tint(basalt, 0.85f + 0.1f * static_cast<float>(i % 2)));
                 m.SetPlacement(ModelParts::At({at[i].x, heights[i] * 0.5f, at[i].y}));
                 m.AddCylinder(0.13f, heights[i], 6);
             }
         }), Cached("EmberSeams", [](MeshBuilder& m) {
             m.SetColor({0.35f, 0.9f, 1.0f});
             m.SetPlacement(ModelParts::At({0.0f, 0.62f, 0.0f}));
             // The radius is 0.005 more than the column's 0.13, so the seam stands out as a ring
             // instead of vanishing inside the stone.
             m.AddCylinder(0.135f, 0.04f, 6);
             m.SetPlacement(ModelParts::At({0.22f, 0.38f, 0.08f}));
             m.AddCylinder(0.135f, 0.04f, 6);
         })},
        {0.35f, Cached("EmberRocks", [&](MeshBuilder& m) {
             m.SetColor({0.22f, 0.19f, 0.2f}).SetPlacement(ModelParts::At({0.0f, 0.12f, 0.0f}, {0.0f, 30.0f, 0.0f}, {1.2f, 0.9f, 1.0f}));
             m.AddSphere(0.22f, 5, 3);
             m.SetPlacement(ModelParts::At({0.3f, 0.07f, 0.1f}));
             m.AddSphere(0.12f, 5, 3);
         }), nullptr},
        {0.06f, Cached("EmberPoolRim", [](MeshBuilder& m) {
             m.SetColor({0.18f, 0.14f, 0.15f}).SetPlacement(ModelParts::At({0.0f, 0.01f, 0.0f}, {}, {1.4f, 1.0f, 1.0f}));
             m.AddCylinder(0.36f, 0.04f, 9);
         }), Cached("EmberPool", [](MeshBuilder& m) {
             // The lava's top lies at 0.045, above the rim's 0.03, so the two surfaces never share
             // a plane and flicker. Its smaller radius leaves the rim showing around it.
             m.SetColor({1.0f, 0.45f, 0.12f}).SetPlacement(ModelParts::At({0.0f, 0.035f, 0.0f}, {}, {1.4f, 1.0f, 1.0f}));
             m.AddCylinder(0.28f, 0.02f, 9);
         })},
    };
}

const std::vector<Prop>& PropsOf(int world) {
    // Filled once, on the first call, for every world at the same time. The list then holds its
    // meshes until the program ends, and AddProp can safely keep pointers into it during a call.
    static const std::vector<Prop> props[StoneModels::setCount] = {MeadowProps(), DesertProps(), SeaProps(), CaveProps(), EmberProps()};
    return props[World(world)];
}

// A landmark beside a world's street, three or four units tall: the meadow's great tree, a tall mesa, a
// lighthouse, a crystal spire, a volcano.
Prop Landmark(int world) {
    // Works on the clamped world, so the default case is the last set and also serves any world
    // beyond it.
    switch (World(world)) {
    case 0:
        return {3.2f, Cached("LandmarkTree", [](MeshBuilder& m) {
                    m.SetColor({0.5f, 0.34f, 0.2f}).SetPlacement(ModelParts::At({0.0f, 0.8f, 0.0f}));
                    m.AddCylinder(0.2f, 1.6f, 7);
                    const Vector3 crowns[4] = {{0.0f, 2.0f, 0.0f}, {0.55f, 1.7f, 0.1f}, {-0.5f, 1.75f, -0.1f}, {0.1f, 2.55f, 0.05f}};
                    for (int i = 0; i < 4; ++i) {
                        m.SetColor(Tint({0.3f, 0.62f, 0.28f}, 0.9f + 0.1f * static_cast<float>(i)));
                        m.SetPlacement(ModelParts::At(crowns[i]));
                        m.AddSphere(i == 0 ? 0.85f : 0.6f, 9, 6);
                    }
                }), nullptr};
    case 1:
        return {3.0f, Cached("LandmarkMesa", [](MeshBuilder& m) {
                    const Color layers[4] = {{0.74f, 0.4f, 0.28f}, {0.88f, 0.58f, 0.38f}, {0.7f, 0.36f, 0.26f}, {0.9f, 0.62f, 0.4f}};
                    for (int i = 0; i < 4; ++i) {
                        // Four blocks 0.76 tall at steps of 0.75 overlap by 0.01 and narrow from
                        // 2.2 to 1.3.
                        const float w = 2.2f - 0.3f * static_cast<float>(i);
                        m.SetColor(layers[i]).SetPlacement(ModelParts::At({0.0f, 0.38f + 0.75f * static_cast<float>(i), 0.0f}));
                        m.AddBevelledBox({w, 0.76f, w * 0.7f}, 0.08f);
                    }
                }), nullptr};
    case 2:
        return {3.4f, Cached("LandmarkLighthouse", [](MeshBuilder& m) {
                    for (int i = 0; i < 4; ++i) {
                        m.SetColor(i % 2 == 0 ? Color{0.95f, 0.93f, 0.9f} : Color{0.9f, 0.42f, 0.4f});
                        m.SetPlacement(ModelParts::At({0.0f, 0.35f + 0.7f * static_cast<float>(i), 0.0f}));
                        m.AddCylinder(0.42f - 0.05f * static_cast<float>(i), 0.7f, 10);
                    }
                    m.SetColor({0.25f, 0.28f, 0.36f}).SetPlacement(ModelParts::At({0.0f, 3.3f, 0.0f}));
                    m.AddCone(0.34f, 0.36f, 10);
                }), Cached("LandmarkLighthouseLamp", [](MeshBuilder& m) {
                    // The lamp spans 2.78 to 3.12: it starts just inside the tower, which ends at
                    // 2.8, and stops where the roof's cone begins.
                    m.SetColor({1.0f, 0.95f, 0.7f}).SetPlacement(ModelParts::At({0.0f, 2.95f, 0.0f}));
                    m.AddCylinder(0.24f, 0.34f, 10);
                })};
    case 3:
        return {3.4f, Cached("LandmarkSpire", [](MeshBuilder& m) {
                    const Vector3 tilts[5] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 24.0f}, {18.0f, 0.0f, -20.0f}, {-20.0f, 0.0f, -8.0f}, {-10.0f, 0.0f, 30.0f}};
                    const float heights[5] = {2.8f, 1.6f, 1.4f, 1.1f, 0.9f};
                    for (int i = 0; i < 5; ++i) {
                        m.SetColor(Tint({0.45f, 0.86f, 0.68f}, 0.85f + 0.08f * static_cast<float>(i)));
                        m.SetPlacement(ModelParts::At({}, tilts[i]) * ModelParts::At({0.0f, heights[i] * 0.5f, 0.0f}));
                        m.AddCylinder(0.3f, heights[i], 6);
                        m.SetColor({0.7f, 1.0f, 0.88f}).SetPlacement(ModelParts::At({}, tilts[i]) * ModelParts::At({0.0f, heights[i] + 0.25f, 0.0f}));
                        m.AddCone(0.3f, 0.5f, 6);
                    }
                }), nullptr};
    default:
        return {3.2f, Cached("LandmarkVolcano", [](MeshBuilder& m) {
                    m.SetColor({0.24f, 0.2f, 0.21f}).SetPlacement(ModelParts::At({0.0f, 1.4f, 0.0f}));
                    m.AddCone(1.9f, 2.8f, 8);
                }), Cached("LandmarkVolcanoLava", [](MeshBuilder& m) {
                    m.SetColor({1.0f, 0.48f, 0.14f}).SetPlacement(ModelParts::At({0.0f, 2.3f, 0.0f}));
                    m.AddCone(0.62f, 1.0f, 8);
                    m.SetColor({1.0f, 0.72f, 0.3f}).SetPlacement(ModelParts::At({0.0f, 2.85f, 0.0f}));
                    m.AddSphere(0.28f, 7, 4);
                    m.SetColor({1.0f, 0.42f, 0.12f});
                    for (int i = 0; i < 3; ++i) {
                        // The stream is pushed out from the axis and tilted first, then turned
                        // about the mountain, which spreads the three to 50, 160 and 270 degrees.
                        m.SetPlacement(ModelParts::At({0.0f, 1.5f, 0.0f}, {0.0f, 50.0f + 110.0f * static_cast<float>(i), 0.0f}) *
                                       ModelParts::At({0.0f, 0.0f, -0.95f}, {-34.0f, 0.0f, 0.0f}));
                        m.AddBox({0.12f, 1.6f, 0.06f});
                    }
                })};
    }
}

// The hub's lamp posts with their glowing lanterns.
std::shared_ptr<engine::Mesh> LampPost() {
    return Cached("HubLampPost", [](MeshBuilder& m) {
        const Color iron{0.36f, 0.42f, 0.4f};
        m.SetColor(iron).SetPlacement(ModelParts::At({0.0f, 0.06f, 0.0f}));
        m.AddCylinder(0.13f, 0.12f, 8);
        m.SetPlacement(ModelParts::At({0.0f, 0.5f, 0.0f}));
        m.AddCylinder(0.045f, 0.9f, 6);
        m.SetPlacement(ModelParts::At({0.0f, 0.97f, 0.0f}));
        m.AddCylinder(0.1f, 0.04f, 8);
        m.SetColor(Tint(iron, 0.8f)).SetPlacement(ModelParts::At({0.0f, 1.33f, 0.0f}));
        m.AddCone(0.2f, 0.16f, 8);
    });
}

std::shared_ptr<engine::Mesh> LampLight() {
    return Cached("HubLampLight", [](MeshBuilder& m) {
        // The globe reaches from 0.96 to 1.28, filling the space between the post's plate and its
        // roof. Both meshes are modelled around the foot of the post, so they must be placed at
        // the same point.
        m.SetColor({1.0f, 0.9f, 0.55f}).SetPlacement(ModelParts::At({0.0f, 1.12f, 0.0f}));
        m.AddSphere(0.16f, 8, 6);
    });
}

} // namespace

// Creates only the empty root; the patches appear below it as objects are added.
WorldMapScenery::WorldMapScenery(const WorldMapLayout& layout) : layout(layout), root(engine::GameObject::Create("Scenery")) {}

void WorldMapScenery::Add(const std::string& name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          Vector3 position, Quaternion rotation) {
    // Patches are created without an offset of their own, so a position in the scenery can be used
    // unchanged inside a patch. The patch follows from the object's origin alone: a large island
    // belongs wholly to the patch of its centre.
    engine::GameObject* node = ModelParts::Node(name, PatchAt(position), position, std::move(mesh), std::move(material));
    node->GetTransform()->SetLocalRotation(rotation);
}

engine::GameObject* WorldMapScenery::PatchAt(Vector3 position) {
    // Patches of 2.5 units leave out a tenth more of a view's triangles than patches of 4 for a quarter
    // more draw calls, and take less work a frame for it.
    constexpr float patchSize = 2.5f;
    // Rounding down rather than towards zero keeps the patches around the origin the same size: x
    // = -1.75 goes to column -1 and x = 1.75 to column 0, where truncation would put both into
    // column 0.
    const std::pair<int, int> key{static_cast<int>(std::floor(position.x / patchSize)), static_cast<int>(std::floor(position.z / patchSize))};
    // Looking up a new key inserts a null entry. The reference lets the next line fill that entry
    // in place, so each patch is created once.
    engine::GameObject*& patch = patches[key];
    if (!patch) patch = engine::GameObject::Create("Patch" + std::to_string(key.first) + "_" + std::to_string(key.second), root);
    return patch;
}

// Places one prop no taller than the given height, or nothing when none in the world's list is low
// enough. The choice and the turn come from the seed alone, so the same arguments give the same
// prop.
void WorldMapScenery::AddProp(int world, float x, float z, float maxHeight, unsigned seed) {
    Dice dice(seed);
    const std::vector<Prop>& props = PropsOf(world);
    std::vector<const Prop*> fitting;
    for (const Prop& prop : props)
        if (prop.height <= maxHeight) fitting.push_back(&prop);
    if (fitting.empty()) return;
    // Taller props are more likely where they fit, so the islands do not look bare.
    std::sort(fitting.begin(), fitting.end(), [](const Prop* a, const Prop* b) { return a->height > b->height; });
    // The product of two draws leans towards 0, where the tallest prop stands after sorting. With
    // four candidates the tallest is taken about 60 percent of the time; draws of 0.6 and 0.5 give
    // 0.3 * 4 = 1.2, the second tallest. The clamp catches two draws of exactly 1, which would
    // index one past the end.
    const size_t pick = std::min(fitting.size() - 1, static_cast<size_t>(dice.Next() * dice.Next() * static_cast<float>(fitting.size())));
    const Prop& prop = *fitting[pick];
    const Vector3 at{x, groundY, z};
    const Quaternion turn = Quaternion::Euler(0.0f, dice.Range(0.0f, 360.0f), 0.0f);
    Add("Prop", prop.lit, WorldMapModels::PropMaterial(), at, turn);
    if (prop.glow) Add("Glow", prop.glow, WorldMapModels::SignMaterial(), at, turn);
}

void WorldMapScenery::BuildHub() {
    const auto& material = WorldMapModels::PropMaterial();
    // The hub's island reaches from the ending gate to the first bridge's foot and back under the tutorial
    // headstones.
    Add("HubIsland", Island(0, 33.2f, 7.6f), material, {6.0f, groundY, 0.65f});
    for (const float x : {-1.75f, 1.75f}) {
        Add("LampPost", LampPost(), material, {x, groundY, 1.0f});
        Add("LampLight", LampLight(), WorldMapModels::SignMaterial(), {x, groundY, 1.0f});
    }
    const Prop tree = MeadowProps()[0];
    const Prop pine = MeadowProps()[1];
    // The turn is derived from x, so the trees, which share one mesh, do not all face the same
    // way.
    for (const Vector3 at : {Vector3{-7.5f, groundY, 3.4f}, Vector3{4.5f, groundY, 3.3f}, Vector3{-10.0f, groundY, 3.6f}})
        Add("HubTree", tree.lit, material, at, Quaternion::Euler(0.0f, at.x * 40.0f, 0.0f));
    Add("HubPine", pine.lit, material, {-4.8f, groundY, 3.9f});
    Add("HubPine", pine.lit, material, {22.0f, groundY, 3.8f});
    // Low flowers and bushes in front of the hub row, where anything taller would hide it.
    const Prop flowers = MeadowProps()[3];
    const Prop bush = MeadowProps()[2];
    // The cells taken by tiles, as a set so that the loop below can test a spot without searching
    // the whole layout.
    std::set<std::pair<int, int>> tiles;
    for (const WorldMapLayout::Tile& tile : layout.tiles) tiles.insert({tile.key.x, tile.key.z});
    for (int x = -10; x <= 22; ++x) {
        for (const float z : {-1.6f, -2.6f}) {
            // The row is rounded to its tile line: -1.6 looks at z = -2 and -2.6 at z = -3. The
            // cell to the right is checked as well, so plants keep clear of a tile on that side
            // too.
            if (tiles.count({x, static_cast<int>(std::lround(z))}) || tiles.count({x + 1, static_cast<int>(std::lround(z))})) continue;
            // Each spot has a seed of its own, so a tile that blocks one spot leaves the plants on
            // the others unchanged. The offsets keep the value positive before the conversion; the
            // smallest is about 684.
            Dice dice(static_cast<unsigned>((x + 40) * 7 + static_cast<int>(z * 10.0f) + 500));
            if (dice.Next() < 0.35f) continue;
            // The row nearer the tiles gets flowers only. In the row further out, two spots in
            // five become bushes; the second draw happens only there.
            const bool low = z > -2.0f || dice.Next() < 0.6f;
            Add(low ? "HubFlowers" : "HubBush", low ? flowers.lit : bush.lit, material,
                {static_cast<float>(x) + dice.Range(-0.3f, 0.3f), groundY, z + dice.Range(-0.15f, 0.15f)},
                Quaternion::Euler(0.0f, dice.Range(0.0f, 360.0f), 0.0f));
        }
    }
}

void WorldMapScenery::BuildStreetBand(int world) {
    const auto& material = WorldMapModels::PropMaterial();
    const float street = static_cast<float>(WorldMapLayout::firstStreetZ + WorldMapLayout::streetSpacing * world);
    const bool last = world == WorldMapLayout::worldCount - 1;
    // Islands between this street's headstones and the next street, in three pieces with sky between them.
    const float front = street + 4.4f;
    // Beyond the last street nothing has to stay visible, so its band is 4.6 deep instead of 2.6
    // and takes props of any listed height.
    const float back = last ? street + 9.0f : street + 7.0f;
    // Runs through -1.6, 0 and 1.6 from world to world, so the gaps of neighbouring bands do not
    // line up into one long channel.
    const float shift = static_cast<float>(world % 3) * 1.6f - 1.6f;
    const float cuts[4] = {-10.6f, -1.4f + shift, 9.2f - shift, 19.6f};
    for (int piece = 0; piece < 3; ++piece) {
        // Each inner cut loses 0.4 on both sides, a gap of 0.8 units. With no shift the pieces run
        // from -10.6 to -1.8, -1.0 to 8.8 and 9.6 to 19.6.
        const float left = cuts[piece] + (piece > 0 ? 0.4f : 0.0f);
        const float right = cuts[piece + 1] - (piece < 2 ? 0.4f : 0.0f);
        Add("BandIsland", Island(world, right - left, back - front), material, {(left + right) * 0.5f, groundY, (front + back) * 0.5f});
        // Pieces start 100 apart and have far fewer spots than that, so their runs of seeds do not
        // overlap.
        unsigned seed = static_cast<unsigned>(world * 1000 + piece * 100);
        // The first row, 4.85 behind the street, allows 0.5 * 2.65, about 1.3 units, and the
        // third, 6.65 behind it, only about 0.4. Props therefore get lower towards the next
        // street.
        for (float z = front + 0.45f; z < back - 0.3f; z += 0.9f) {
            // Rays from the camera over the next street pass about half a unit up per unit in front of it.
            const float maxHeight = last ? 3.0f : 0.5f * (street + 7.5f - z);
            for (float x = left + 0.5f; x < right - 0.4f; x += 1.1f) {
                // The seed advances before the spot may be skipped, so an empty spot does not
                // change what grows on the following ones.
                Dice dice(++seed);
                if (dice.Next() < 0.3f) continue;
                // The multiplied seed gives the prop a stream separate from the one that shifted
                // its spot, so its kind is not tied to the shift.
                AddProp(world, x + dice.Range(-0.25f, 0.25f), z + dice.Range(-0.2f, 0.2f), maxHeight, seed * 31u);
            }
        }
    }
    // A landmark on an island beside each end of the street, clear of the links.
    for (const float x : {-16.5f, 25.5f}) {
        const float z = street + 3.0f;
        Add("SideIsland", Island(world, 4.2f, 4.6f), material, {x, groundY, z});
        const Prop landmark = Landmark(world);
        Add("Landmark", landmark.lit, material, {x, groundY, z + 0.4f});
        if (landmark.glow) Add("LandmarkGlow", landmark.glow, WorldMapModels::SignMaterial(), {x, groundY, z + 0.4f});
        Dice dice(static_cast<unsigned>(world * 13) + (x < 0.0f ? 1u : 2u));
        // Low props stand in front of the landmark, at most 0.6 tall so that they do not cover it.
        // The ranges keep their centres on the island, which reaches 2.1 to each side and 2.3 to
        // the front.
        for (int i = 0; i < 4; ++i)
            AddProp(world, x + dice.Range(-1.6f, 1.6f), z + dice.Range(-1.9f, -1.0f), 0.6f, static_cast<unsigned>(world * 50 + i) + (x < 0.0f ? 7u : 9u));
    }
}

void WorldMapScenery::BuildGround() {
    const auto& material = WorldMapModels::PropMaterial();
    BuildHub();
    // An islet under every gate's branch (corner, speed tile, gate) and a rock under its headstone.
    std::set<std::pair<int, int>> bridgeCells;
    // Collected before any islet is built, because the islets look up whether a bridge passes
    // beside their headstone.
    for (const WorldMapLayout::Tile& tile : layout.tiles)
        if (tile.type == MapTileType::Bridge) bridgeCells.insert({tile.key.x, tile.key.z});
    const auto islet = [&](Vector3Int gate, int world) {
        const float x = static_cast<float>(gate.x), z = static_cast<float>(gate.z);
        // Centred 1.05 in front of the gate and 3.4 deep, it reaches from 2.75 before the gate to
        // 0.65 behind it, enough for the gate and the two tiles leading to it.
        Add("Islet", Island(world, 1.7f, 3.4f), material, {x, groundY, z - 1.05f});
        // The headstone beside a bridge between the streets is narrower (see the scene's builder).
        const bool narrow = bridgeCells.count({gate.x + WorldMapLayout::gateSpacing, gate.z}) != 0;
        // Both widths begin 0.25 to the right of the gate's centre; the narrow rock ends at 2.25
        // instead of 2.75, which leaves the bridge's side free.
        Add("HeadStoneRock", Island(world, narrow ? 2.0f : 2.5f, 1.2f), material, {x + (narrow ? 1.25f : 1.5f), groundY - 0.05f, z + 1.45f});
    };
    for (const Vector3Int gate : layout.stageGates) islet(gate, WorldMapLayout::WorldOfZ(gate.z));
    // Special gates take the last world's ground whatever their z, unlike the stage gates, whose
    // world is read from it.
    for (const Vector3Int gate : layout.specialGates) islet(gate, WorldMapLayout::worldCount - 1);
    // Piers where a bridge turns between the streets.
    for (const WorldMapLayout::Tile& tile : layout.tiles)
        if (tile.type == MapTileType::Corner && tile.bridge >= 0)
            Add("Pier", Island(tile.world, 1.5f, 1.5f), material, {static_cast<float>(tile.key.x), groundY, static_cast<float>(tile.key.z)});
    for (int world = 0; world < WorldMapLayout::worldCount; ++world) BuildStreetBand(world);
    // Clouds far below, so that the sky between the islands reads as depth.
    Dice dice(4242u);
    // The clouds share four meshes; the scattered positions and turns of up to 30 degrees either
    // way hide the repetition.
    for (int i = 0; i < 46; ++i) {
        const Vector3 at{dice.Range(-22.0f, 32.0f), dice.Range(-5.5f, -3.5f), dice.Range(-6.0f, 50.0f)};
        Add("Cloud", Cloud(i % 4), material, at, Quaternion::Euler(0.0f, dice.Range(-30.0f, 30.0f), 0.0f));
    }
}

// Runs once all scenery has been added: an object added later would stay a separate piece.
// Combining patch by patch, rather than all at once, lets patches outside the view be left out of
// drawing.
void WorldMapScenery::Batch() {
    for (const auto& [key, patch] : patches) {
        // The children are listed before combining, so objects that combining adds to the patch
        // are not in the list and are not destroyed with the pieces. A separate list also stays
        // valid while its objects are being removed.
        const std::vector<engine::Transform*> pieces = patch->GetTransform()->Children();
        engine::StaticBatching::Combine(patch);
        // The pieces now drawn in the combined meshes never move or show again: they go, so that the
        // frames do not walk them (the map holds some two thousand of them).
        for (engine::Transform* piece : pieces) engine::Destroy(piece->GetGameObject());
    }
}

} // namespace orbeat
