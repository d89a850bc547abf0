/*
 * Checks the path's own pieces without drawing them: the stones of each set, the moving parts of
 * hold and freeze stones, the connecting line, the heart item and the judgement marks. The fixture
 * registers the content, then a test instantiates templates by resource path or through a set's
 * StoneSet component and measures the shared meshes in their own local coordinates. Free helpers
 * find named children, decide whether an object draws and probe a mesh's height at its origin.
 * Only the heart test runs frames, because its result comes from an animation; the others read
 * what instantiation leaves behind.
 */
#include "chart/NoteParams.h"
#include "chart/NoteStoneFreeze.h"
#include "chart/NoteStoneHoldOn.h"
#include "chart/StoneSet.h"
#include "content/Content.h"
#include "content/JudgementMarks.h"
#include "content/PathTemplates.h"
#include "content/StoneModels.h"
#include "core/StaticVariables.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

// True when the object draws something: a mesh with triangles on a renderer with a material.
bool Draws(const GameObject* object) {
    // The conditions below run left to right, so a missing component or mesh ends the check before
    // anything is dereferenced through it.
    const auto* filter = object->GetComponent<engine::MeshFilter>();
    const auto* renderer = object->GetComponent<engine::MeshRenderer>();
    return filter && renderer && filter->SharedMesh() && !filter->SharedMesh()->Indices().empty() &&
           renderer->SharedMaterial();
}

// Looks at direct children only and returns the first match. A null parent gives null, so calls
// can be nested and checked once at the end, as the heart test does.
const engine::Transform* Child(const engine::Transform* parent, const std::string& name) {
    for (int i = 0; parent && i < parent->ChildCount(); ++i)
        if (parent->GetChild(i)->GetGameObject()->Name() == name) return parent->GetChild(i);
    return nullptr;
}

bool DrawsUnder(const GameObject* object) {
    if (Draws(object)) return true;
    for (const auto* filter : object->GetComponentsInChildren<engine::MeshFilter>(true))
        if (Draws(filter->GetGameObject())) return true;
    return false;
}

// Height of the highest surface straight above or below the mesh's origin (where the character's feet
// land), or a very low value when nothing is there.
float SurfaceHeightAtOrigin(const engine::Mesh& mesh) {
    // With no triangle over the origin this value comes back unchanged, far enough from zero to
    // fail the caller's tolerance check.
    float best = -1e9f;
    const auto& p = mesh.Positions();
    const auto& index = mesh.Indices();
    // Three indices make a triangle. Adding to t, rather than subtracting from the unsigned size,
    // keeps an empty index list from wrapping around.
    for (size_t t = 0; t + 2 < index.size(); t += 3) {
        const Vector3 a = p[index[t]], b = p[index[t + 1]], c = p[index[t + 2]];
        // Twice the signed area of the triangle seen from above. Vertical walls give about zero
        // and are skipped, which also avoids dividing by zero; the winding's sign cancels out in u
        // and v.
        const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(d) < 1e-9f) continue;
        // Weights of b and c at the origin. For a (-1, -1), b (3, -1), c (-1, 3) in x and z, d is
        // 16 and both weights are 4/16 = 0.25, so the origin is inside; with heights 0, 0.4 and 0
        // the surface there is at 0.1.
        const float u = ((0.0f - a.x) * (c.z - a.z) - (c.x - a.x) * (0.0f - a.z)) / d;
        const float v = ((b.x - a.x) * (0.0f - a.z) - (0.0f - a.x) * (b.z - a.z)) / d;
        // Points on an edge or corner count as inside, so a top built as a fan around the origin
        // is still found.
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        // Taking the highest hit keeps the stone's underside from being measured as its top.
        best = std::max(best, a.y + u * (b.y - a.y) + v * (c.y - a.y));
    }
    return best;
}

class PathLookTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the engine already exists when the templates are
    // registered, and they are in place before a test loads by path.
    PathLookTest() { orbeat::Content::RegisterAll(); }

    GameObject* Load(const engine::Template& stone) { return stone.Instantiate(nullptr); }

    // Must stay declared before the engine, which is constructed on it and destroyed first.
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
};

} // namespace

// A stone that draws nothing is a hole in the path, and one whose top is not at its origin leaves the
// character floating or sunk in it.
TEST_F(PathLookTest, EveryStoneOfEverySetDrawsWithItsTopWhereTheCharacterStands) {
    for (int number = 0; number < orbeat::StoneModels::setCount; ++number) {
        SCOPED_TRACE(number);
        GameObject* setObject = engine::Resources::Instantiate("StoneSet/StoneSet" + std::to_string(number));
        const orbeat::StoneSet& set = *setObject->GetComponent<orbeat::StoneSet>();
        std::vector<engine::Template> stones = {set.HoldOnSinglePrefab(),  set.HoldOnDoublePrefab(),
                                                set.HoldOffSinglePrefab(), set.HoldOffDoublePrefab(),
                                                set.FreezeSinglePrefab(),  set.FreezeDoublePrefab(),
                                                set.ItemSinglePrefab(),    set.NormalDoublePrefab()};
        ASSERT_GE(set.NormalSinglePrefabs().size(), 2u) << "ordinary stones should vary";
        stones.insert(stones.end(), set.NormalSinglePrefabs().begin(), set.NormalSinglePrefabs().end());
        std::set<const engine::Mesh*> bodies;
        float reach = 0.0f, singleReach = 0.0f;
        for (const engine::Template& stone : stones) {
            GameObject* object = Load(stone);
            SCOPED_TRACE(object->Name());
            ASSERT_TRUE(DrawsUnder(object));
            const engine::Transform* body = Child(object->GetTransform(), "Body");
            // Stops the test here, since the next line dereferences the child.
            ASSERT_NE(body, nullptr);
            const auto& mesh = *body->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
            EXPECT_NEAR(SurfaceHeightAtOrigin(mesh), 0.0f, 0.015f);
            EXPECT_LT(mesh.BoundsMin().y, -0.2f);
            // Both maxima build up over the whole set, so the check after the loop pairs the
            // widest stone with the widest single one, whichever they are. Reaches of 0.60 and
            // 0.40 add up to 1.00 and pass; 0.70 and 0.40 make 1.10 and fail.
            reach = std::max({reach, mesh.BoundsMax().x, mesh.BoundsMax().z, -mesh.BoundsMin().x, -mesh.BoundsMin().z});
            if (object->Name().find("Single") != std::string::npos)
                singleReach = std::max({singleReach, mesh.BoundsMax().x, mesh.BoundsMax().z});
            // Compares addresses, not shapes: two kinds sharing one mesh leave the set smaller
            // than the list of stones.
            bodies.insert(&mesh);
        }
        // Stones stand one unit apart: a corner stone and its neighbour may at most meet at a tip.
        EXPECT_LT(reach + singleReach, 1.05f);
        EXPECT_EQ(bodies.size(), stones.size()) << "every kind of stone should look different";
    }
}

TEST_F(PathLookTest, HoldAndFreezeStonesCarryTheirMovingPartsWithMeshes) {
    for (int number = 0; number < orbeat::StoneModels::setCount; ++number) {
        SCOPED_TRACE(number);
        GameObject* setObject = engine::Resources::Instantiate("StoneSet/StoneSet" + std::to_string(number));
        const orbeat::StoneSet& set = *setObject->GetComponent<orbeat::StoneSet>();
        for (const engine::Template* hold : {&set.HoldOnSinglePrefab(), &set.HoldOnDoublePrefab()}) {
            const auto* column = Load(*hold)->GetComponent<orbeat::NoteStoneHoldOn>();
            ASSERT_NE(column, nullptr);
            ASSERT_TRUE(column->scaleYUpTrans && column->posYUpTrans);
            EXPECT_TRUE(Draws(column->scaleYUpTrans->GetGameObject()));
            EXPECT_TRUE(Draws(column->posYUpTrans->GetGameObject()));
            // The column grows from the stone's top: one tenth of a unit at rest, as the hold scales it.
            const auto& mesh = *column->scaleYUpTrans->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
            // A base at y = 0 stays put when y is scaled: at a scale of 10 the 0.1 high mesh spans
            // 0 to 1.
            EXPECT_NEAR(mesh.BoundsMin().y, 0.0f, 0.01f);
            EXPECT_NEAR(mesh.BoundsMax().y, 0.1f, 0.01f);
        }
        for (const engine::Template* freeze : {&set.FreezeSinglePrefab(), &set.FreezeDoublePrefab()}) {
            const auto* spring = Load(*freeze)->GetComponent<orbeat::NoteStoneFreeze>();
            ASSERT_NE(spring, nullptr);
            ASSERT_TRUE(spring->scaleDownTrans && spring->posDownTrans);
            EXPECT_TRUE(Draws(spring->scaleDownTrans->GetGameObject()));
            EXPECT_TRUE(Draws(spring->posDownTrans->GetGameObject()));
            // The spring reaches from the stone to its end piece at every stretch.
            const auto& mesh = *spring->scaleDownTrans->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
            // Running from z = 0 to 1 makes the z scale equal to the length, so a scale of 0.5
            // ends the spring at 0.5.
            EXPECT_NEAR(mesh.BoundsMax().z, 1.0f, 0.05f);
            EXPECT_NEAR(mesh.BoundsMin().z, 0.0f, 0.05f);
        }
    }
}

TEST_F(PathLookTest, PathPiecesDraw) {
    for (const char* path : {orbeat::PathTemplates::connectLinePath, orbeat::PathTemplates::finishLinePath,
                             orbeat::PathTemplates::heartItemPath}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(DrawsUnder(engine::Resources::Instantiate(path)));
    }
    // The connection bar is one unit long so that the line's stretch is the distance between the stones.
    GameObject* line = engine::Resources::Instantiate(orbeat::PathTemplates::connectLinePath);
    const auto& bar = *Child(line->GetTransform(), "Bar")->GetGameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
    EXPECT_NEAR(bar.BoundsMin().z, 0.0f, 0.01f);
    EXPECT_NEAR(bar.BoundsMax().z, 1.0f, 0.01f);
}

TEST_F(PathLookTest, HeartItemVanishesAfterItsGetMotion) {
    GameObject* item = engine::Resources::Instantiate(orbeat::PathTemplates::heartItemPath);
    ASSERT_GE(item->GetTransform()->ChildCount(), 1);
    auto* animator = item->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    const auto* model = Child(Child(item->GetTransform(), "Heart"), "Model");
    ASSERT_NE(model, nullptr);
    // Settles the item at full size first; otherwise a model that was tiny from the start would
    // pass the final check.
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_NEAR(model->LocalScale().x, 1.0f, 0.01f);
    // The trigger takes effect in the frames that follow, and the 60 run next must cover the whole
    // motion.
    animator->SetTrigger(orbeat::StaticVariables::getTrigger);
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    EXPECT_LT(model->LocalScale().x, 0.01f) << "a taken heart must not stay on its stone";
}

TEST_F(PathLookTest, JudgementMarksAreDistinctAndFitBetweenNeighbouringStones) {
    const std::shared_ptr<engine::Mesh> marks[] = {orbeat::JudgementMarks::Perfect(), orbeat::JudgementMarks::Early(),
                                                   orbeat::JudgementMarks::Late(), orbeat::JudgementMarks::TooEarly(),
                                                   orbeat::JudgementMarks::TooLate()};
    std::set<const engine::Mesh*> distinct;
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark->Name());
        ASSERT_FALSE(mark->Indices().empty());
        // With stones one unit apart, centred marks 0.85 wide would still leave a gap of 0.15.
        EXPECT_LT(mark->BoundsMax().x - mark->BoundsMin().x, 0.85f) << "the marks of a sideways run would run together";
        EXPECT_GT(mark->BoundsMax().x - mark->BoundsMin().x, 0.3f) << "too small to read";
        EXPECT_LT(mark->BoundsMax().z - mark->BoundsMin().z, 0.5f);
        distinct.insert(mark.get());
    }
    EXPECT_EQ(distinct.size(), 5u);
    // An auto-played note shows its mark without the judge choosing one.
    GameObject* note = engine::Resources::Instantiate(orbeat::PathTemplates::notePath);
    const auto* filter = note->GetComponent<orbeat::NoteParams>()->Detection()->GetComponentInChildren<engine::MeshFilter>(true);
    ASSERT_NE(filter, nullptr);
    // Compares pointers, so the note must hold the very mesh that Perfect() hands out on each
    // call, not an equal copy.
    EXPECT_EQ(filter->SharedMesh(), orbeat::JudgementMarks::Perfect());
}
