/*
 * Builds paths from tick lists and checks the layout that comes out: where each stone lands, which
 * notes turn, and which stone and monster a note carries. A test describes the track first, then
 * Build lays the chart out, and Rebuild lays the same notes out again under the given
 * PathSettings. Note 0 is the intro, so the first chart entry is Note(1) and loops over the chart
 * start at 1. Corners and go types are drawn at random, so many checks state a rule that has to
 * hold whatever was drawn.
 */
#include "support/PathFixture.h"

#include "chart/ConnectLine.h"

#include <cmath>

using namespace pathtest;
using engine::Quaternion;
using engine::Vector3;
using orbeat::NoteType;
using orbeat::PathSettings;

namespace {

// How a note follows the one before it, read back from the finished positions and rotations and
// not from the go type that the track asked for.
enum class Step { Straight, Circle, RevCircle };

class LayoutTest : public PathTest {
protected:
    // Evenly spaced notes, one every gap ticks.
    static std::vector<NoteInfo> Even(int count, int32_t gap = 480) {
        // With the default gap a count of 3 gives ticks 0, 480 and 960. Path distance counts 480
        // ticks as one unit, so these notes are one unit apart.
        std::vector<int32_t> ticks;
        for (int i = 0; i < count; ++i) ticks.push_back(i * gap);
        return Plain(ticks);
    }
    // The kind of step note i took from note i − 1: a Circle step only turns, a Straight step only moves.
    static Step StepOf(int i) {
        // Needs i of at least 1, because it looks back at the previous note. The position is
        // tested first, so a note that had neither moved nor turned would also read as Circle.
        const bool moved = Note(i).targetPos != Note(i - 1).targetPos;
        const bool turned = Note(i).targetRot != Note(i - 1).targetRot;
        if (!moved) return Step::Circle;
        return turned ? Step::RevCircle : Step::Straight;
    }
    // Counts item candidates that really carry something; a candidate with an empty monster adds
    // nothing. That the thing carried is a heart is checked by name in the item test.
    static int Hearts() {
        int hearts = 0;
        for (int i = 1; i < Count(); ++i) hearts += (Note(i).isItemable && Note(i).monster) ? 1 : 0;
        return hearts;
    }
    // Counts corner notes of both kinds, forced ones included. A result equal to the number of
    // ForcedCorner marks therefore means that no further corner was drawn.
    static int RandomCorners() {
        int corners = 0;
        for (int i = 1; i < Count(); ++i) corners += Note(i).isCorner ? 1 : 0;
        return corners;
    }
};

} // namespace

// On a straight track the rotation stays at identity and a corner shows only in the direction of
// the steps. The corner flag belongs to the note where the path bends, so it changes the step that
// leaves the note, not the one that arrives there.
TEST_F(LayoutTest, PlaneTrackStonesStandOneUnitApartAndTurnOnlyAtCorners) {
    Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.3f, 0.6f,
          0.0f);
    Build(Even(60));
    int corners = 0;
    for (int i = 1; i < Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Note(i).targetRot, Quaternion::Identity());
        const Vector3 step = ArrivedStone(Note(i)) - ArrivedStone(Note(i - 1));
        EXPECT_NEAR(step.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(step.y, 0.0f, 1e-4f);
        // Two steps are needed to see a bend, so the comparison starts at note 2. For i = 2 it
        // compares the steps 0 to 1 and 1 to 2, and a difference must match the flag on note 1.
        if (i >= 2) {
            const Vector3 previous = ArrivedStone(Note(i - 1)) - ArrivedStone(Note(i - 2));
            EXPECT_EQ(step != previous, Note(i - 1).isCorner);
        }
        corners += Note(i).isCorner ? 1 : 0;
    }
    // Guards against a path without bends, on which the comparison above would hold without
    // testing any corner.
    EXPECT_GT(corners, 2);
}

// A circle track keeps the actors at the planet's centre and only turns them, so the stones travel
// on the sphere around that point.
TEST_F(LayoutTest, CircleTrackStonesLieOnThePlanetSphere) {
    Track(Coordinate::Circle, Coordinate::Circle, Coordinate::Circle, Coordinate::Circle, 12.0f, 0.3f, 0.6f, 0.0f);
    Build(Even(40));
    const Vector3 centre(0.0f, info->radius, 0.0f);
    // Half of the 12 degree step, converted to radians. The chord of such a step on a sphere of
    // radius r is 2 r sin 6°, which equals cos 6° (about 0.9945) when r is 0.5 / tan 6°, about
    // 4.757. The distance check below therefore ties the radius to the step angle as well.
    const float chord = std::cos(6.0f * 0.017453292f);
    for (int i = 1; i < Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Note(i).targetPos, centre);
        EXPECT_NEAR(Vector3::Distance(ArrivedStone(Note(i)), centre), info->radius, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(ArrivedStone(Note(i)), ArrivedStone(Note(i - 1))), chord, 1e-3f);
    }
}

// A reverse circle step both turns and moves the actor. The test takes the expected move from the
// two shifts that StageInfo reports, once with the full and once with the half angle.
TEST_F(LayoutTest, ReverseCircleStepsMoveByTheDerivedShifts) {
    for (bool half : {false, true}) {
        SCOPED_TRACE(half);
        baseTuning.isRevHalfAngle = half;
        info->SetTuning(baseTuning);
        Track(Coordinate::RevCircle, Coordinate::RevCircle, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.3f,
              0.6f, 0.0f);
        Build(Even(30));
        const float angle = half ? 6.0f : 12.0f;
        // The main and up shifts are perpendicular, so the length of the whole move is their
        // hypotenuse. The dot product further down then fixes how much of it goes upwards.
        const float shift = std::hypot(info->CircleReverseMainMove(), info->CircleReverseUpMove());
        for (int i = 1; i < Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(Quaternion::Angle(Note(i - 1).targetRot, Note(i).targetRot), angle, 0.05f);
            const Vector3 move = Note(i).targetPos - Note(i - 1).targetPos;
            EXPECT_NEAR(move.Magnitude(), shift, 1e-3f);
            // The up shift is along the new rotation's up.
            EXPECT_NEAR(Vector3::Dot(move, Note(i).targetRot * Vector3::Up()), info->CircleReverseUpMove(), 1e-3f);
        }
    }
}

// The hold is marked on the note at 480 and ends at 1920, so its length is 1440 / 480 = 3 units.
// Both stones share one real distance and so arrive together, with the hold-off three units
// higher.
TEST_F(LayoutTest, HoldOffStandsAboveItsHoldOnByTheHoldLength) {
    PlainTrack(Coordinate::Straight);
    Build({{0, NoteEvent::None}, {480, NoteEvent::ForcedElevUp}, {1920, NoteEvent::None}, {2400, NoteEvent::None}});
    const NoteParams& on = Note(2);
    const NoteParams& off = Note(3);
    ASSERT_TRUE(on.isHoldOn);
    ASSERT_TRUE(off.isHoldOff);
    const float length = off.noteDistance - on.noteDistance;
    EXPECT_FLOAT_EQ(length, 3.0f);
    const Vector3 rise = off.targetPos - on.targetPos;
    EXPECT_NEAR(rise.y, length, 1e-4f);
    EXPECT_NEAR(std::hypot(rise.x, rise.z), 1.0f, 1e-4f); // and one step along the path
    EXPECT_FLOAT_EQ(off.noteRealDistance, on.noteRealDistance);
    // The note after the hold steps on from the raised stone.
    EXPECT_NEAR(Note(4).targetPos.y, off.targetPos.y, 1e-4f);
}

// The limit is inclusive: the gap of 180 between notes 1 and 2 connects them, the gap of 181
// between notes 3 and 4 does not. The flag is set on both notes of a pair, but a pair gets one
// line, so four flagged notes give two lines.
TEST_F(LayoutTest, NotesWithin180TicksAreConnected) {
    PlainTrack(Coordinate::Straight);
    Build(Plain({0, 180, 660, 841, 1321, 1321}));
    EXPECT_TRUE(Note(1).isConnected);
    EXPECT_TRUE(Note(2).isConnected);
    EXPECT_FALSE(Note(3).isConnected); // 181 ticks
    EXPECT_FALSE(Note(4).isConnected);
    EXPECT_TRUE(Note(5).isConnected); // same tick as the last note
    EXPECT_TRUE(Note(6).isConnected);
    const auto lines = engine.FindObjectsOfType<orbeat::ConnectLine>(true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->startNote.Get(), &Note(1));
    EXPECT_EQ(lines[0]->endNote.Get(), &Note(2));
    // The line starts out under the end note's pivot and so moves with that stone.
    EXPECT_EQ(lines[0]->GetTransform()->Parent(), Note(2).StonePivotTrans());
}

TEST_F(LayoutTest, CornerProbabilityEdgeCases) {
    // More forced corners than the share asks for: the base is negative and no note turns at random.
    Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.1f, 0.0f,
          0.0f);
    // A tenth of forty notes is about four corners, while the marks at 0, 4, ..., 36 already force
    // ten. A count of exactly ten shows that the shortfall is not made up by extra turns.
    std::vector<NoteInfo> notes = Even(40);
    for (int i = 0; i < 40; i += 4) notes[static_cast<size_t>(i)].noteEvent = NoteEvent::ForcedCorner;
    Build(notes);
    EXPECT_EQ(RandomCorners(), 10);

    // A share above what the cornerable notes can give: every eligible note becomes a corner.
    Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 1.0f, 0.0f,
          0.0f);
    // Uses the notes of the last Build again under the new track values, with default settings.
    Rebuild({});
    // The last note has no step leaving it and so stays straight even at a share of 1; the
    // thirty-nine notes before it must turn.
    for (int i = 1; i < Count(); ++i) EXPECT_EQ(Note(i).isCorner, i < Count() - 1) << i; // note 1 is forced

    // VeryLow monsters: notes before a sixteenth gap never turn at random.
    Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 1.0f, 0.0f,
          0.0f);
    PathSettings veryLow;
    veryLow.monsterFreq = orbeat::MonsterFreq::VeryLow;
    std::vector<int32_t> ticks;
    // The integer division adds 240 after each second note, which gives ticks 0, 240, 720, 960,
    // 1440 and so on.
    for (int i = 0; i < 40; ++i) ticks.push_back(i * 240 + (i / 2) * 240); // 240 and 480 gaps in turn
    Build(Plain(ticks));
    Rebuild(veryLow);
    int sixteenCorners = 0;
    int otherCorners = 0;
    // Starts at 2 because the first chart note gets no corner draw, as the expected list in the
    // draw order test also shows.
    for (int i = 2; i < Count(); ++i) {
        if (!Note(i).isCorner) continue;
        (Note(i).DiffOfTicksBetweenNext == 240 ? sixteenCorners : otherCorners) += 1;
    }
    EXPECT_EQ(sixteenCorners, 0);
    // Without this the zero above would also pass on a path that had no corners.
    EXPECT_GT(otherCorners, 0);
}

// A base ratio of 1 makes hearts appear wherever the rules let them, so their absence can be put
// down to the mode, the speed or the tutorial number. Speed 10 is the highest that still gives
// hearts here, and 11 gives none.
TEST_F(LayoutTest, HeartItemsOnlyInNormalModeAtNormalSpeedOrSlower) {
    baseTuning.baseItemRatioToTotal = 1.0f;
    struct Case {
        const char* name;
        TrackType type;
        int number;
        orbeat::PlayMode mode;
        int songSpeed;
        bool hasHearts;
    };
    const Case cases[] = {
        {"stage", TrackType::Stage, 5, orbeat::PlayMode::Normal, 10, true},
        {"slow", TrackType::Stage, 5, orbeat::PlayMode::Normal, 7, true},
        {"fast", TrackType::Stage, 5, orbeat::PlayMode::Normal, 11, false},
        {"star mode", TrackType::Stage, 5, orbeat::PlayMode::Star3, 10, false},
        {"tutorial 2", TrackType::Tutorial, 2, orbeat::PlayMode::Normal, 10, false},
        {"tutorial 3", TrackType::Tutorial, 3, orbeat::PlayMode::Normal, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.0f,
              1.0f, 0.0f, c.type, c.number);
        info->songSpeed = c.songSpeed;
        Build(Even(60));
        // The play mode reaches the layout through PathSettings, so the chart is built once and
        // then laid out again with the mode of the case.
        PathSettings settings;
        settings.playMode = c.mode;
        Rebuild(settings);
        EXPECT_EQ(Hearts() > 0, c.hasHearts);
        for (int i = 1; i < Count(); ++i) {
            if (!Note(i).isItemable) continue;
            // An item stone carries its heart as the note's monster.
            EXPECT_NE(Note(i).stoneTrans->GetGameObject()->Name().find("ItemSingle"), std::string::npos);
            EXPECT_EQ(Note(i).monster->Name(), "Item_Heart");
        }
    }
}

// Each mixed go type leaves out one kind of step. Five layouts of eighty notes are searched for
// the excluded step, because a single layout might miss it by luck.
TEST_F(LayoutTest, MixedGoTypesKeepTheirExclusions) {
    struct Case {
        Coordinate go;
        Step never;
        Coordinate neverGo;
    };
    const Case cases[] = {{Coordinate::MixWithoutCir, Step::Circle, Coordinate::Circle},
                          {Coordinate::MixWithoutStr, Step::Straight, Coordinate::Straight},
                          {Coordinate::MixWithoutRev, Step::RevCircle, Coordinate::RevCircle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.go));
        Track(c.go, c.go, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.4f, 0.0f, 0.0f);
        Build(Even(80));
        for (int attempt = 0; attempt < 5; ++attempt) {
            // The first build steps straight until the note type first changes; every later step is drawn.
            int first = 1;
            while (attempt == 0 && first < Count() && Note(first).noteType == Note(0).noteType) ++first;
            // On the first attempt this begins at the first note whose type differs from the
            // intro's, since the straight steps before it would wrongly break the MixWithoutStr
            // rule. On later attempts it begins at note 1, whose step follows the go type kept
            // from the previous layout.
            for (int i = first; i < Count(); ++i) EXPECT_NE(StepOf(i), c.never) << i;
            // Read before the Rebuild below, which replaces the kept go type with that of the next
            // layout.
            EXPECT_NE(midi->BeforeGoType(), c.neverGo);
            Rebuild(midi->pathSettings);
        }
    }
}

TEST_F(LayoutTest, LastGoTypeCarriesIntoTheRetry) {
    Track(Coordinate::MixAll, Coordinate::MixAll, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.3f, 0.0f, 0.0f);
    Build(Even(40));
    // Before the first change of note type the first build steps straight.
    EXPECT_EQ(StepOf(1), Step::Straight);
    // Lays the path out again until a go type other than Straight is kept, with a bound so that a
    // fault ends in the ASSERT and not in an endless loop.
    for (int attempt = 0; attempt < 20 && midi->BeforeGoType() == Coordinate::Straight; ++attempt)
        Rebuild(midi->pathSettings);
    // Saved before the next Rebuild, because that layout uses the value for its first step and
    // then leaves its own last go type behind.
    const Coordinate carried = midi->BeforeGoType();
    ASSERT_NE(carried, Coordinate::Straight);
    Rebuild(midi->pathSettings);
    EXPECT_EQ(StepOf(1), carried == Coordinate::Circle ? Step::Circle : Step::RevCircle);
}

// The gap to the next note picks the monster: 240 gives Sixteenth, 480 Eighth, 720 EighthDot and
// 960 Fourth, while the freeze note has its own. Plain single stones stay empty, as notes 2 and 7
// show. The rows must match the chart note for note.
TEST_F(LayoutTest, StonesAndMonstersFollowTheTable) {
    Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.0f, 1.0f,
          0.0f);
    Build({{0, NoteEvent::ForcedCorner}, {240, NoteEvent::None}, {720, NoteEvent::ForcedCorner},
           {1440, NoteEvent::ForcedElevUp}, {2400, NoteEvent::None}, {2880, NoteEvent::None}, {5280, NoteEvent::None},
           {5760, NoteEvent::None}});
    PathSettings noHearts;
    // Star3 gives no hearts, so no item stone can take the place of a plain one in the table.
    noHearts.playMode = orbeat::PlayMode::Star3;
    Rebuild(noHearts);
    struct Row {
        const char* stone;
        const char* monster; // nullptr: none
    };
    const Row rows[] = {
        {"NormalDouble", "Monster_Sixteenth"}, {"NormalSingle", nullptr},        {"NormalDouble", "Monster_EighthDot"},
        {"HoldOnSingle", "Monster_Fourth"},    {"HoldOffSingle", "Monster_Eighth"}, {"FreezeSingle", "Monster_Freeze"},
        {"NormalSingle", nullptr},              {"NormalSingle", nullptr},
    };
    for (int i = 1; i < Count(); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i - 1];
        EXPECT_NE(Note(i).stoneTrans->GetGameObject()->Name().find(row.stone), std::string::npos)
            << Note(i).stoneTrans->GetGameObject()->Name();
        if (row.monster) {
            ASSERT_TRUE(Note(i).monster);
            EXPECT_EQ(Note(i).monster->Name(), row.monster);
            EXPECT_EQ(Note(i).monster->GetTransform()->Parent(), Note(i).StonePivotTrans());
        } else {
            EXPECT_FALSE(Note(i).monster);
        }
    }
    EXPECT_EQ(Note(Count() - 1).StoneMiddlePivotTrans()->GetChild(1)->GetGameObject()->Name(), "FinishLine");
}

// Random values come from one sequence, so an added, dropped or moved draw shifts the values after
// it. The test therefore fixes the kind, range and order of the draws, not their results.
TEST_F(LayoutTest, RandomDrawsComeInTheOrderOfTheBuild) {
    // Straight approach from the front, a mixed approach from the sides; mixed go type at the front.
    Track(Coordinate::MixAll, Coordinate::Straight, Coordinate::Straight, Coordinate::MixAll, 12.0f, 1.0f, 0.0f,
          1.0f);
    const std::vector<NoteInfo> notes = {{0, NoteEvent::None},    {480, NoteEvent::None},         {960, NoteEvent::None},
                                         {1200, NoteEvent::None}, {2880, NoteEvent::ForcedElevUp}, {3360, NoteEvent::None},
                                         {4320, NoteEvent::None}, {4800, NoteEvent::None},         {5280, NoteEvent::None},
                                         {5760, NoteEvent::None}};
    Build(notes);
    std::vector<engine::RandomDraw> draws;
    // Set after Build, so that just the draws of the Rebuild are recorded.
    engine::Random::SetDrawObserver([&](const engine::RandomDraw& d) { draws.push_back(d); });
    PathSettings noHearts;
    noHearts.playMode = orbeat::PlayMode::Star3;
    Rebuild(noHearts);

    struct Expected {
        bool isInteger;
        double min, max;
        const char* what;
    };
    auto Float = [](const char* what) { return Expected{false, 0, 1, what}; };
    auto Int = [](double max, const char* what) { return Expected{true, 0, max, what}; };
    // The layout draws come first, from the intro to note 10, and the stone draws follow in a
    // second pass. With a corner share of 1 the path turns at each chance, so side notes drawing
    // an approach alternate with front notes drawing a go type. Note 10 is last and gets no corner
    // draw. Freeze and hold stones draw nothing in the second pass.
    const std::vector<Expected> expected = {
        Int(2, "intro side"),
        Float("corner 2"),
        Float("corner 3"),         Int(2, "come 3"),
        Float("corner 4"),         Int(3, "go 4"),
        Float("corner 5"),         Int(2, "come 5"),
        Float("corner 6"),         Int(3, "go 6"),
        Float("corner 7"),         Int(2, "come 7"),
        Float("corner 8"),         Int(3, "go 8"),
        Float("corner 9"),         Float("hold 9"),   Int(2, "come 9"),
        Int(3, "go 10"),
        Float("item 1"),           Int(3, "stone 1"), Int(4, "turn 1"),
        Int(4, "turn 2"),          Int(4, "turn 3"),  Int(4, "turn 7"),
        Int(3, "stone 10"),        Int(4, "turn 10"),
    };
    // Stops the test on a difference in length, as the loop indexes both lists with the same k.
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t k = 0; k < draws.size(); ++k) {
        SCOPED_TRACE(expected[k].what);
        EXPECT_EQ(draws[k].isInteger, expected[k].isInteger);
        EXPECT_EQ(draws[k].min, expected[k].min);
        EXPECT_EQ(draws[k].max, expected[k].max);
    }
    // The drawn hold turned note 8 into a hold-on and note 9 into its hold-off.
    EXPECT_TRUE(Note(8).isHoldOn);
    EXPECT_TRUE(Note(9).isHoldOff);
    // Its gap is 2880 − 1200 = 1680 ticks, the smallest that makes a freeze.
    EXPECT_TRUE(Note(4).isFreezeNote);
}
