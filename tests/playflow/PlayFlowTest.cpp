/*
 * Runs whole plays frame by frame through the shared harness and checks the judged result, the
 * stored stars and minutes, and where the flow goes next. A test selects a track with its notes,
 * scripts its presses, starts the play and runs frames until a result is reported. Select comes
 * before the presses because they are scripted against the notes it lays out. Settings, stage info
 * and the result panels are reached through shared instances, so a test steps an option or flag to
 * the value it needs. The last tests start plays on a prepared store to see which scene follows a
 * clear.
 */
#include "PlayFlowFixture.h"

#include "chart/NoteParams.h"
#include "core/InputManager.h"
#include "music/MusicManager.h"
#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/PauseUI.h"
#include "ui/SuccessUI.h"
#include "ui/UIManager.h"

#include "engine/TextLabel.h"
#include "engine/Time.h"

using namespace playflow;
using orbeat::PlayMode;

TEST_F(PlayFlowTest, PerfectRunGivesFiveStarsAndSavesThem) {
    Select(TrackType::Stage, 0, Quarters());
    PressAll();
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    EXPECT_TRUE(result->isSuccess);
    // Quarters() without a count gives 16 notes, the total that the star and miss figures in the
    // tests below rest on.
    EXPECT_EQ(result->perfectCount, 16);
    EXPECT_EQ(result->stars, 5);
    EXPECT_EQ(Store().GetStageStars(0), 5);
    EXPECT_GT(Store().GetStagePlayMinutes(0), 0.0f);
    // The press after the panel leaves for the world map.
    backend.Script().KeyAtFrame(engine::Time::FrameCount() + 2, engine::KeyCode::Space);
    Frames(5);
    EXPECT_TRUE(leftToWorldMap);
}

// No press is scripted, so all 16 perfects come from auto-play. The panel still shows five stars
// while the store stays at zero.
TEST_F(PlayFlowTest, AutoPlayTakesEveryNoteAndSavesNothing) {
    Select(TrackType::Stage, 0, Quarters());
    orbeat::StageInfo::Ins()->SetIsAutoPlay(true);
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(result->stars, 5);
    EXPECT_EQ(result->perfectCount, 16);
    EXPECT_EQ(Store().GetStageStars(0), 0);
    // The flag sits on the shared StageInfo instance, not on this play, so it is put back once the
    // play is over.
    orbeat::StageInfo::Ins()->SetIsAutoPlay(false);
}

TEST_F(PlayFlowTest, StarsFollowTheMissesAndLowMonstersTakeOneOnAStageWithCorners) {
    struct Case {
        int missed;
        int stars;
    };
    for (const Case c : {Case{2, 3}, Case{0, 5}}) {
        SCOPED_TRACE(c.missed);
        EXPECT_EQ(orbeat::PlayUIManager::StarsOf(16 - c.missed, c.missed, 0, 16), c.stars);
    }
    // A single note short of perfect costs the fifth star even with nothing missed: 15 of 16 gives
    // four.
    EXPECT_EQ(orbeat::PlayUIManager::StarsOf(15, 0, 0, 16), 4);
    EXPECT_EQ(orbeat::PlayUIManager::StarsOf(0, 11, 0, 16), 1);
    // Ten notes split five and five over the second and third arguments still leave two stars,
    // while eleven in the second alone leave one.
    EXPECT_EQ(orbeat::PlayUIManager::StarsOf(0, 5, 5, 16), 2);
    int stars = 5;
    // ApplyPenalty changes the count it is given and returns whether it took a star: 5 becomes 4
    // here.
    EXPECT_TRUE(orbeat::PlayUIManager::ApplyPenalty(stars, orbeat::MonsterFreq::Low, 0.12f));
    EXPECT_EQ(stars, 4);
    // One star is the floor: a clear is not brought down to none, even with the rarest monsters.
    stars = 1;
    EXPECT_FALSE(orbeat::PlayUIManager::ApplyPenalty(stars, orbeat::MonsterFreq::VeryLow, 0.12f));
    // A zero third argument rules the penalty out even for Low monsters, and High monsters bring
    // none even with 0.12.
    stars = 5;
    EXPECT_FALSE(orbeat::PlayUIManager::ApplyPenalty(stars, orbeat::MonsterFreq::Low, 0.0f));
    EXPECT_FALSE(orbeat::PlayUIManager::ApplyPenalty(stars, orbeat::MonsterFreq::High, 0.12f));
}

TEST_F(PlayFlowTest, TwoMissesGiveThreeStars) {
    Select(TrackType::Stage, 0, Quarters());
    // Two misses stay below the four that end a play, so the run still reaches success, with 14 of
    // 16 notes hit.
    for (size_t i = 0; i < noteTicks.size(); ++i)
        if (i != 5 && i != 9) PressNote(i);
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(result->tooLateCount, 2);
    EXPECT_EQ(result->stars, 3);
    EXPECT_EQ(Store().GetStageStars(0), 3);
}

TEST_F(PlayFlowTest, LowMonstersTakeAStarOnAStageWithCorners) {
    orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
    // The option is stepped on until it reads Low, so the test depends neither on the default nor
    // on the order of the choices.
    while (settings.UserSetting().monsterFreq != orbeat::MonsterFreq::Low)
        settings.SetOptionIndex(orbeat::OptionItem::MonsterFreq, true);
    Select(TrackType::Stage, 12, Quarters());
    PressAll();
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(result->perfectCount, 16);
    // All 16 notes are perfect, which alone would give five stars; the missing one is the penalty,
    // as isPenalty confirms.
    EXPECT_EQ(result->stars, 4);
    EXPECT_TRUE(result->isPenalty);
}

TEST_F(PlayFlowTest, DefeatSavesThePlayTimeShowsTheHeartRateAndAPressRetriesWithANewPath) {
    Select(TrackType::Stage, 12, Quarters());
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    EXPECT_FALSE(result->isSuccess);
    EXPECT_EQ(result->tooLateCount, 4); // the fourth uncovered miss
    EXPECT_GT(Store().GetStagePlayMinutes(12), 0.0f);
    EXPECT_EQ(Store().GetStageStars(12), 0);
    EXPECT_TRUE(orbeat::DefeatUI::Ins()->heartRateLine->ActiveSelf()); // normal mode, a stage
    // Held as a Ref, which turns false once its actor is destroyed, so it can still be asked after
    // the retry. A raw pointer would dangle there.
    const engine::Ref<orbeat::NoteParams> oldNote = orbeat::NoteParams::noteList.at(1);
    backend.Script().KeyAtFrame(engine::Time::FrameCount() + 2, engine::KeyCode::Space);
    Frames(5);
    EXPECT_TRUE(Flow().IsRetry());
    EXPECT_FALSE(Flow().IsFinished());
    EXPECT_FALSE(leftToWorldMap);
    EXPECT_EQ(orbeat::Composer::Ins()->TooLateCount(), 0);
    // The path is generated anew: the old note actors are gone, new ones stand in the list.
    EXPECT_FALSE(oldNote);
    // Index 0 is not one of the notes, so 16 notes make 17 entries and the first note stands at 1.
    ASSERT_EQ(orbeat::NoteParams::noteList.size(), 17u);
    EXPECT_TRUE(orbeat::NoteParams::noteList.at(1));
}

TEST_F(PlayFlowTest, JudgingBeginsOnTheLastCountOfTheBar) {
    struct Case {
        int numerator;
        double beatsBeforeJudging; // three counts (2, 1, 0) in three beats, four (3, 2, 1, 0) in four
    };
    for (const Case c : {Case{3, 2.0}, Case{4, 3.0}}) {
        SCOPED_TRACE(c.numerator);
        Select(TrackType::Stage, 0, Quarters(), 14.0f, c.numerator);
        StartPlay();
        while (!Flow().IsStartCountEnd() && engine::Time::FrameCount() < 4000) engine.RunFrame();
        // The loop also ends at its frame limit, so this tells a count that never finished from
        // one that did.
        ASSERT_TRUE(Flow().IsStartCountEnd());
        // The impulse of the last count comes as that beat is heard, the latency setting after the audio.
        const double latency = orbeat::SettingManager::Ins()->UserSetting().latency;
        // A beat lasts half a second. Three beats give 2 * 0.5 = 1.0 s and four give 3 * 0.5 = 1.5
        // s, each plus the latency. The tolerance of 0.04 s leaves room for a little over two
        // frames at 60 a second.
        EXPECT_NEAR(orbeat::MusicManager::Ins()->SongModifiedTime(), c.beatsBeforeJudging * 0.5 + latency, 0.04);
    }
}

TEST_F(PlayFlowTest, FirstTutorialAttemptWaitsFiveRealSecondsAndPauseInTheLeadInDelaysTheStart) {
    Select(TrackType::Tutorial, 1, Quarters());
    StartPlay();
    Frames(60 * 4); // four seconds: the lead-in of five has not passed
    EXPECT_FALSE(orbeat::MusicManager::Ins()->IsPlaying());
    orbeat::UIManager::Ins()->PauseButtonClick();
    ASSERT_TRUE(orbeat::PauseUI::Ins()->IsShown());
    // Seven seconds of frames have now run, more than the lead-in, so music playing here would
    // mean the pause had been counted.
    Frames(60 * 3);
    EXPECT_FALSE(orbeat::MusicManager::Ins()->IsPlaying());
    orbeat::PauseUI::Ins()->BackButtonClick();
    // Four seconds before the pause and one after it complete the five; the extra five frames are
    // margin.
    Frames(60 * 1 + 5);
    EXPECT_TRUE(orbeat::MusicManager::Ins()->IsPlaying());
}

TEST_F(PlayFlowTest, PauseStopsTimeAndMusicAndRetryRecordsTheStartedPlayAsADefeat) {
    Select(TrackType::Stage, 0, Quarters());
    PressAll();
    StartPlay();
    while (!Flow().IsStartCountEnd() && engine::Time::FrameCount() < 2000) engine.RunFrame();
    // Two more seconds after the count, so that the play has clearly started when the retry
    // abandons it.
    Frames(120);
    orbeat::UIManager::Ins()->PauseButtonClick();
    const float pausedAt = orbeat::MusicManager::Ins()->SongModifiedTime();
    Frames(60);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // Frames keep running during the pause, so an unchanged song time shows that the music itself
    // stands still.
    EXPECT_FLOAT_EQ(orbeat::MusicManager::Ins()->SongModifiedTime(), pausedAt);
    EXPECT_EQ(orbeat::InputManager::InputLength(), 0);
    orbeat::PauseUI::Ins()->RetryButtonClick();
    Frames(2);
    EXPECT_GT(Store().GetStagePlayMinutes(0), 0.0f);
    EXPECT_EQ(Store().GetStageStars(0), 0);
    EXPECT_TRUE(Flow().IsRetry());
}

TEST_F(PlayFlowTest, DefeatOfATutorialOrInStar3ModeShowsNoHeartRate) {
    orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
    // Four notes without a press are just enough for the defeat, which comes on the fourth miss.
    Select(TrackType::Tutorial, 2, Quarters(4));
    StartPlay();
    ASSERT_TRUE(RunUntilResult(5000));
    EXPECT_FALSE(result->isSuccess);
    EXPECT_FALSE(orbeat::DefeatUI::Ins()->heartRateLine->ActiveSelf());
    while (settings.UserSetting().playMode != PlayMode::Star3) settings.SetOptionIndex(orbeat::OptionItem::PlayMode, true);
    // The first play's result is cleared so that it cannot be taken for the second's.
    result.reset();
    // Stage 12 does show the line after a defeat in normal mode, so its absence here comes from
    // the play mode alone.
    Select(TrackType::Stage, 12, Quarters(4));
    StartPlay();
    ASSERT_TRUE(RunUntilResult(5000));
    EXPECT_FALSE(orbeat::DefeatUI::Ins()->heartRateLine->ActiveSelf());
}

TEST_F(PlayFlowTest, TheTutorialHintGivesWayToTheDefeatPanelAndComesBackForTheRetry) {
    Select(TrackType::Tutorial, 2, Quarters(4));
    StartPlay();
    Frames(2);
    // The same hint and label are looked at again after the retry, which therefore has to keep
    // these objects rather than build new ones.
    orbeat::TextChanger* hint = orbeat::UIManager::Ins()->additionalText.Get();
    ASSERT_NE(hint, nullptr);
    auto* label = hint->GetComponent<engine::TextLabel>();
    EXPECT_EQ(hint->Key(), "PL_Tuto2");
    EXPECT_TRUE(hint->GetGameObject()->ActiveInHierarchy() && label->Enabled());
    ASSERT_TRUE(RunUntilResult(5000));
    EXPECT_FALSE(label->Enabled()); // the defeat panel is up: its boxes alone
    backend.Script().KeyAtFrame(engine::Time::FrameCount() + 2, engine::KeyCode::Space);
    Frames(5);
    ASSERT_TRUE(Flow().IsRetry());
    EXPECT_TRUE(hint->GetGameObject()->ActiveInHierarchy() && label->Enabled());
    EXPECT_EQ(hint->Key(), "PL_Tuto2");
}

TEST_F(PlayFlowTest, HomeAfterADefeatSavesNothingMore) {
    Select(TrackType::Stage, 0, Quarters());
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    // The defeat has already stored its minutes. Asking for the next scene must not add the same
    // play a second time.
    const float minutes = Store().GetStagePlayMinutes(0);
    EXPECT_EQ(Flow().GetNextSceneWhenHomeButtonClick(), orbeat::SceneType::WorldMap);
    EXPECT_FLOAT_EQ(Store().GetStagePlayMinutes(0), minutes);
}

TEST_F(PlayFlowTest, RetryClearsTheResultPanelsListeners) {
    Select(TrackType::Stage, 0, Quarters());
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    backend.Script().KeyAtFrame(engine::Time::FrameCount() + 2, engine::KeyCode::Space);
    // The retry sets the play up again; a listener left from the first attempt would make the flow
    // handle the next finished panel twice.
    Frames(5);
    // One listener of the play flow per panel after the retry, not two.
    EXPECT_EQ(orbeat::SuccessUI::Ins()->OnFinishedEvent.Count(), 1u);
    EXPECT_EQ(orbeat::DefeatUI::Ins()->OnFinishedEvent.Count(), 1u);
}

TEST_F(PlayFlowTest, MissingChartShowsAMessageAndLeaves) {
    orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
    info.SetTrackType(TrackType::Stage);
    // The track is set by hand because Select would bring notes with it. The number 77 has no
    // chart, while the shape is taken from 7.
    info.trackNumber = 77;
    orbeat::TrackShapes::Apply(info, TrackType::Stage, 7);
    StartPlay();
    Frames(2);
    EXPECT_NE(Flow().SetupError().find("Tracks/Stage77_mid"), std::string::npos);
    EXPECT_TRUE(Flow().setupErrorText->GetGameObject()->ActiveInHierarchy());
    // The message is up after two frames, and the flow must have left by itself, without a press,
    // some three seconds later.
    Frames(60 * 3 + 5);
    EXPECT_TRUE(leftToWorldMap);
}

// A clear of stage 0 with five stars, the other 54 stage and tutorial slots as the case sets them; the play
// is started straight (as --play does), without the world map that counts the stars when it is entered.
struct NextSceneCase {
    const char* name;
    int clearedOthers; // of the 54 other slots, tutorials first
    int starsOfOthers;
    orbeat::GameProgress progress;
    const char* nextScene;
};

class NextSceneAfterClearTest : public PlayFlowTest, public ::testing::WithParamInterface<NextSceneCase> {};

TEST_P(NextSceneAfterClearTest, TheClearThatCompletesTheGreenOrTheYellowStarsLeadsToTheEnding) {
    const NextSceneCase& c = GetParam();
    // Indexes 0 to 4 fill the five tutorials and 5 to 53 fill stages 1 to 49, as 5 - 4 = 1 and 53
    // - 4 = 49. Stage 0 is left for the play itself, and 53 cleared slots leave stage 49 empty.
    for (int i = 0; i < c.clearedOthers; ++i) {
        if (i < 5) Store().SetStageClearInfomation(i, c.starsOfOthers, 30.0f, 10, TrackType::Tutorial);
        else Store().SetStageClearInfomation(i - 4, c.starsOfOthers, 30.0f, 10, TrackType::Stage);
    }
    // Set before the play, because the endings already seen decide whether completing the stars
    // leads to another one.
    Store().SetGameProgressIfNecessary(c.progress);
    Select(TrackType::Stage, 0, Quarters());
    PressAll();
    StartPlay();
    ASSERT_TRUE(RunUntilResult());
    ASSERT_EQ(result->stars, 5);
    const orbeat::TextChanger* hint = orbeat::SuccessUI::Ins()->goHomeTextObj->GetComponentInChildren<orbeat::TextChanger>(true);
    EXPECT_EQ(hint->Key(), std::string(c.nextScene) == "EndingScene" ? "PL_GoEnding" : "PL_GoHome")
        << "the hint says where the press leads";
    backend.Script().KeyAtFrame(engine::Time::FrameCount() + 2, engine::KeyCode::Space);
    Frames(5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.nextScene);
}

// The green ending needs at least one star in every slot, the yellow one five. Four stars in the
// others after the green ending therefore lead to the map, as does a full set once both endings
// are seen. The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Stars, NextSceneAfterClearTest,
    ::testing::Values(
        NextSceneCase{"TheLastGreenStar", 54, 1, orbeat::GameProgress::None, "EndingScene"},
        NextSceneCase{"OneSlotStillEmpty", 53, 1, orbeat::GameProgress::None, "WorldMapScene"},
        NextSceneCase{"TheLastYellowStarAfterTheGreenEnding", 54, 5, orbeat::GameProgress::GreenStarEnding, "EndingScene"},
        NextSceneCase{"YellowStarsShortAfterTheGreenEnding", 54, 4, orbeat::GameProgress::GreenStarEnding, "WorldMapScene"},
        NextSceneCase{"BothEndingsSeen", 54, 5, orbeat::GameProgress::GreenStarEnding | orbeat::GameProgress::YellowStarEnding,
                      "WorldMapScene"}),
    [](const ::testing::TestParamInfo<NextSceneCase>& info) { return std::string(info.param.name); });
