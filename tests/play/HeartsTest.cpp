/*
 * Checks how the composer's heart count changes, and how the heart meshes and the "+n" text follow
 * it. Three hearts have meshes, and what lies above three appears as text. Tutorial progress has
 * to be stored before Start, because the starting count is read straight after it. The plays run
 * in song time, where 1920 ticks are one second, and a note without a press costs a heart once its
 * window has passed.
 */
#include "PlayFixture.h"

using namespace playtest;

namespace {

// The bonus comes from 78 stored seconds: 78 / 15 gives 5 whole steps, so 3 + 5 = 8 hearts. A
// chart of 5 notes cuts that to 5 hearts, which leaves +2 for the text.
struct TutorialCase {
    const char* name;
    PlayMode mode;
    bool cleared;
    int noteCount;
    int hearts;
    const char* text; // shown "+{0}", or "" when hidden
};

class TutorialHeartsTest : public PlayTest, public ::testing::WithParamInterface<TutorialCase> {};

// 1.3 minutes already spent on the tutorial: one more heart per 15 seconds, only in the normal mode, only
// until the tutorial is cleared, never more than the chart's notes.
TEST_P(TutorialHeartsTest, StartHeartsFollowTheTimeAlreadySpent) {
    const TutorialCase c = GetParam();
    SetPlayMode(c.mode);
    Track(Coordinate::Straight, TrackType::Tutorial, 1);
    orbeat::UserDataManager& progress = *orbeat::UserDataManager::Ins();
    progress.SetStageDefeatInfomation(1, 78.0f, TrackType::Tutorial);
    // The clear is stored on top of the 78 seconds, so this case shows that the clear itself, not
    // a lack of time, removes the bonus.
    if (c.cleared) progress.SetStageClearInfomation(1, 2, 0.0f, 10, TrackType::Tutorial);
    std::vector<int32_t> ticks;
    for (int i = 0; i < c.noteCount; ++i) ticks.push_back(3840 + 1920 * i);
    Start(Plain(ticks));
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_EQ(composer->HeartCount(), c.hearts);
    EXPECT_EQ(AddHeartText().GetGameObject()->ActiveSelf(), std::string(c.text) != "");
    if (std::string(c.text) != "") {
        EXPECT_EQ(AddHeartText().Text(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TutorialHeartsTest,
                         ::testing::Values(TutorialCase{"Bonus", PlayMode::Normal, false, 12, 8, "+5"},
                                           TutorialCase{"ThreeStarMode", PlayMode::Star3, false, 12, 3, ""},
                                           TutorialCase{"Cleared", PlayMode::Normal, true, 12, 3, ""},
                                           TutorialCase{"CappedByTheChart", PlayMode::Normal, false, 5, 5, "+2"}),
                         [](const ::testing::TestParamInfo<TutorialCase>& info) { return std::string(info.param.name); });

// No key is pressed, so each note costs one heart: 8 hearts with +5 become 7 with +4 after the
// first miss, and 3 without text after the fifth. The sixth miss is the first to empty a mesh, the
// one at index 2.
TEST_F(PlayTest, TutorialBonusHeartsGoOneByOneAndTheTextLeavesAtThree) {
    Track(Coordinate::Straight, TrackType::Tutorial, 1);
    orbeat::UserDataManager::Ins()->SetStageDefeatInfomation(1, 78.0f, TrackType::Tutorial);
    std::vector<int32_t> ticks;
    for (int i = 0; i < 12; ++i) ticks.push_back(1920 + 1920 * i);
    Start(Plain(ticks));
    ASSERT_NO_FATAL_FAILURE();
    for (int miss = 1; miss <= 5; ++miss) {
        // The window ends 0.1 s after the note's time, so 0.2 s after it this miss is counted
        // while the next note is still 0.8 s away.
        RunUntil(SecondsOf(1920 * miss) + 0.2);
        EXPECT_EQ(composer->HeartCount(), 8 - miss);
        if (miss < 5) {
            EXPECT_EQ(AddHeartText().Text(), "+" + std::to_string(5 - miss));
        }
    }
    EXPECT_FALSE(AddHeartText().GetGameObject()->ActiveSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HeartMeshOf(i), composer->filledHeart);
    RunUntil(SecondsOf(1920 * 6) + 0.2);
    EXPECT_EQ(HeartMeshOf(2), composer->emptyHeart);
}

// A heart item on a note, with a trigger animator and a body so that a knock-off can be seen.
engine::GameObject* PutItemOn(NoteParams& note) {
    engine::GameObject* item = engine::GameObject::Create("Item", note.StonePivotTrans()->GetGameObject());
    item->AddComponent<engine::Animator>();
    item->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    note.isItemable = true;
    note.monster = item;
    // The tests keep this pointer because a taken item is cleared from the note while its animator
    // and body are still to be examined.
    return item;
}

// Notes 2 and 3 are pressed, 1 and 4 are not, so the count runs 3, 2, 3, 4, 3.
TEST_F(PlayTest, ItemHeartsRefillAHeartAddAboveThreeAndAreLostWithAMissedNote) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    // Items already on the notes are removed first, since one of them could change the heart count
    // as well.
    for (int i = 1; i < Count(); ++i) {
        Note(i).isItemable = false;
        if (engine::GameObject* other = Note(i).monster.Get()) engine::Destroy(other);
        Note(i).monster.Reset();
    }
    engine::GameObject* refill = PutItemOn(Note(2));
    engine::GameObject* extra = PutItemOn(Note(3));
    engine::GameObject* missed = PutItemOn(Note(4));
    PressAt(SecondsOf(3840));
    PressAt(SecondsOf(5760));

    RunUntil(SecondsOf(1920) + 0.2); // note 1 passes: heart 2 empties
    ASSERT_EQ(composer->HeartCount(), 2);
    ASSERT_EQ(HeartMeshOf(2), composer->emptyHeart);
    RunUntil(SecondsOf(3840) + 0.05);
    EXPECT_EQ(composer->HeartCount(), 3);
    EXPECT_EQ(HeartMeshOf(2), composer->filledHeart);
    EXPECT_EQ(refill->GetComponent<engine::Animator>()->TriggerCount(orbeat::StaticVariables::getTrigger), 1);
    EXPECT_FALSE(Note(2).monster);
    EXPECT_TRUE(refill->GetComponent<engine::Rigidbody>()->IsKinematic()); // taken, not knocked off
    EXPECT_FALSE(AddHeartText().GetGameObject()->ActiveSelf());

    RunUntil(SecondsOf(5760) + 0.05);
    EXPECT_EQ(composer->HeartCount(), 4);
    EXPECT_TRUE(AddHeartText().GetGameObject()->ActiveSelf());
    EXPECT_EQ(AddHeartText().Text(), "+1");
    EXPECT_EQ(extra->GetComponent<engine::Animator>()->TriggerCount(orbeat::StaticVariables::getTrigger), 1);

    RunUntil(SecondsOf(7680) + 0.2); // the item note passes by: no heart, the item is knocked off
    EXPECT_EQ(composer->HeartCount(), 3);
    EXPECT_FALSE(AddHeartText().GetGameObject()->ActiveSelf());
    auto& missedAnimator = *missed->GetComponent<engine::Animator>();
    EXPECT_EQ(missedAnimator.TriggerCount(orbeat::StaticVariables::getTrigger), 0);
    EXPECT_EQ(missedAnimator.TriggerCount(orbeat::StaticVariables::dieTrigger), 1);
    EXPECT_FALSE(missed->GetComponent<engine::Rigidbody>()->IsKinematic());
}

} // namespace
