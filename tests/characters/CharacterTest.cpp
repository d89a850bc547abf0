/*
 * Runs the character models in a headless engine and measures what comes out: poses, loop phase,
 * mesh extents and the path of the jump clip. A test instantiates a template, sets triggers and
 * the tempo on its Animator, advances the engine frame by frame, and then reads the motion
 * controller or the transforms. Poses are compared as lists of local matrices, reduced to their
 * largest difference. The order of calls matters, since a pose or phase taken as the reference has
 * to be read after the frames that bring the motion under way.
 */
#include "support/HeadlessGame.h"

#include "content/CharacterTemplates.h"
#include "content/Content.h"
#include "content/TriggerMotionController.h"
#include "core/StaticVariables.h"

#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshFilter.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

using orbeat::Character;
using orbeat::CharacterTemplates;
using orbeat::TriggerMotionController;
namespace sv = orbeat::StaticVariables;

namespace {

class CharacterTest : public support::HeadlessGame {
protected:
    CharacterTest() : HeadlessGame("characters") {}

    static engine::GameObject* Make(Character character) {
        return engine::Resources::Instantiate(CharacterTemplates::TemplatePath(character));
    }
    // Null when the controller is of another type, which the trigger test asserts first. The model
    // must carry an Animator, as that pointer is used unchecked.
    static TriggerMotionController* Motion(engine::GameObject* model) {
        return dynamic_cast<TriggerMotionController*>(model->GetComponent<engine::Animator>()->Controller());
    }
    // Local placement of every part the motions move.
    static std::vector<engine::Matrix4x4> Placements(engine::GameObject* model) {
        std::vector<engine::Matrix4x4> result;
        // The fixed order makes index i the same part in any two results, so close and far figures
        // can be compared. All seven paths must exist in the model.
        for (const char* part : {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL", "Hips/Torso/ArmR",
                                 "Hips/LegL", "Hips/LegR"}) {
            const engine::Transform* node = model->FindChild(part)->GetTransform();
            // Local values keep a part's matrix unchanged when just its parent moves.
            result.push_back(engine::Matrix4x4::TRS(node->LocalPosition(), node->LocalRotation(), node->LocalScale()));
        }
        return result;
    }
    // The largest absolute difference of any matrix element, so one moving part is enough to show
    // and equal poses give exactly 0. Both lists must have the same length, because the size of
    // the first drives the loop.
    static float Difference(const std::vector<engine::Matrix4x4>& a, const std::vector<engine::Matrix4x4>& b) {
        float most = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(a[i].At(r, c) - b[i].At(r, c)));
        return most;
    }
    void Seconds(float seconds) {
        // Counts frames of 1/60 s, rounded to the nearest: 0.3 s gives 18 and 2.5 s gives 150.
        // Without the added 0.5, a product slightly under a whole number would lose a frame in the
        // cast.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.RunFrame();
    }
};

struct TriggerCase {
    const char* trigger;
    const char* state;
    bool returnsToLoop; // a one-shot that ends in the loop it was started from
};

// Half of the twelve rows are one-shots that must be back in "Groove" at the end; the others must
// still be in their own state by then.
const TriggerCase triggerCases[] = {
    {sv::sDanceOppTrigger, "ReadyDance", false}, {sv::startTrigger, "Groove", false},
    {sv::hitTrigger, "Hit", true},               {sv::hit2Trigger, "Hit2", true},
    {sv::danceTrigger, "Dance", false},          {sv::dieTrigger, "Die", false},
    {sv::missTrigger, "Miss", true},             {sv::worldStartTrigger, "WorldStart", true},
    {sv::standTrigger, "Stand", false},          {sv::sDanceTrigger, "SmallDance", false},
    {sv::getTrigger, "Get", true},               {sv::danceJustEndTrigger, "DanceJustEnd", true},
};

// The tests cast these values to int to index CharacterTemplates::names, so that array has to
// follow the order of the enum.
constexpr Character characters[] = {Character::BrownGirl, Character::DandyBoy, Character::BlondeGirl,
                                    Character::HiphopBoy};

} // namespace

// Every character answers every trigger it receives with its own motion: the state changes, the parts move
// away from the pose they had, one-shots go back to the loop that was playing, and the death pose holds.
TEST_F(CharacterTest, EveryCharacterAnswersEveryTrigger) {
    for (Character character : characters) {
        for (const TriggerCase& row : triggerCases) {
            SCOPED_TRACE(std::string(CharacterTemplates::names[static_cast<int>(character)]) + " " + row.trigger);
            engine::GameObject* model = Make(character);
            auto* animator = model->GetComponent<engine::Animator>();
            ASSERT_NE(Motion(model), nullptr);
            // At 1.2 a beat lasts 0.6 / 1.2 = 0.5 s.
            animator->SetFloat(sv::bPMString, 1.2f);
            animator->SetTrigger(sv::startTrigger); // the play's loop
            Seconds(0.3f);
            const auto before = Placements(model);
            animator->SetTrigger(row.trigger);
            EXPECT_TRUE(Motion(model)->Answers(row.trigger));
            // Read before another frame runs, so setting the trigger must itself switch the state.
            EXPECT_EQ(Motion(model)->CurrentState(), row.state);
            Seconds(0.15f);
            EXPECT_GT(Difference(before, Placements(model)), 0.01f) << "the model moves";
            // With the 0.15 s above this makes 2.65 s since the trigger, which has to outlast the
            // longest one-shot.
            Seconds(2.5f);
            if (row.returnsToLoop) EXPECT_EQ(Motion(model)->CurrentState(), "Groove");
            else EXPECT_EQ(Motion(model)->CurrentState(), row.state);
            if (std::string(row.state) == "Die") {
                const auto fallen = Placements(model);
                Seconds(0.5f);
                // Exact equality is meant: a held pose yields the same numbers frame after frame,
                // while even a slow drift would show.
                EXPECT_EQ(Difference(fallen, Placements(model)), 0.0f) << "the death pose holds";
            }
            engine::Destroy(model);
        }
    }
}

// The dances follow "bPM": twice the tempo, twice as far through the loop in the same scaled time, also when
// the tempo changes while dancing; without a tempo a beat lasts 0.6 s.
TEST_F(CharacterTest, DanceTempoFollowsTheBpmParameter) {
    struct Row {
        float bPM;
        const char* trigger;
        float beatsPerLoop;
    };
    for (const Row& row : {Row{1.2f, sv::danceTrigger, 2.0f}, Row{2.4f, sv::danceTrigger, 2.0f},
                           Row{sv::worldMapBPM, sv::sDanceTrigger, 2.0f}, Row{1.5f, sv::startTrigger, 1.0f}}) {
        SCOPED_TRACE(row.trigger + std::string(" at ") + std::to_string(row.bPM));
        engine::GameObject* model = Make(Character::DandyBoy);
        auto* animator = model->GetComponent<engine::Animator>();
        animator->SetTrigger(row.trigger);
        // Set after the trigger, so the dance has already begun when its tempo changes.
        animator->SetFloat(sv::bPMString, row.bPM);
        // One frame with the new tempo passes before the starting phase is read.
        engine.RunFrame();
        const float start = Motion(model)->Phase();
        Seconds(0.2f);
        // Scaled time over the length of a loop. For 1.2 and two beats that is 0.2 * 1.2 / (0.6 *
        // 2) = 0.2, for 2.4 it is 0.4, and for 1.5 with one beat it is 0.5. A difference of phases
        // works just while the loop does not wrap, hence the short time.
        const float expected = 0.2f * row.bPM / (0.6f * row.beatsPerLoop);
        EXPECT_NEAR(Motion(model)->Phase() - start, expected, 1e-3f);
        EXPECT_FLOAT_EQ(Motion(model)->BeatsPerSecond(), row.bPM / 0.6f);
        engine::Destroy(model);
    }
    // This model gets no "bPM", and the expected rate equals that of a tempo of 1.
    engine::GameObject* model = Make(Character::BlondeGirl);
    model->GetComponent<engine::Animator>()->SetTrigger(sv::danceTrigger);
    EXPECT_FLOAT_EQ(Motion(model)->BeatsPerSecond(), 1.0f / 0.6f);
}

// Each character stands with its feet on its origin, about a stone tall, on a kinematic body that world
// gravity leaves alone (the defeat fall pulls it along its own up axis); no two look alike.
TEST_F(CharacterTest, CharactersStandOnTheirOriginAndLookDifferent) {
    std::vector<std::vector<engine::Color>> palettes;
    for (Character character : characters) {
        SCOPED_TRACE(CharacterTemplates::names[static_cast<int>(character)]);
        engine::GameObject* model = Make(character);
        EXPECT_EQ(model->Name(), CharacterTemplates::names[static_cast<int>(character)]);
        engine.RunFrame();
        float low = 1e9f, high = -1e9f;
        std::vector<engine::Color> palette;
        for (engine::MeshFilter* filter : model->GetComponentsInChildren<engine::MeshFilter>()) {
            const engine::Transform* node = filter->GetTransform();
            for (const engine::Vector3& p : filter->SharedMesh()->Positions()) {
                // The model is left where it was instantiated, so world height is also height
                // above its origin.
                const float y = node->TransformPoint(p).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
            for (const engine::Color& c : filter->SharedMesh()->Colors())
                if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
        }
        EXPECT_NEAR(low, 0.0f, 0.03f);
        EXPECT_GT(high, 0.9f);
        EXPECT_LT(high, 1.35f);
        EXPECT_GE(palette.size(), 6u);
        palettes.push_back(palette);

        auto* body = model->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        // A kinematic body would stay put under gravity as well, so it is made dynamic to show
        // that gravity itself is off.
        body->SetKinematic(false);
        const engine::Vector3 start = model->GetTransform()->Position();
        Seconds(0.5f);
        EXPECT_EQ(model->GetTransform()->Position(), start) << "no world gravity";
    }
    for (size_t a = 0; a < palettes.size(); ++a)
        for (size_t b = a + 1; b < palettes.size(); ++b) EXPECT_NE(palettes[a], palettes[b]) << a << " " << b;
}

// The far figure of a character (the world map's) is the same figure cut more coarsely: the same parts in
// the same places, the same colours and height, the same motions, and far fewer triangles.
TEST_F(CharacterTest, FarFigureIsTheSameFigureWithFewerFaces) {
    struct Shape {
        std::vector<engine::Color> palette;
        float low = 1e9f, high = -1e9f;
        size_t triangles = 0;
    };
    const auto shapeOf = [](engine::GameObject* model) {
        Shape shape;
        for (engine::MeshFilter* filter : model->GetComponentsInChildren<engine::MeshFilter>()) {
            const engine::Transform* node = filter->GetTransform();
            for (const engine::Vector3& p : filter->SharedMesh()->Positions()) {
                const float y = node->TransformPoint(p).y;
                shape.low = std::min(shape.low, y);
                shape.high = std::max(shape.high, y);
            }
            for (const engine::Color& c : filter->SharedMesh()->Colors())
                if (std::find(shape.palette.begin(), shape.palette.end(), c) == shape.palette.end()) shape.palette.push_back(c);
            shape.triangles += filter->SharedMesh()->Indices().size() / 3;
        }
        // Sorted so that the palettes compare as sets, whatever order the two meshes list their
        // colours in.
        std::sort(shape.palette.begin(), shape.palette.end(),
                  [](const engine::Color& a, const engine::Color& b) { return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a); });
        return shape;
    };
    for (Character character : characters) {
        SCOPED_TRACE(CharacterTemplates::names[static_cast<int>(character)]);
        engine::GameObject* close = Make(character);
        engine::GameObject* far = engine::Resources::Instantiate(CharacterTemplates::FarTemplatePath(character));
        EXPECT_EQ(far->Name(), close->Name());
        engine.RunFrame();
        const Shape a = shapeOf(close), b = shapeOf(far);
        EXPECT_EQ(b.palette, a.palette);
        EXPECT_NEAR(b.low, a.low, 0.01f);
        EXPECT_NEAR(b.high, a.high, 0.02f);
        // Fewer than two fifths of the close figure's triangles: with 1000 there, the far one may
        // have at most 399. Multiplying first keeps the integer division from rounding early.
        EXPECT_LT(b.triangles, a.triangles * 2 / 5);
        EXPECT_GT(b.triangles, 0u);
        // Both figures get the trigger between the same two frames, so their motions run in step
        // and any difference comes from the figures.
        for (const char* trigger : {sv::danceTrigger, sv::hitTrigger, sv::worldStartTrigger}) {
            close->GetComponent<engine::Animator>()->SetTrigger(trigger);
            far->GetComponent<engine::Animator>()->SetTrigger(trigger);
            Seconds(0.1f);
            EXPECT_LT(Difference(Placements(far), Placements(close)), 1e-4f) << trigger;
        }
    }
}

// The container's jump rises to its top halfway and lands on the container's local origin.
TEST_F(CharacterTest, JumpClipLandsOnTheLocalOrigin) {
    auto* jump = engine::GameObject::Create("Container")->AddComponent<engine::ClipPlayer>();
    jump->AddClip(CharacterTemplates::JumpClip());
    ASSERT_TRUE(jump->Play());
    float top = 0.0f;
    // Thirty frames are half a second, within which the jump has to finish, as the checks after
    // the loop expect it to have stopped.
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame();
        top = std::max(top, jump->GetTransform()->LocalPosition().y);
    }
    // The tolerance allows for the peak falling between two frames.
    EXPECT_NEAR(top, CharacterTemplates::jumpHeight, 0.01f);
    EXPECT_FALSE(jump->IsPlaying());
    EXPECT_EQ(jump->GetTransform()->LocalPosition(), engine::Vector3::Zero());
}
