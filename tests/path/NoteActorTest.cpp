/*
 * Moves single note actors by hand and checks how they react to the song distance, to being taken
 * and to a freeze. FollowSongDistance places a stone by how far the song is from the note's
 * noteRealDistance, and HitNote puts it in its final place and stops it. Taking a note also
 * reaches other objects: an earlier stone is hidden, a hold-off is placed, later stones are held
 * and a connecting line changes its parent. The tests show the stones first, because hidden ones
 * do not follow the song.
 */
#include "support/PathFixture.h"

#include "chart/ConnectLine.h"
#include "chart/NoteStoneFreeze.h"
#include "chart/NoteStoneHoldOn.h"

using namespace pathtest;
using engine::Quaternion;
using engine::Vector3;
using orbeat::NoteType;

namespace {

// Tests either place one actor without a chart or use a built path whose stones they switch on
// themselves.
class NoteActorTest : public PathTest {
protected:
    // A lone note actor placed at a turned spot of the planet.
    NoteParams& LoneNote(Coordinate come, NoteType type) {
        // Made straight from the template, so no layout pass fills in its fields. The approach
        // type, note type and target have to be set here before the caller asks for the approach
        // action. The pivot is switched on because a hidden stone ignores the song distance.
        engine::GameObject* actor = engine::Resources::Instantiate(orbeat::PathTemplates::notePath, planet);
        NoteParams& note = *actor->GetComponent<NoteParams>();
        note.comeType = come;
        note.noteType = type;
        note.targetPos = {1.0f, 4.0f, 2.0f};
        note.targetRot = Quaternion::Euler(10.0f, 30.0f, -20.0f);
        note.StonePivotTrans()->GetGameObject()->SetActive(true);
        return note;
    }
    // Switches on the pivots of the whole path at once, wherever the song stands.
    static void ShowAll() {
        for (int i = 0; i < Count(); ++i) Note(i).StonePivotTrans()->GetGameObject()->SetActive(true);
    }
    static bool Shown(int i) { return Note(i).StonePivotTrans()->GetGameObject()->ActiveSelf(); }
};

} // namespace

// A Straight approach slides the actor along its own turned axes, and a Circle approach leaves the
// position alone and swings the rotation. At an adjust distance of −2 the slide is two units and
// the swing 24 degrees, or 12 degrees for each unit.
TEST_F(NoteActorTest, ApproachActionsSlideOrSwingTheStoneIntoPlace) {
    const Quaternion r = Quaternion::Euler(10.0f, 30.0f, -20.0f);
    const Vector3 p(1.0f, 4.0f, 2.0f);
    struct Case {
        Coordinate come;
        NoteType type;
        Vector3 position;   // at adjust distance −2
        Quaternion rotation;
    };
    const Case cases[] = {
        {Coordinate::Straight, NoteType::FrontFromLeft, p + r * Vector3(-2, 0, 0), r},
        {Coordinate::Straight, NoteType::FrontFromRight, p + r * Vector3(2, 0, 0), r},
        {Coordinate::Straight, NoteType::Left, p + r * Vector3(0, 0, 2), r},
        {Coordinate::Straight, NoteType::Right, p + r * Vector3(0, 0, 2), r},
        {Coordinate::Circle, NoteType::FrontFromLeft, p, r * Quaternion::AngleAxis(-24.0f, Vector3::Forward())},
        {Coordinate::Circle, NoteType::FrontFromRight, p, r * Quaternion::AngleAxis(24.0f, Vector3::Forward())},
        {Coordinate::Circle, NoteType::Left, p, r * Quaternion::AngleAxis(-24.0f, Vector3::Right())},
        {Coordinate::Circle, NoteType::Right, p, r * Quaternion::AngleAxis(-24.0f, Vector3::Right())},
    };
    for (const Case& c : cases) {
        // Folds both enum values into one number, so that a failure names its case.
        SCOPED_TRACE(static_cast<int>(c.come) * 10 + static_cast<int>(c.type));
        NoteParams& note = LoneNote(c.come, c.type);
        note.noteRealDistance = 7.0f;
        // The argument is song distance minus real distance, so −2 means that the stone still has
        // two units to go.
        note.InitSetNotePosOrRotAction(-2.0f);
        EXPECT_EQ(note.GetTransform()->LocalPosition(), c.position);
        EXPECT_EQ(note.GetTransform()->LocalRotation(), c.rotation);
        // At song distance equal to its real distance the stone stands exactly in place.
        note.FollowSongDistance(7.0f);
        EXPECT_EQ(note.GetTransform()->LocalPosition(), p);
        EXPECT_EQ(note.GetTransform()->LocalRotation(), r);
    }
}

// Three states each keep FollowSongDistance from moving the stone: a hidden pivot, isFreezing and
// having been taken. They are tried one at a time and undone in between, so that each is shown to
// be enough alone.
TEST_F(NoteActorTest, HiddenFrozenAndStoppedStonesStayWhereTheyAre) {
    NoteParams& note = LoneNote(Coordinate::Straight, NoteType::FrontFromLeft);
    note.noteRealDistance = 5.0f;
    note.InitSetNotePosOrRotAction(-5.0f);
    const Vector3 start = note.GetTransform()->LocalPosition();
    note.StonePivotTrans()->GetGameObject()->SetActive(false);
    note.FollowSongDistance(3.0f);
    EXPECT_EQ(note.GetTransform()->LocalPosition(), start);
    note.StonePivotTrans()->GetGameObject()->SetActive(true);
    note.isFreezing = true;
    note.FollowSongDistance(3.0f);
    EXPECT_EQ(note.GetTransform()->LocalPosition(), start);
    note.isFreezing = false;
    note.HitNote();
    // The song is still two units short of the note here, so a stone that kept following would be
    // drawn back from its target.
    note.FollowSongDistance(3.0f);
    EXPECT_EQ(note.GetTransform()->LocalPosition(), note.targetPos);
    EXPECT_TRUE(note.Detection()->ActiveSelf());
}

// The index to hide is the taken one minus stoneOffCount: 2 − 0 = 2 hides the taken stone itself,
// 5 − 3 = 2 hides an earlier one, and 2 − 3 = −1 falls before the path, so nothing is hidden.
TEST_F(NoteActorTest, TakingANoteHidesTheStoneStoneOffCountNotesBack) {
    struct Case {
        int stoneOffCount;
        int taken;
        int hidden; // −1: none
    };
    for (const Case c : {Case{0, 2, 2}, Case{3, 2, -1}, Case{3, 5, 2}}) {
        SCOPED_TRACE(c.stoneOffCount * 10 + c.taken);
        baseTuning.stoneOffCount = c.stoneOffCount;
        PlainTrack(Coordinate::Straight);
        Build(Plain({0, 480, 960, 1440, 1920, 2400}));
        ShowAll();
        Note(c.taken).HitNote();
        // Looks at the whole path, so a stone hidden by mistake fails as well as one left showing.
        for (int i = 0; i < Count(); ++i) EXPECT_EQ(Shown(i), i != c.hidden) << i;
    }
}

// The column's scale is 1 plus ten times the distance held, so 1.5 units give 16 and the full hold
// of 1440 / 480 = 3 units gives 31. The detection object rises with the song, 0.01 above the held
// distance.
TEST_F(NoteActorTest, HoldColumnGrowsUntilTheHoldOffIsTaken) {
    PlainTrack(Coordinate::Straight);
    Build({{0, NoteEvent::None}, {480, NoteEvent::ForcedElevUp}, {1920, NoteEvent::None}, {2400, NoteEvent::None}});
    ShowAll();
    NoteParams& on = Note(2);
    NoteParams& off = Note(3);
    const auto* column = on.stoneTrans->GetGameObject()->GetComponent<orbeat::NoteStoneHoldOn>();
    ASSERT_NE(column, nullptr);
    on.HitNote();
    EXPECT_TRUE(off.isStop);
    EXPECT_EQ(off.GetTransform()->LocalPosition(), off.targetPos); // the hold-off waits above the hold-on
    on.FollowSongDistance(on.noteDistance + 1.5f);
    EXPECT_FLOAT_EQ(column->scaleYUpTrans->LocalScale().y, 16.0f);
    EXPECT_FLOAT_EQ(on.Detection()->GetTransform()->LocalPosition().y, 1.51f);
    // The song has covered just half of the hold, yet taking the hold-off brings the column to its
    // full length at once.
    off.HitNote();
    EXPECT_FALSE(on.isHoldOn);
    EXPECT_FLOAT_EQ(column->scaleYUpTrans->LocalScale().y, 31.0f); // three units of hold
    EXPECT_FLOAT_EQ(column->posYUpTrans->LocalPosition().y, 3.3f);
    // Nine units would scale the column to 91 if it still grew; clearing isHoldOn has ended the
    // growth.
    on.FollowSongDistance(on.noteDistance + 9.0f);
    EXPECT_FLOAT_EQ(column->scaleYUpTrans->LocalScale().y, 31.0f);
}

// The vector holds the freeze's start in x, its end in y and its length in z. Stones not yet taken
// wait through that span, and their real distance is moved back by z to make up for it.
TEST_F(NoteActorTest, FreezeHoldsLaterStonesWhereTheyContinueAfterTheUnfreeze) {
    PlainTrack(Coordinate::Circle, Coordinate::Circle);
    Build(Plain({0, 480, 2400, 2880, 3360}));
    ShowAll();
    ASSERT_TRUE(Note(2).isFreezeNote);
    // Nothing plays the song here, so the test itself makes the queued freeze the current one
    // before the freeze note is taken.
    NoteParams::currentFreezingDistance = NoteParams::freezeDistanceQueue.front();
    const engine::Vector3 freeze = NoteParams::currentFreezingDistance;
    const float before = Note(4).noteRealDistance;
    // A stopped stone must stay out of the freeze: neither its place nor its real distance may
    // change, or a note taken early would jump.
    Note(3).HitNote(); // taken early: already stopped when the freeze starts
    const Vector3 takenPlace = Note(3).GetTransform()->LocalPosition();
    const float takenDistance = Note(3).noteRealDistance;
    Note(2).HitNote();
    EXPECT_FALSE(Note(3).isFreezing);
    EXPECT_FLOAT_EQ(Note(3).noteRealDistance, takenDistance);
    EXPECT_EQ(Note(3).GetTransform()->LocalPosition(), takenPlace);

    NoteParams& later = Note(4);
    EXPECT_TRUE(later.isFreezing);
    EXPECT_FLOAT_EQ(later.noteRealDistance, before + freeze.z);
    const Quaternion held = later.GetTransform()->LocalRotation();
    later.FollowSongDistance(freeze.x + 1.0f);
    EXPECT_EQ(later.GetTransform()->LocalRotation(), held);
    NoteParams::UnfreezeAction.Invoke();
    EXPECT_FALSE(later.isFreezing);
    // At y the offset is y − (before + z), which equals x − before because z is y − x. That is the
    // offset the stone had when the freeze began, so the motion goes on without a jump.
    later.FollowSongDistance(freeze.y);
    EXPECT_EQ(later.GetTransform()->LocalRotation(), held); // it moves on from exactly where it was held
    later.FollowSongDistance(later.noteRealDistance);
    EXPECT_EQ(later.GetTransform()->LocalRotation(), later.targetRot);
}

// The line is stretched between the two pivots while both stones move. Once the end is taken it
// goes under the start stone's pivot and keeps its local place there, so it travels with that
// stone alone.
TEST_F(NoteActorTest, ConnectionLineStaysUnderTheStartStoneOnceTheEndIsTaken) {
    PlainTrack(Coordinate::Straight);
    Build(Plain({0, 120, 600}));
    ShowAll();
    auto* line = engine.FindObjectOfType<orbeat::ConnectLine>();
    ASSERT_NE(line, nullptr);
    Note(1).FollowSongDistance(0.0f);
    Note(2).FollowSongDistance(0.0f);
    // The line takes up the new stone positions during a frame, not inside FollowSongDistance.
    engine.RunFrame();
    const Vector3 from = Note(1).StonePivotTrans()->Position();
    const Vector3 to = Note(2).StonePivotTrans()->Position();
    EXPECT_EQ(line->GetTransform()->Position(), from);
    EXPECT_NEAR(line->scaleTrans->LocalScale().z, Vector3::Distance(from, to), 1e-4f);
    EXPECT_NEAR(Vector3::Dot(line->GetTransform()->Forward(), (to - from).Normalized()), 1.0f, 1e-4f);

    Note(2).HitNote();
    engine.RunFrame();
    EXPECT_TRUE(line->isFirstStop);
    EXPECT_EQ(line->GetTransform()->Parent(), Note(1).StonePivotTrans());
    const Vector3 fixedLocal = line->GetTransform()->LocalPosition();
    Note(1).FollowSongDistance(Note(1).noteRealDistance);
    engine.RunFrame();
    EXPECT_EQ(line->GetTransform()->LocalPosition(), fixedLocal);
}

// Note 1 is a freeze note through its gap of 1920 ticks and so carries the spring. Stretching
// depends on the value passed in, while spinning also needs the music clock, which does not run
// here.
TEST_F(NoteActorTest, FreezeSpringStretchesAndSpinsOnlyWithTheSong) {
    PlainTrack(Coordinate::Straight);
    Build(Plain({0, 1920, 2400}));
    auto* spring = Note(1).stoneTrans->GetGameObject()->GetComponent<orbeat::NoteStoneFreeze>();
    ASSERT_NE(spring, nullptr);
    const engine::Quaternion turned = spring->scaleDownTrans->LocalRotation();
    spring->SpringScaleDown(1.5f);
    EXPECT_FLOAT_EQ(spring->scaleDownTrans->LocalScale().z, 2.0f);
    EXPECT_EQ(spring->posDownTrans->LocalPosition(), Vector3(0.0f, 0.25f, 2.0f));
    EXPECT_EQ(spring->scaleDownTrans->LocalRotation(), turned); // no music clock: no spin
}
