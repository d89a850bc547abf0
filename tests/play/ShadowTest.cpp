#include "PlayFixture.h"

#include "content/ResourceManagerTemplate.h"
#include "play/CharacterShadow.h"

#include "engine/GroundShadow.h"

#include <algorithm>
#include <cmath>

using namespace playtest;
using engine::Vector3;

namespace {

// The judge's play with the game's own characters, each with its shadow.
class ShadowTest : public PlayTest {
protected:
    ShadowTest() { orbeat::ResourceManagerTemplate::Register(); }

    orbeat::CharacterShadow& Follower() const {
        return *composer->PlayerTrans()->GetGameObject()->GetComponentInChildren<orbeat::CharacterShadow>(true);
    }
    engine::GroundShadow& Shadow() const { return *Follower().Shadow(); }
    // The shadow's centre seen from the top of the stone the character has landed on: its height above the
    // stone's top face and how far it lies from straight under the feet.
    struct OnStone {
        float height;
        float offFeet;
    };
    OnStone ShadowOnLandedStone() const {
        const engine::Transform& top = *Note(composer->UpcomingNoteNumber() - 1).StonePivotTrans();
        const Vector3 up = top.Up();
        const Vector3 centre = Shadow().GetTransform()->Position() - up * Shadow().Offset();
        const Vector3 fromFeet = centre - composer->PlayerTrans()->Position();
        return {Vector3::Dot(centre - top.Position(), up), (fromFeet - up * Vector3::Dot(fromFeet, up)).Magnitude()};
    }
    float JumpHeight() const { return composer->playerAddAnim->GetTransform()->LocalPosition().y; }
};

} // namespace

// Through every hit jump the shadow stays on the stone's top face straight under the feet, smaller and
// fainter the higher the character is, and whole again once it has landed.
TEST_F(ShadowTest, TheShadowStaysOnTheStoneUnderTheFeetThroughTheJumps) {
    Track(Coordinate::Circle);
    Start(Plain({1920, 2880, 3840, 4800}));
    ASSERT_NO_FATAL_FAILURE();
    for (int32_t t : {1920, 2880, 3840, 4800}) PressAt(SecondsOf(t));
    const float radius = Follower().radius;
    const float strength = Follower().strength;
    float highest = 0.0f;
    int airborne = 0;
    while (music->SongModifiedTime() < SecondsOf(4800) - 0.05) {
        engine.RunFrame();
        ASSERT_TRUE(Shadow().Enabled());
        const OnStone on = ShadowOnLandedStone();
        EXPECT_NEAR(on.height, 0.0f, 1e-3f);
        EXPECT_LT(on.offFeet, 1e-3f);
        const float jump = JumpHeight();
        highest = std::max(highest, jump);
        if (jump > 0.05f) {
            ++airborne;
            EXPECT_LT(Shadow().Strength(), strength);
            EXPECT_LT(Shadow().Radius(), radius);
            EXPECT_GT(Shadow().Strength(), 0.0f);
        } else if (jump == 0.0f && !composer->playerAddAnim->IsPlaying()) {
            EXPECT_NEAR(Shadow().Strength(), strength, 1e-3f);
            EXPECT_NEAR(Shadow().Radius(), radius, 1e-3f);
        }
    }
    EXPECT_GT(highest, 0.1f);
    EXPECT_GT(airborne, 10);
}

// On a rising hold the character stands on the column's cap and the shadow rides up under its feet.
TEST_F(ShadowTest, TheShadowRidesUpUnderTheFeetOnAHold) {
    Track();
    Start({{1920, NoteEvent::None}, {2880, NoteEvent::ForcedElevUp}, {3840, NoteEvent::None}, {4800, NoteEvent::None}});
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_TRUE(Note(2).isHoldOn);
    for (int32_t t : {1920, 2880, 3840, 4800}) PressAt(SecondsOf(t));
    while (composer->UpcomingNoteNumber() < 3) engine.RunFrame();
    int riding = 0;
    for (engine.RunFrame(); Note(2).isHoldOn; engine.RunFrame()) {
        ASSERT_TRUE(Shadow().Enabled());
        const Vector3 gap = Shadow().GetTransform()->Position() - composer->PlayerTrans()->Position();
        EXPECT_LT(gap.Magnitude(), 1e-3f);
        EXPECT_NEAR(Shadow().Strength(), Follower().strength, 1e-3f);
        ++riding;
    }
    EXPECT_GT(riding, 20);
}

// At a defeat the shadow fades with the last stone and is gone before the character falls off the planet.
TEST_F(ShadowTest, TheShadowFadesWithTheLastStoneAndIsGoneForTheFall) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    while (log.defeatCalls == 0 && music->SongModifiedTime() < 6.0f) engine.RunFrame();
    ASSERT_EQ(log.defeatCalls, 1);
    RunFor(0.5);
    EXPECT_TRUE(Shadow().Enabled());
    EXPECT_LT(Shadow().Strength(), Follower().strength * 0.7f) << "half way through the fade";
    EXPECT_GT(Shadow().Strength(), 0.0f);
    RunFor(0.6);
    EXPECT_FALSE(Shadow().Enabled()) << "the stone has gone";
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame();
        ASSERT_FALSE(Shadow().Enabled());
    }
    EXPECT_FALSE(composer->PlayerBody()->IsKinematic()) << "the character is falling";
}
