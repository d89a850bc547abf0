#include "support/PlayHarness.h"

#include "music/MusicManager.h"
#include "settings/SettingUIManager.h"
#include "persistence/TextChanger.h"
#include "ui/PauseUI.h"
#include "ui/PlayInfoBox.h"

#include "engine/AudioSource.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::KeyCode;
using orbeat::SettingManager;
using orbeat::TrackType;
using orbeat::SettingUIManager;

// The settings screen opened from the pause menu of a play, by keys.
class SettingScreenInPlayTest : public support::PlayHarness {
protected:
    void Key(KeyCode key) {
        backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, key);
        Frames(1);
    }
    void Keys(const std::vector<KeyCode>& keys) {
        for (const KeyCode key : keys) Key(key);
    }
    // A stage play some seconds into its song (stage 12 has corners with monsters, stage 0 none).
    void StartedPlay(int stage = 0) {
        Select(TrackType::Stage, stage, Quarters(24), 20.0f);
        PressAll();
        StartPlay();
        while (!Flow().IsStartCountEnd() && engine::Time::FrameCount() < 2000) engine.RunFrame();
        Frames(60);
    }
    // Escape opens the pause menu; right twice selects its Setting choice, which Return takes.
    void OpenSettingsFromThePauseMenu() {
        Keys({KeyCode::Escape, KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::Return});
        ASSERT_TRUE(SettingUIManager::Ins()->IsShown());
        ASSERT_FALSE(orbeat::PauseUI::Ins()->IsShown());
        Frames(1);
    }
    static orbeat::MusicManager& Music() { return *orbeat::MusicManager::Ins(); }
    static float SongVolume() { return Music().GetComponent<engine::AudioSource>()->Volume(); }
    // Down count times from the hidden selector's first showing on the tab row.
    void ToRow(int row, bool isDisplayTab = false) {
        Key(KeyCode::DownArrow);
        if (isDisplayTab) Key(KeyCode::RightArrow);
        for (int i = 0; i < row; ++i) Key(KeyCode::DownArrow);
    }
};

TEST_F(SettingScreenInPlayTest, AVolumeChangeAloneResumesTheSongWithoutARestart) {
    StartedPlay();
    OpenSettingsFromThePauseMenu();
    const float pausedAt = Music().SongModifiedTime();
    ToRow(8, true); // the music volume
    Keys({KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::LeftArrow});
    EXPECT_EQ(SettingManager::Ins()->VolumeMusic(), 7);
    EXPECT_FLOAT_EQ(SongVolume(), 0.7f) << "the song follows the row as it steps";
    Key(KeyCode::Escape);
    EXPECT_FALSE(SettingUIManager::Ins()->IsShown());
    EXPECT_FALSE(orbeat::PauseUI::Ins()->IsShown()) << "the Escape that leaves opens no pause menu";
    Frames(30);
    EXPECT_FALSE(Flow().IsRetry());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_GT(Music().SongModifiedTime(), pausedAt);
}

TEST_F(SettingScreenInPlayTest, ALatencyChangeRestartsThePlayWithTheNewLatency) {
    StartedPlay();
    OpenSettingsFromThePauseMenu();
    ToRow(5); // the latency
    Keys({KeyCode::RightArrow, KeyCode::RightArrow});
    Key(KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(Flow().IsRetry());
    EXPECT_GT(Store().GetStagePlayMinutes(0), 0.0f) << "the started play counts as a defeat";
    EXPECT_NEAR(orbeat::MidiManager::Ins()->AdjustedLatency(), 0.17f, 1e-5f);
    // The new latency reaches the clock: the last count is heard on its beat, the new latency after it.
    while (!Flow().IsStartCountEnd() && engine::Time::FrameCount() < 4000) engine.RunFrame();
    ASSERT_TRUE(Flow().IsStartCountEnd());
    EXPECT_NEAR(Music().SongModifiedTime(), 3.0 * 0.5 + 0.17, 0.04);
}

TEST_F(SettingScreenInPlayTest, AMonsterChangeRestartsThePlayWithTheNewFrequency) {
    StartedPlay(12);
    OpenSettingsFromThePauseMenu();
    ToRow(3); // the monsters
    Key(KeyCode::RightArrow);
    Key(KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(Flow().IsRetry());
    EXPECT_EQ(orbeat::MidiManager::Ins()->pathSettings.monsterFreq, orbeat::MonsterFreq::High);
    EXPECT_EQ(orbeat::PlayInfoBox::Ins()->monsterFreqText->Key(), "SE_Monster1");
}

// A whole visit: the language and the camera changed by keys, and the play shows both once the screen
// is left; neither restarts the play.
TEST_F(SettingScreenInPlayTest, TheLanguageAndTheCameraChangeThePlayAtOnce) {
    StartedPlay();
    const std::string modeText = orbeat::PlayInfoBox::Ins()->modeText->GetComponent<engine::TextLabel>()->Text();
    OpenSettingsFromThePauseMenu();
    ToRow(4); // the camera
    Key(KeyCode::RightArrow);
    for (int i = 0; i < 6; ++i) Key(KeyCode::DownArrow); // the language
    Key(KeyCode::RightArrow);
    Key(KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(Flow().IsRetry());
    EXPECT_EQ(SettingManager::Ins()->Language(), orbeat::Language::Korean);
    const std::string now = orbeat::PlayInfoBox::Ins()->modeText->GetComponent<engine::TextLabel>()->Text();
    EXPECT_NE(now, modeText);
    EXPECT_EQ(now.rfind("일반 모드", 0), 0u) << now;
    const engine::Vector3 camera = orbeat::Composer::Ins()->cameraTrans->LocalPosition();
    EXPECT_FLOAT_EQ(camera.y, 6.3f - orbeat::StageInfo::Ins()->radius);
    EXPECT_FLOAT_EQ(camera.z, -3.6f);
}

// The hidden codes belong to the world map: in a play they do nothing and play no sound.
TEST_F(SettingScreenInPlayTest, HiddenCodesDoNothingInAPlay) {
    StartedPlay();
    OpenSettingsFromThePauseMenu();
    SettingUIManager* screen = SettingUIManager::Ins();
    for (const auto& code : SettingUIManager::secretCodes)
        for (const int number : code) screen->OnHiddenButtonClick(number);
    EXPECT_FALSE(Store().IsFOS());
    EXPECT_FALSE(Store().IsFOC());
    EXPECT_FALSE(orbeat::StageInfo::Ins()->IsAutoPlay());
    const auto& played = backend.VirtualAudio().OneShots();
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& shot) { return shot.clipName == "SFX/Secret"; }), 0);
}

// A retry plays with what the stores hold then, not with what they held when the scene started.
TEST_F(SettingScreenInPlayTest, ARetryReadsTheProgressAndTheSettingsAsTheyAreThen) {
    StartedPlay();
    const float minutesAtStart = orbeat::MidiManager::Ins()->pathSettings.playMinutes;
    Store().SetStageDefeatInfomation(0, 600.0f, TrackType::Stage);
    SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::ExtraHeartRate, true);
    Flow().ResetToReadyState();
    const orbeat::PathSettings& path = orbeat::MidiManager::Ins()->pathSettings;
    EXPECT_GE(path.playMinutes, minutesAtStart + 10.0f);
    EXPECT_EQ(path.extraHeartRate, orbeat::ExtraHeartRate::TryTime);
}

// The music volume setting holds through the fade after a defeat and for the retried song.
TEST_F(SettingScreenInPlayTest, TheMusicVolumeHoldsThroughTheDefeatFadeAndTheRetry) {
    for (int i = 0; i < 6; ++i) SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::VolumeMusic, false);
    Select(TrackType::Stage, 12, Quarters());
    StartPlay();
    float loudest = 0.0f;
    while (!result && engine::Time::FrameCount() < 3000) {
        engine.RunFrame();
        loudest = std::max(loudest, SongVolume());
    }
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isSuccess);
    EXPECT_FLOAT_EQ(loudest, 0.4f) << "the song and its fade never play above the setting";
    Key(KeyCode::Space);
    while (!Music().IsPlaying() && engine::Time::FrameCount() < 6000) engine.RunFrame();
    ASSERT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(SongVolume(), 0.4f);
}

} // namespace
