/*
 * Tests what the play screen's info box shows for a given track, speed, mode, monster setting and
 * note count. The label and sign tests put their inputs into shared singletons, StageInfo for the
 * track and SettingManager for the player's choices, then call SetInfoBox and read texts, keys and
 * sprites back from the box. The bar tests go on with NoteCountUp and with a reset through
 * UIManager, which takes count and bar back.
 */
#include "UIFixture.h"

#include "chart/StageInfo.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "ui/PlayInfoBox.h"

#include "engine/ClipPlayer.h"
#include "engine/TextLabel.h"

using namespace orbeat;

namespace {

class PlayInfoBoxTest : public UITest {
protected:
    PlayInfoBox* box = nullptr;
    StageInfo* stageInfo = StageInfo::Ins();

    PlayInfoBoxTest() {
        UIManager::Ins()->SetUICanvas(SceneType::Play);
        box = PlayInfoBox::Ins();
    }
    // The visible string sits in the TextLabel beside the changer, so this reads what a player
    // sees, not which key was chosen.
    static std::string Text(const engine::Ref<TextChanger>& changer) {
        return changer->GetComponent<engine::TextLabel>()->Text();
    }
    // Steps the stored setting row until it holds value.
    template <class T>
    static void SetSetting(OptionItem item, T value, T (*read)(const SettingData&)) {
        // The value is checked before each step, so a setting that already matches is left alone;
        // the limit of eight ends the search for a value that never comes up.
        for (int i = 0; i < 8 && read(SettingManager::Ins()->UserSetting()) != value; ++i)
            SettingManager::Ins()->SetOptionIndex(item, true);
        // A fatal assertion returns from this helper alone: after a mismatch the calling test is
        // marked as failed but runs on with the wrong setting.
        ASSERT_EQ(read(SettingManager::Ins()->UserSetting()), value);
    }
    void SetCornerRatio(float ratio) {
        StageInfo::Tuning tuning;
        tuning.cornerRatioToTotal = ratio;
        stageInfo->SetTuning(tuning);
    }
};

PlayMode ReadPlayMode(const SettingData& s) { return s.playMode; }
MonsterFreq ReadMonsterFreq(const SettingData& s) { return s.monsterFreq; }

} // namespace

TEST_F(PlayInfoBoxTest, TheBoxNamesTheTrackInBothLanguages) {
    struct Case {
        TrackType type;
        int number;
        int songSpeed;
        const char* shownNumber;
        const char* english;
        const char* korean;
        const char* speedEnglish;
        const char* speedKorean;
    };
    // Track numbers count from zero and are shown from one, so 49 gives "50". The speed is held in
    // tenths: 7 becomes x0.7 and 15 becomes x1.5.
    for (const Case& c : {Case{TrackType::Stage, 0, 10, "1", "Stage", "스테이지", "Speed x1.0", "속도 x1.0"},
                          Case{TrackType::Tutorial, 4, 7, "5", "Tutorial", "튜토리얼", "Speed x0.7", "속도 x0.7"},
                          Case{TrackType::Special, 0, 15, "1", "Special", "스페셜", "Speed x1.5", "속도 x1.5"},
                          Case{TrackType::Stage, 49, 20, "50", "Stage", "스테이지", "Speed x2.0", "속도 x2.0"}}) {
        SCOPED_TRACE(c.shownNumber);
        // The previous case ended in Korean, so the language has to go back before the English
        // texts are compared.
        LocalizationManager::Ins()->LocalizationChange(Language::English);
        stageInfo->trackNumber = c.number;
        stageInfo->SetTrackType(c.type);
        stageInfo->songSpeed = c.songSpeed;
        box->SetInfoBox(100);
        EXPECT_EQ(box->stageNumberText->Text(), c.shownNumber);
        EXPECT_EQ(box->songNameText->Text(), stageInfo->GetSongInfo(c.number, c.type).songName);
        EXPECT_FALSE(box->songNameText->Text().empty());
        EXPECT_EQ(Text(box->stageOrTutorialText), c.english);
        EXPECT_EQ(Text(box->speedText), c.speedEnglish);
        EXPECT_EQ(box->totalNoteText->Text(), "100");
        LocalizationManager::Ins()->LocalizationChange(Language::Korean); // the labels follow the language
        EXPECT_EQ(Text(box->stageOrTutorialText), c.korean);
        EXPECT_EQ(Text(box->speedText), c.speedKorean);
    }
}

TEST_F(PlayInfoBoxTest, TheModeSignDependsOnTheModeTheSpeedAndTheTrack) {
    struct Case {
        PlayMode mode;
        int songSpeed;
        TrackType type;
        std::shared_ptr<engine::Texture2D> PlayInfoBox::*sign;
        const char* key;
    };
    // A star mode decides the sign by itself: Star4 at speed 15 on a tutorial still gives
    // SE_Mode2. In Normal mode a speed above 10 comes next, so 11 on a tutorial gives SE_Mode0_0
    // with the three-star sprite. At speed 10 the tutorial has its own key, and the Stage and
    // Special cases at 10 and 5 share SE_Mode0.
    for (const Case& c : {Case{PlayMode::Star3, 10, TrackType::Stage, &PlayInfoBox::threeStarModeSp, "SE_Mode1"},
                          Case{PlayMode::Star4, 15, TrackType::Tutorial, &PlayInfoBox::fourStarModeSp, "SE_Mode2"},
                          Case{PlayMode::Star5, 10, TrackType::Stage, &PlayInfoBox::perfectModeSp, "SE_Mode3"},
                          Case{PlayMode::Normal, 15, TrackType::Stage, &PlayInfoBox::threeStarModeSp, "SE_Mode0_0"},
                          Case{PlayMode::Normal, 11, TrackType::Tutorial, &PlayInfoBox::threeStarModeSp, "SE_Mode0_0"},
                          Case{PlayMode::Normal, 10, TrackType::Tutorial, &PlayInfoBox::normalModeSp, "SE_Mode0_1"},
                          Case{PlayMode::Normal, 10, TrackType::Stage, &PlayInfoBox::normalModeSp, "SE_Mode0"},
                          Case{PlayMode::Normal, 5, TrackType::Special, &PlayInfoBox::normalModeSp, "SE_Mode0"}}) {
        SCOPED_TRACE(c.key);
        stageInfo->songSpeed = c.songSpeed;
        stageInfo->SetTrackType(c.type);
        stageInfo->trackNumber = 0;
        SetSetting(OptionItem::PlayMode, c.mode, ReadPlayMode);
        box->SetInfoBox(10);
        EXPECT_EQ(box->modeImage->Sprite(), box->*c.sign);
        EXPECT_EQ(box->modeText->Key(), c.key);
        EXPECT_EQ(Text(box->modeText), LocalizationManager::Ins()->GetString(c.key).value());
    }
    // If these textures were the same, the sprite comparisons above could not tell the signs
    // apart.
    EXPECT_NE(box->normalModeSp, box->threeStarModeSp);
    EXPECT_NE(box->threeStarModeSp, box->fourStarModeSp);
}

TEST_F(PlayInfoBoxTest, TheMonsterLineFollowsTheSettingUnlessTheTrackHasNoCorners) {
    struct Case {
        MonsterFreq freq;
        float cornerRatio;
        const char* key;
    };
    // A corner ratio of 0.002 still shows the chosen frequency, while 0.0009 and 0 give
    // SE_Monster0_0 even with High or VeryHigh set, so the limit lies between 0.0009 and 0.002.
    for (const Case& c : {Case{MonsterFreq::Normal, 0.12f, "SE_Monster0"}, Case{MonsterFreq::High, 0.12f, "SE_Monster1"},
                          Case{MonsterFreq::VeryHigh, 0.12f, "SE_Monster2"}, Case{MonsterFreq::VeryLow, 0.12f, "SE_Monster3"},
                          Case{MonsterFreq::Low, 0.002f, "SE_Monster4"}, Case{MonsterFreq::VeryHigh, 0.0f, "SE_Monster0_0"},
                          Case{MonsterFreq::High, 0.0009f, "SE_Monster0_0"}}) {
        SCOPED_TRACE(c.key);
        SetCornerRatio(c.cornerRatio);
        SetSetting(OptionItem::MonsterFreq, c.freq, ReadMonsterFreq);
        box->SetInfoBox(10);
        EXPECT_EQ(box->monsterFreqText->Key(), c.key);
    }
    // The last case's ratio of 0.0009 is still set here, and the line is rewritten without another
    // SetInfoBox.
    box->ChangeMonsterFreqSign(MonsterFreq::Normal); // the settings screen's refresh during a play
    EXPECT_EQ(Text(box->monsterFreqText), "Monsters: Fixed");
}

TEST_F(PlayInfoBoxTest, TheBarEndsEightUnitsShortOfItsFrameAndARetryPutsItBack) {
    const float frame = box->noteProgressBarOuterRect->SizeDelta().x;
    const engine::Vector2 placed = box->InitProgressBarLength();
    box->SetInfoBox(7);
    const float step = box->UnitProgressBarLength().x;
    // The free width is shared equally among the notes. With a frame of 308 and a bar placed at
    // 20, seven notes give (308 - 20 - 8) / 7 = 40 each, and the last ends at 20 + 7 × 40 = 300.
    EXPECT_FLOAT_EQ(step, (frame - placed.x - 8.0f) / 7.0f);
    EXPECT_EQ(box->UnitProgressBarLength().y, 0.0f);
    auto* clip = box->noteCountUpAnim.Get();
    for (int n = 1; n <= 7; ++n) {
        box->NoteCountUp(n);
        EXPECT_TRUE(clip->IsPlaying());
        Frames(1);
    }
    EXPECT_EQ(box->currentNoteText->Text(), "7");
    EXPECT_NEAR(box->noteProgressBarRect->SizeDelta().x, frame - 8.0f, 1e-3f);
    EXPECT_EQ(box->noteProgressBarRect->SizeDelta().y, placed.y);

    UIManager::Ins()->ResetToPlayReadyState(true); // a retry: count and bar back, the step kept
    EXPECT_EQ(box->currentNoteText->Text(), "0");
    EXPECT_EQ(box->noteProgressBarRect->SizeDelta(), placed);
    EXPECT_FLOAT_EQ(box->UnitProgressBarLength().x, step);
    box->NoteCountUp(1);
    EXPECT_FLOAT_EQ(box->noteProgressBarRect->SizeDelta().x, placed.x + step);
}

TEST_F(PlayInfoBoxTest, AChartWithoutNotesLeavesTheBarStill) {
    // A total of zero gives no per-note step to divide out, so the width must stay as placed even
    // when a note is counted.
    box->SetInfoBox(0);
    EXPECT_EQ(box->totalNoteText->Text(), "0");
    box->NoteCountUp(1);
    EXPECT_EQ(box->noteProgressBarRect->SizeDelta(), box->InitProgressBarLength());
}
