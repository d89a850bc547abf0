/*
 * Checks the meshes that MeshBuilder produces and the merging of renderers done by StaticBatching.
 * The builder tests add a shape, call Build and judge the result by its geometry (winding,
 * normals, shared edges, areas), so they hold however a shape is cut into triangles. The batching
 * tests put parts under a common root through Add; they first check how GroupRenderers sorts parts
 * by material and vertex count, then that Combine turns such a group into one object without
 * moving anything in the world.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/StaticBatching.h"
#include "engine/Transform.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

using namespace engine;

namespace {

// One shape for the parameterised test. The shape is appended to a builder the test supplies, so
// one case serves both shadings.
struct PrimitiveCase {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    bool curved = true; // flat-sided shapes keep sharp edges with smooth shading too
};

// Joins shape and shading, so a box with flat shading becomes "BoxFlat". GoogleTest wants unique
// names made of letters and digits, so a new case's name must not contain spaces or punctuation.
std::string CaseName(const testing::TestParamInfo<std::tuple<PrimitiveCase, Shading>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Shading::Flat ? "Flat" : "Smooth");
}

// Holds no state of its own: shape and shading both come from GetParam.
class PrimitiveTest : public testing::TestWithParam<std::tuple<PrimitiveCase, Shading>> {};

// Every primitive is closed around its centre: each triangle must face outwards (the renderer culls the
// back faces, so an inward triangle is a hole), and the normals must point outwards too.
TEST_P(PrimitiveTest, TrianglesAndNormalsFaceOutwards) {
    const auto& [primitive, shading] = GetParam();
    MeshBuilder builder(shading);
    primitive.add(builder);
    const auto mesh = builder.Build(primitive.name);
    ASSERT_GT(mesh->Indices().size(), 0u);
    ASSERT_EQ(mesh->Indices().size() % 3, 0u);
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    int inward = 0;
    for (size_t i = 0; i < mesh->Indices().size(); i += 3) {
        const uint32_t a = mesh->Indices()[i], b = mesh->Indices()[i + 1], c = mesh->Indices()[i + 2];
        // The shapes surround the origin, so the direction from the origin to a triangle's
        // centroid serves as "outwards".
        const Vector3 centroid = (p[a] + p[b] + p[c]) / 3.0f;
        // The winding a, b, c sets the direction of this vector and its length is twice the
        // triangle's area; it is not normalised.
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        // A triangle without area has a zero cross product and so counts as inward too.
        if (Vector3::Dot(face, centroid) <= 0.0f) ++inward;
        for (uint32_t v : {a, b, c}) {
            EXPECT_NEAR(n[v].Magnitude(), 1.0f, 1e-3f);
            // The small negative limit lets a normal at a right angle to the face pass despite
            // rounding, while one that leans inwards fails.
            EXPECT_GT(Vector3::Dot(n[v], face), -1e-6f) << primitive.name << " vertex " << v;
        }
    }
    EXPECT_EQ(inward, 0) << primitive.name;
    if (shading == Shading::Smooth && primitive.curved) {
        // Smooth shading shares vertices between neighbouring triangles.
        EXPECT_LT(mesh->VertexCount(), mesh->Indices().size());
    } else if (shading == Shading::Flat) {
        // Flat shading needs one normal per triangle corner, so no vertex is shared and there are
        // exactly as many vertices as indices.
        EXPECT_EQ(mesh->VertexCount(), mesh->Indices().size());
    }
}

// Runs counter-clockwise: its signed area by the formula used for the star below is +1.
const std::vector<Vector2> Square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

// Nine shapes times two shadings give 18 tests. The trailing false marks shapes whose smooth
// version is not required to share vertices.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    testing::Combine(testing::Values(PrimitiveCase{"Box", [](MeshBuilder& b) { b.AddBox({1, 2, 3}); }, false},
                                     PrimitiveCase{"RoundedBox", [](MeshBuilder& b) { b.AddRoundedBox({2, 1, 1.5f}, 0.3f); }},
                                     PrimitiveCase{"BevelledBox", [](MeshBuilder& b) { b.AddBevelledBox({2, 1, 1.5f}, 0.2f); }, false},
                                     PrimitiveCase{"Sphere", [](MeshBuilder& b) { b.AddSphere(1.0f); }},
                                     PrimitiveCase{"Cylinder", [](MeshBuilder& b) { b.AddCylinder(0.5f, 2.0f); }},
                                     PrimitiveCase{"Cone", [](MeshBuilder& b) { b.AddCone(0.5f, 1.0f); }},
                                     PrimitiveCase{"Capsule", [](MeshBuilder& b) { b.AddCapsule(0.5f, 2.0f); }},
                                     PrimitiveCase{"ClockwiseSquare",
                                                   [](MeshBuilder& b) {
                                                       // The reversed points describe the same square
                                                       // clockwise. Extrusion must give outward faces for
                                                       // either direction, or one of the two square cases
                                                       // would come out inside-out.
                                                       b.AddExtrusion({Square.rbegin(), Square.rend()}, 1.0f);
                                                   },
                                                   false},
                                     PrimitiveCase{"CounterClockwiseSquare", [](MeshBuilder& b) { b.AddExtrusion(Square, 1.0f); }, false}),
                     testing::Values(Shading::Smooth, Shading::Flat)),
    CaseName);

// A closed primitive has no hole: every edge of a triangle is run the other way by a neighbouring one.
TEST(MeshBuilderTest, FlatConeAndBevelledBoxAreClosed) {
    // The height is the expected y extent of the finished shape. In the last case half the
    // smallest side is 0.1 and the bevel asked for is 0.3, yet the box must still be 0.2 high.
    const struct {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        float height;
    } cases[] = {
        {"cone", [](MeshBuilder& b) { b.AddCone(0.5f, 1.0f, 7); }, 1.0f},
        {"bevelled box", [](MeshBuilder& b) { b.AddBevelledBox({2, 1, 1.5f}, 0.2f); }, 1.0f},
        {"bevelled box, bevel past half the smallest side", [](MeshBuilder& b) { b.AddBevelledBox({1, 0.2f, 1}, 0.3f); }, 0.2f},
    };
    for (const auto& c : cases) {
        MeshBuilder builder(Shading::Flat);
        c.add(builder);
        const auto mesh = builder.Build();
        const auto& p = mesh->Positions();
        const auto& idx = mesh->Indices();
        // Corners are compared by position because flat shading gives neighbouring triangles
        // separate vertices with different indices. Rounding to 1/10000 makes nearly equal
        // positions match: x = 0.5 becomes "5000".
        const auto key = [](Vector3 v) { return std::to_string(std::lround(v.x * 1e4f)) + "," + std::to_string(std::lround(v.y * 1e4f)) + "," +
                                                std::to_string(std::lround(v.z * 1e4f)); };
        std::map<std::string, int> edges; // "from>to": how often it is run
        // The modulo closes the triangle: for k = 2 the edge runs from the third corner back to
        // the first.
        for (size_t i = 0; i < idx.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) ++edges[key(p[idx[i + k]]) + ">" + key(p[idx[i + (k + 1) % 3]])];
        int open = 0;
        for (const auto& [edge, count] : edges) {
            // Keys hold digits, minus signs and commas, so the first '>' is the separator.
            const size_t split = edge.find('>');
            const auto back = edges.find(edge.substr(split + 1) + ">" + edge.substr(0, split));
            // Counts must match as well as exist: an edge run twice one way needs two runs back,
            // otherwise a triangle is missing or turned round there.
            if (back == edges.end() || back->second != count) ++open;
        }
        EXPECT_EQ(open, 0) << c.name;
        EXPECT_NEAR(mesh->BoundsMax().y - mesh->BoundsMin().y, c.height, 1e-4f) << c.name;
    }
}

// Neither shape suits the centroid test above: the inner side of a torus rightly faces the origin,
// and a star is concave.
TEST(MeshBuilderTest, TorusAndStarFaceAwayFromTheirBody) {
    // The torus faces away from its tube's centre line.
    const auto torus = MeshBuilder().AddTorus(2.0f, 0.5f).Build();
    for (size_t i = 0; i < torus->VertexCount(); ++i) {
        const Vector3 p = torus->Positions()[i];
        // Dropping y and scaling to the main radius gives the nearest point on the tube's centre
        // line. For a vertex at (1.5, 0, 0) that is (2, 0, 0), so outwards there is -x, towards
        // the hole.
        const Vector3 ring = Vector3(p.x, 0, p.z).Normalized() * 2.0f;
        EXPECT_GT(Vector3::Dot(torus->Normals()[i], p - ring), 0.0f);
    }
    // A five-pointed star: every cap triangle lies inside the outline and the caps cover its area.
    std::vector<Vector2> star;
    // Ten points 36 degrees apart, starting at the top, alternate between radius 1 and 0.4. The
    // inner ones make the outline concave, so a simple fan of triangles would spill over it.
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5708f + static_cast<float>(i) * 3.14159f / 5.0f;
        const float r = i % 2 == 0 ? 1.0f : 0.4f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    const auto mesh = MeshBuilder(Shading::Flat).AddExtrusion(star, 0.2f).Build();
    float capArea = 0.0f;
    for (size_t i = 0; i < mesh->Indices().size(); i += 3) {
        const Vector3 a = mesh->Positions()[mesh->Indices()[i]], b = mesh->Positions()[mesh->Indices()[i + 1]],
                      c = mesh->Positions()[mesh->Indices()[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // The extrusion runs along z, so caps have a face direction of about +z or -z, while the
        // side walls have a z of about 0 and are skipped.
        if (std::fabs(face.Normalized().z) > 0.99f) {
            capArea += face.Magnitude() * 0.5f;
            // Front cap (z < 0) faces -z, back cap faces +z.
            EXPECT_GT(face.z * a.z, 0.0f);
        }
    }
    // Shoelace formula: the sum is the outline's signed area, here about 1.176, so the two caps
    // should total about 2.351. Cap areas are added unsigned, so overlapping or spilling triangles
    // would push their total above that.
    float outlineArea = 0.0f;
    for (size_t i = 0; i < star.size(); ++i) {
        const Vector2 a = star[i], b = star[(i + 1) % star.size()];
        outlineArea += (a.x * b.y - b.x * a.y) * 0.5f;
    }
    EXPECT_NEAR(capArea, 2.0f * std::fabs(outlineArea), 1e-3f);
}

TEST(MeshBuilderTest, PlacementMovesPrimitivesAndBadIndicesAreDropped) {
    const auto mesh = MeshBuilder(Shading::Flat)
                          .SetColor({1, 0, 0})
                          .SetPlacement(Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}))
                          .AddBox({1, 1, 1})
                          .Build();
    // The unit cube scaled by 2 is 2 wide and centred on x = 5, hence 4 to 6; a quarter turn
    // leaves a cube's extent as it was.
    EXPECT_NEAR(mesh->BoundsMin().x, 4.0f, 1e-4f);
    EXPECT_NEAR(mesh->BoundsMax().x, 6.0f, 1e-4f);
    EXPECT_EQ(mesh->Colors().front(), Color(1, 0, 0));
    Mesh loose;
    // Index 7 points past the three vertices, so the whole second triangle goes and the first
    // stays. The empty normal and colour lists are expected to be filled up to one entry per
    // vertex.
    loose.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(loose.Indices().size(), 3u);
    EXPECT_EQ(loose.Normals().size(), 3u);
    EXPECT_EQ(loose.Colors().size(), 3u);
}

// Supplies one cube mesh, three materials and a root object. The member initialisers already
// create engine objects, which works because the EngineTest base is constructed before them.
class BatchingTest : public EngineTest {
protected:
    std::shared_ptr<Mesh> cube = MeshBuilder::Box({1, 1, 1});
    std::shared_ptr<Material> red = Material::Create("Red", {1, 0, 0});
    std::shared_ptr<Material> blue = Material::Create("Blue", {0, 0, 1});
    std::shared_ptr<Material> glass = Material::Create("Glass", {1, 1, 1, 0.5f}, RenderMode::Transparent);
    GameObject* root = GameObject::Create("Root");

    // The position is local to the parent, or to the root when none is given, so a moved or scaled
    // parent carries the part along.
    MeshRenderer* Add(std::shared_ptr<Material> material, Vector3 position, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create("Part", parent ? parent : root);
        object->GetTransform()->SetLocalPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }
};

TEST_F(BatchingTest, GroupsBySharedMaterialAndLeavesOutWhatCannotBeCombined) {
    MeshRenderer* r1 = Add(red, {0, 0, 0});
    MeshRenderer* b1 = Add(blue, {1, 0, 0});
    MeshRenderer* r2 = Add(red, {2, 0, 0});
    MeshRenderer* g = Add(glass, {3, 0, 0});
    MeshRenderer* off = Add(red, {4, 0, 0});
    off->SetEnabled(false);
    MeshRenderer* noMesh = Add(red, {5, 0, 0});
    noMesh->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    MeshRenderer* moving = Add(red, {6, 0, 0});
    moving->SetStatic(false);
    // The last four parts each differ from a plain red one in a single respect: transparent,
    // disabled, without a mesh, not static. The others never call SetStatic, so renderers count as
    // static unless told otherwise.
    const auto groups = StaticBatching::GroupRenderers({r1, b1, r2, g, off, noMesh, moving});
    ASSERT_EQ(groups.size(), 2u);
    // Groups come in the order their material first appears, and the parts inside keep the order
    // of the input even with a blue one between them.
    EXPECT_EQ(groups[0].renderers, (std::vector<MeshRenderer*>{r1, r2}));
    EXPECT_EQ(groups[1].renderers, (std::vector<MeshRenderer*>{b1}));
    EXPECT_EQ(groups[0].vertexCount, 2 * cube->VertexCount());
}

TEST_F(BatchingTest, GroupsSplitAtTheVertexLimit) {
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 5; ++i) renderers.push_back(Add(red, {static_cast<float>(i), 0, 0}));
    // With room for two cubes per group, five parts split into 2, 2 and 1.
    const auto groups = StaticBatching::GroupRenderers(renderers, cube->VertexCount() * 2);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].renderers.size(), 2u);
    EXPECT_EQ(groups[2].renderers.size(), 1u);
}

TEST_F(BatchingTest, CombinedMeshKeepsWorldPlacementAndReplacesTheOriginals) {
    root->GetTransform()->SetPosition({10, 0, 0});
    root->GetTransform()->SetEulerAngles({0, 90, 0});
    GameObject* group = GameObject::Create("Group", root);
    group->GetTransform()->SetLocalScale({2, 2, 2});
    MeshRenderer* a = Add(red, {0, 0, 0}, group);
    MeshRenderer* b = Add(red, {0, 3, 0}, group);
    MeshRenderer* c = Add(glass, {0, 0, 5}, group);
    // The two red cubes give the one combined mesh; the glass one is transparent and stays as it
    // was.
    EXPECT_EQ(StaticBatching::Combine(root), 1);
    EXPECT_TRUE(a->IsStaticBatched());
    EXPECT_TRUE(b->IsStaticBatched());
    EXPECT_FALSE(c->IsStaticBatched());
    GameObject* combined = root->FindChild("Combined Mesh (Red)");
    ASSERT_NE(combined, nullptr);
    const Mesh& mesh = *combined->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh.VertexCount(), 2 * cube->VertexCount());
    EXPECT_EQ(combined->GetComponent<MeshRenderer>()->SharedMaterial(), red);
    // The second cube sits 6 units up in the world (scale 2): its top at 7, its corners 1 out from x = 10.
    Vector3 highest{0, -100, 0};
    for (const Vector3& p : mesh.Positions()) {
        // Vertices are stored relative to the combined object, so they must go through its
        // transform before they are compared with world positions.
        const Vector3 world = combined->GetTransform()->TransformPoint(p);
        if (world.y > highest.y) highest = world;
    }
    EXPECT_NEAR(highest.y, 7.0f, 1e-3f);
    // The search keeps whichever top corner it finds highest, at x = 9 or x = 11, hence the
    // absolute distance.
    EXPECT_NEAR(std::fabs(highest.x - 10.0f), 1.0f, 1e-3f);
    // Nothing is combined twice.
    EXPECT_EQ(StaticBatching::Combine(root), 0);
}

} // namespace
