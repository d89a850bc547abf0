/*
 * Checks what a build works out from the ticks and events before any play: distances, freezes,
 * holds, corner counts, the stone set and the intro. A chart of n notes gives n + 1 actors,
 * because the intro note stands in front. Building also fills state shared by the whole path,
 * namely the note list, the freeze queue and the freeze actions, so several tests check that a new
 * build starts these afresh. Distances are ticks divided by 480, plus the latency share.
 */
#include "support/PathFixture.h"

#include "core/GameTypes.h"
#include "chart/StoneSet.h"

#include "engine/ResourceError.h"

using namespace pathtest;
using orbeat::MidiManager;
using orbeat::NoteType;

namespace {

class NoteBuildTest : public PathTest {};

} // namespace

// With a latency share of 4 × 0.05 = 0.2, the notes lie at 0.2, 1.2 and 5.2. The freeze runs from
// 1.2 to 4, a length of 2.8, so the last note's real distance is 5.2 − 2.8 = 2.4.
TEST_F(NoteBuildTest, DistancesFreezesAndItemCandidatesOfAShortChart) {
    PlainTrack(Coordinate::Straight);
    Build(Plain({0, 480, 2400}), 0.05f);
    ASSERT_EQ(Count(), 4);
    const float latencyDistance = 4.0f * 0.05f;
    EXPECT_EQ(Note(0).noteIndex, 0);
    EXPECT_TRUE(Note(0).isStop);

    EXPECT_FLOAT_EQ(Note(1).noteDistance, latencyDistance);
    EXPECT_EQ(Note(1).DiffOfTicksBetweenNext, 480);
    EXPECT_FALSE(Note(1).isFreezeNote);
    EXPECT_EQ(midi->CornerableOtherCount(), 2); // 480 and 1920
    EXPECT_EQ(midi->CornerableSixteenCount(), 0);

    // A freeze note is ruled out as an item candidate, and so is the last note below.
    EXPECT_TRUE(Note(2).isFreezeNote);
    EXPECT_FALSE(Note(2).isItemable);
    ASSERT_EQ(NoteParams::freezeDistanceQueue.size(), 1u);
    const engine::Vector3 freeze = NoteParams::freezeDistanceQueue.front();
    EXPECT_FLOAT_EQ(freeze.x, Note(2).noteDistance);
    EXPECT_FLOAT_EQ(freeze.y, 4.0f); // (2400 − 480) / 480, without the latency
    EXPECT_FLOAT_EQ(freeze.z, 4.0f - Note(2).noteDistance);

    EXPECT_EQ(Note(3).DiffOfTicksBetweenNext, 0);
    EXPECT_FLOAT_EQ(Note(3).noteRealDistance, Note(3).noteDistance - freeze.z);
    EXPECT_FALSE(Note(3).isItemable); // the last note never carries an item
    // Only the note after the freeze follows the freeze actions.
    EXPECT_EQ(NoteParams::FreezeAction.Count(), 1u);
    EXPECT_EQ(NoteParams::UnfreezeAction.Count(), 1u);
}

// Besides the limit itself, this covers the end of the freeze, which comes 480 ticks before the
// next note, or 320 in a swung chart.
TEST_F(NoteBuildTest, FreezeStartsAtAGapOf1680Ticks) {
    struct Case {
        int32_t gap;
        bool swung;
        bool isFreeze;
        float unfreeze; // distance units
    };
    const Case cases[] = {
        {1679, false, false, 0.0f},
        {1680, false, true, (1680.0f - 480.0f) / 480.0f},
        {1680, true, true, (1680.0f - 320.0f) / 480.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        PlainTrack(Coordinate::Straight);
        // Three notes 640 ticks past a beat make the chart swung.
        std::vector<int32_t> ticks = c.swung ? std::vector<int32_t>{640, 1600, 2560} : std::vector<int32_t>{0, 960, 1920};
        // The gap under test follows the third chart note, which is Note(3) because of the intro.
        ticks.push_back(ticks.back() + c.gap);
        Build(Plain(ticks));
        ASSERT_EQ(midi->IsEighthBounce(), c.swung);
        EXPECT_EQ(Note(3).isFreezeNote, c.isFreeze);
        if (c.isFreeze) {
            // Earlier passes of this loop leave a freeze in the shared queue, so a size of 1 also
            // shows that Build emptied it.
            ASSERT_EQ(NoteParams::freezeDistanceQueue.size(), 1u);
            // The end is measured from the start of the song. The straight case gives 1920 / 480 +
            // 2.5 = 6.5 and the swung one 2560 / 480 + 2.833, about 8.167.
            EXPECT_NEAR(NoteParams::freezeDistanceQueue.front().y, c.unfreeze + static_cast<float>(ticks[2]) / 480.0f,
                        1e-4f);
        } else {
            EXPECT_TRUE(NoteParams::freezeDistanceQueue.empty());
        }
    }
}

// A mark on a note that already ends a hold is used up by that ending. Marks on notes 2, 3 and 4
// therefore give one hold from 2 to 3 and another from 4 to 5, and none of the four may carry an
// item.
TEST_F(NoteBuildTest, ChainedHoldMarksEndTheHoldInsteadOfStartingAnother) {
    PlainTrack(Coordinate::Straight);
    Build({{0, NoteEvent::None}, {480, NoteEvent::ForcedElevUp}, {1440, NoteEvent::ForcedElevUp},
           {1920, NoteEvent::ForcedElevUp}, {2400, NoteEvent::None}});
    EXPECT_TRUE(Note(2).isHoldOn);
    EXPECT_TRUE(Note(3).isHoldOff);
    EXPECT_FALSE(Note(3).isHoldOn);
    EXPECT_FLOAT_EQ(Note(3).noteRealDistance, Note(2).noteRealDistance); // both arrive together
    EXPECT_TRUE(Note(4).isHoldOn); // the third mark starts a new hold
    EXPECT_TRUE(Note(5).isHoldOff);
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(Note(i).isItemable) << i;
}

// Notes 1, 3 and 4 are forced, and the last note has no gap after it. That leaves note 2, with 240
// ticks to its successor, as the one note that may still turn at random. Counting a forced note
// twice would distort the corner share.
TEST_F(NoteBuildTest, ForcedCornersAreCountedApartFromCornerableNotes) {
    PlainTrack(Coordinate::Straight);
    Build({{0, NoteEvent::ForcedCorner}, {480, NoteEvent::None}, {720, NoteEvent::ForcedCorner},
           {960, NoteEvent::ForcedCorner | NoteEvent::ForcedElevUp}, {1440, NoteEvent::None}});
    EXPECT_EQ(midi->FixedCornerCount(), 3);
    EXPECT_EQ(midi->CornerableOtherCount(), 0); // the 480 gaps after notes 1 and 4 are forced corners
    EXPECT_EQ(midi->CornerableSixteenCount(), 1); // the note at 480
    EXPECT_TRUE(Note(1).isCorner);
    EXPECT_FALSE(Note(1).isItemable);
    EXPECT_TRUE(Note(4).isCorner);
    // Event flags combine, so a note marked with both becomes a corner and starts a hold.
    EXPECT_TRUE(Note(4).isHoldOn);
}

// Stage numbers 5, 15 and 49 lead to sets 0, 1 and 4, and numbers outside the stage range fall
// back to set 0. Stones are rotated for set 0 and not for the others listed.
TEST_F(NoteBuildTest, StoneSetAndRotationFlagPerTrack) {
    struct Case {
        TrackType type;
        int number;
        const char* path;
        bool rotate;
    };
    const Case cases[] = {
        {TrackType::Stage, 5, "StoneSet/StoneSet0", true},    {TrackType::Stage, 15, "StoneSet/StoneSet1", false},
        {TrackType::Stage, 49, "StoneSet/StoneSet4", false},  {TrackType::Stage, orbeat::stageTrackCount, "StoneSet/StoneSet0", true},
        {TrackType::Stage, -1, "StoneSet/StoneSet0", true},   {TrackType::Tutorial, 3, "StoneSet/StoneSet0", true},
        {TrackType::Special, 0, "StoneSet/StoneSet1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::to_string(c.number));
        EXPECT_EQ(MidiManager::StoneSetResourcePath(c.number, c.type), c.path);
        // A fresh scene's manager starts without stone rotation.
        engine::Destroy(midi->GetGameObject());
        // Lets the destroyed manager go before its successor is created; the new one then needs
        // its templates assigned before it can build.
        engine.RunFrame();
        midi = engine::GameObject::Create("MidiManager")->AddComponent<MidiManager>();
        orbeat::PathTemplates::AssignTo(*midi);
        Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.0f,
              1.0f, 0.0f, c.type, c.number);
        Build(Plain({0, 480, 960}));
        EXPECT_EQ(midi->IsNormalStoneRotate(), c.rotate);
        const std::string stoneName = Note(1).stoneTrans->GetGameObject()->Name();
        // Dropping nine characters removes the leading "StoneSet/", and rfind from position 0
        // makes this a test of the name's beginning, so whatever follows the stone kind does not
        // matter.
        EXPECT_EQ(stoneName.rfind(std::string(c.path).substr(9) + "/NormalSingle", 0), 0u) << stoneName;
    }
}

// Puts a set without any stones in place of the usual one. The build has to fail with an error and
// leave the shared note list empty, so that no half-built path stays behind.
TEST_F(NoteBuildTest, AStoneSetWithoutOrdinaryStonesIsRefused) {
    engine::Resources::RegisterTemplate("StoneSet/StoneSet0", [] {
        engine::GameObject* object = engine::GameObject::Create("StoneSet");
        object->AddComponent<orbeat::StoneSet>();
        return object;
    });
    PlainTrack(Coordinate::Straight);
    EXPECT_THROW(Build(Plain({0, 480})), engine::ResourceError);
    EXPECT_TRUE(NoteParams::noteList.empty());
}

// Without corners the intro has a fixed side and must not use up a random value. With corners the
// side is the very first draw: 0 means from the left and anything else from the right.
TEST_F(NoteBuildTest, IntroNoteDrawsItsSideOnlyWhenTheTrackHasCorners) {
    std::vector<engine::RandomDraw> draws;
    engine::Random::SetDrawObserver([&](const engine::RandomDraw& d) { draws.push_back(d); });
    PlainTrack(Coordinate::Straight);
    Build(Plain({0}));
    EXPECT_EQ(Note(0).noteType, NoteType::FrontFromRight);
    EXPECT_EQ(Note(1).noteType, NoteType::FrontFromRight); // the first note takes the intro's type
    // Other draws may still happen in this build, so just an integer draw with a maximum of 2
    // counts as a side draw.
    for (const auto& d : draws) EXPECT_FALSE(d.isInteger && d.max == 2.0) << "no side draw";

    draws.clear();
    Track(Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.5f);
    Build(Plain({0}));
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.front().isInteger);
    EXPECT_EQ(draws.front().max, 2.0);
    EXPECT_EQ(Note(0).noteType, draws.front().result == 0.0 ? NoteType::FrontFromLeft : NoteType::FrontFromRight);
    EXPECT_EQ(Note(0).targetPos, engine::Vector3(0.0f, info->radius, 0.0f));
    // The actor sits one radius up and its stone hangs one radius down, so the two offsets cancel
    // for an unturned intro.
    EXPECT_EQ(Note(0).StonePivotTrans()->LocalPosition(), engine::Vector3(0.0f, -info->radius, 0.0f));
}

// Rebuild makes new actors from the kept notes. The counts come from the ticks and events, not
// from random draws, so they must be the same after a retry.
TEST_F(NoteBuildTest, RetryRebuildsFromTheSameNotes) {
    Track(Coordinate::MixAll, Coordinate::MixAll, Coordinate::Straight, Coordinate::Straight, 12.0f, 0.3f);
    Build(Plain({0, 480, 960, 1440, 1920, 2400, 2880}));
    std::vector<engine::GameObject*> first;
    for (int i = 0; i < Count(); ++i) first.push_back(Note(i).GetGameObject());
    const int fixed = midi->FixedCornerCount();
    const int others = midi->CornerableOtherCount();
    Rebuild(midi->pathSettings);
    EXPECT_EQ(Count(), 8);
    EXPECT_EQ(midi->FixedCornerCount(), fixed);
    EXPECT_EQ(midi->CornerableOtherCount(), others); // counted afresh, not added up
    // The old pointers are just compared and never followed, because their objects are destroyed
    // by now.
    for (engine::GameObject* old : first) {
        for (int i = 0; i < Count(); ++i) EXPECT_NE(Note(i).GetGameObject(), old);
    }
    EXPECT_EQ(engine.FindObjectsOfType<NoteParams>(true).size(), 8u); // the old actors are gone
}
