#include "support/LatencyFixture.h"

#include "core/ResourceManager.h"
#include "settings/SettingUIManager.h"
#include "ui/UIManager.h"

#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

#include <cmath>
#include <cstdio>

namespace latency {
namespace {

using orbeat::GameProgress;

TEST_F(LatencyTest, SixteenPressesOnTheBeatsStoreZeroAndAPressAfterTheResultGoesToTheWorldMap) {
    Load();
    EXPECT_TRUE(orbeat::HasFlag(orbeat::UserDataManager::Ins()->GameProgress(), GameProgress::Latency));
    EXPECT_EQ(CurrentText(), "000ms");
    EXPECT_EQ(AvgText(), "000ms");
    StartTest();
    EXPECT_EQ(GuideKey(), "LT_Touch");
    PressBeats(std::vector<double>(16, 0.0));
    EXPECT_EQ(Test().CheckCount(), 16);
    EXPECT_EQ(ActiveStopLines(), 16);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(GuideKey(), "LT_Fin");
    EXPECT_EQ(GuideArgs(), std::vector<std::string>{"0"});
    EXPECT_EQ(CurrentText(), "0ms");
    EXPECT_EQ(AvgText(), "0ms");
    EXPECT_NEAR(StoredLatency(), 0.0f, 2e-4f);
    EXPECT_NEAR(SettingsOnDisk().latency, StoredLatency(), 1e-7f);
    EXPECT_EQ(Animator().LastTrigger(), orbeat::StaticVariables::danceTrigger);
    // The character hops onto the last stone, turns to face the camera and the camera comes down to it; a
    // press before the hint does nothing.
    Press(KeyCode::Space);
    EXPECT_TRUE(RunUntil([] { return CameraNear({0.0f, 1.0f, -3.0f}); }, 300));
    EXPECT_EQ(Test().playerParentTrans->Position(), Test().StoneParentObjs()[16]->GetTransform()->Position());
    EXPECT_EQ(Test().PlayerModel()->LocalRotation(), engine::Quaternion::AngleAxis(180.0f, engine::Vector3::Up()));
    // The hint comes 1.5 s after the end, and then the press leaves.
    ASSERT_TRUE(RunUntilHint());
    EXPECT_EQ(Test().additionalText->Key(), "PL_GoHome");
    EXPECT_FALSE(worldMapLoaded);
    Press(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(worldMapLoaded);
}

// One press after the first beat, and what it counts as: a press may come up to 50 ms before its beat;
// earlier, it is late for the beat before.
TEST_F(LatencyTest, APressCountsFromTheBeatItBelongsTo) {
    struct Case {
        double offset;
        float measured;
        const char* shown;
    };
    const Case cases[] = {
        {0.0, 0.0f, "0ms"},
        {-0.030, -0.030f, "-30ms"},
        {0.030, 0.030f, "30ms"},
        {-0.049, -0.049f, "-49ms"},
        {-0.060, static_cast<float>(beat - 0.060), "592ms"},
        {0.3, 0.3f, "300ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Load();
        StartTest();
        PressBeat(2, c.offset);
        ASSERT_EQ(Test().CheckCount(), 1);
        EXPECT_NEAR(Test().EachChecks()[0], c.measured, 2e-4f);
        EXPECT_EQ(CurrentText(), c.shown);
        EXPECT_EQ(AvgText(), c.shown);
        // The stop line stands where the sweeping line was: one box width per beat from its left end,
        // 50 ms in at the beat.
        const float expectedX = (c.measured + 0.05f) * LatencySceneManager::unitLineMovePerSec - LatencySceneManager::boxHalfWidth;
        const engine::Transform* line = Test().StopLines()[0]->GetTransform();
        EXPECT_NEAR(line->LocalPosition().x, expectedX, 1e-3f);
        EXPECT_TRUE(line->GetGameObject()->ActiveSelf());
    }
}

// A player who presses 40 ms after every beat they hear, a few milliseconds either way, at any frame rate:
// each press is measured at its own moment, not at the frame that reads it, so the stored latency is 40 ms
// within 2 ms whether a frame lasts 7 or 33 ms.
TEST_F(LatencyTest, APlayerPressingFortyMillisecondsLateIsMeasuredSoAtEveryFrameRate) {
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        frameSeconds = 1.0f / fps;
        Load();
        StartTest();
        std::vector<double> offsets;
        for (int i = 0; i < 16; ++i) offsets.push_back(0.040 + (i % 2 == 0 ? 0.006 : -0.006) * ((i % 5) / 4.0));
        PressBeats(offsets);
        ASSERT_EQ(GuideKey(), "LT_Fin");
        EXPECT_NEAR(StoredLatency(), 0.040f, 0.002f);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(Test().EachChecks()[static_cast<size_t>(i)], offsets[static_cast<size_t>(i)], 2e-4) << "press " << i;
    }
}

// Space held down across three beats is one press: one stop line, one offset.
TEST_F(LatencyTest, AHeldKeyIsOnePress) {
    Load();
    StartTest();
    backend.Script().KeyHoldAtSceneTime(backend.Script().SceneTime() + 0.1, 3.0 * beat, KeyCode::Space);
    Frames(static_cast<int>(4.0 * beat * 60.0));
    EXPECT_EQ(Test().CheckCount(), 1);
    EXPECT_EQ(ActiveStopLines(), 1);
}

// The average shown after each press: the plain mean of the first two, from the third on the mean without
// the largest and the smallest.
TEST_F(LatencyTest, TheAverageIsThePlainMeanForTwoPressesAndTheTrimmedMeanFromThree) {
    Load();
    StartTest();
    const double offsets[] = {0.010, 0.050, 0.020, 0.030, -0.040};
    const char* averages[] = {"10ms", "30ms", "20ms", "25ms", "20ms"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        PressBeat(i + 1, offsets[i]);
        EXPECT_EQ(AvgText(), averages[i]);
    }
    EXPECT_NEAR(Test().CurrentAvg(), 0.020f, 2e-4f);
}

TEST_F(LatencyTest, ConsistentLatePressesStoreTheirTrimmedMeanOneWildPressLeftOut) {
    Load();
    StartTest();
    std::vector<double> offsets;
    for (int i = 0; i < 16; ++i) offsets.push_back(0.040 + (i % 2 == 0 ? 0.01 : -0.01));
    offsets[5] = 0.4;   // a stray press is left out as the largest
    offsets[9] = -0.02; // and an early one as the smallest
    PressBeats(offsets);
    EXPECT_EQ(GuideKey(), "LT_Fin");
    // The fourteen others: eight at 50 ms and six at 30 ms, 41.4 ms on average.
    EXPECT_NEAR(StoredLatency(), (8 * 0.05 + 6 * 0.03) / 14.0, 2e-4);
    EXPECT_EQ(GuideArgs(), std::vector<std::string>{"41"});
}

TEST_F(LatencyTest, UnevenPressesFailAndLeaveTheStoredLatencyAsItWasThenAPressStartsAgain) {
    orbeat::SettingData settings;
    settings.latency = 0.15f;
    WriteSettings(settings);
    Load();
    StartTest();
    // A spread above 0.001 s² (a trimmed standard deviation above about 32 ms).
    std::vector<double> offsets;
    for (int i = 0; i < 16; ++i) offsets.push_back(i % 2 == 0 ? 0.0 : 0.08);
    PressBeats(offsets);
    EXPECT_EQ(GuideKey(), "LT_NConst");
    EXPECT_FLOAT_EQ(StoredLatency(), 0.15f);
    EXPECT_FLOAT_EQ(SettingsOnDisk().latency, 0.15f);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(Animator().LastTrigger(), orbeat::StaticVariables::dieTrigger);
    // The stone under the character fades away, and the character falls off.
    ASSERT_TRUE(RunUntilHint());
    EXPECT_EQ(Test().additionalText->Key(), "PL_GoRetry");
    for (auto* renderer : Test().StoneParentObjs()[16]->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_EQ(renderer->SharedMaterial(), orbeat::ResourceManager::Ins()->FadeMaterial());
    Frames(60 * 6);
    EXPECT_FALSE(Test().PlayerModel()->GetGameObject()->ActiveSelf());
    // A press starts over: the character back on the first stone, the stones as they were, no stop lines.
    Press(KeyCode::Space);
    EXPECT_EQ(Test().CheckCount(), 0);
    EXPECT_EQ(ActiveStopLines(), 0);
    EXPECT_TRUE(Test().PlayerModel()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Test().playerParentTrans->Position(), engine::Vector3::Zero());
    const auto* plain = Test().StoneParentObjs()[0]->GetComponentInChildren<engine::MeshRenderer>(true);
    for (auto* renderer : Test().StoneParentObjs()[16]->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_EQ(renderer->SharedMaterial(), plain->SharedMaterial());
    EXPECT_FALSE(worldMapLoaded);
    // And measures anew.
    StartTest();
    PressBeats(std::vector<double>(16, 0.02));
    EXPECT_EQ(GuideKey(), "LT_Fin");
    EXPECT_NEAR(StoredLatency(), 0.02f, 1e-4f);
}

// The song must last for the presses still to make and 20 beats more: a song of 35 beats fails as soon as
// it plays, one of 45 once a player who stopped after two presses lets it run down to 34 beats left.
TEST_F(LatencyTest, TheSongRunningOutFailsTheTest) {
    struct Case {
        double songBeats;
        int presses;
        double failsAtBeat; // song time of the failure, beats
    };
    const Case cases[] = {{35.0, 0, 0.0}, {45.0, 2, 45.0 - 34.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songBeats);
        Load(c.songBeats);
        StartTest();
        PressBeats(std::vector<double>(static_cast<size_t>(c.presses), 0.0));
        ASSERT_TRUE(RunUntil([] { return GuideKey() == "LT_Long"; }, 60 * 30));
        EXPECT_FALSE(Music().IsPlaying());
        EXPECT_NEAR(Music().SongModifiedTime() / beat, c.failsAtBeat, 0.05);
        EXPECT_EQ(Test().CheckCount(), c.presses);
        EXPECT_FLOAT_EQ(StoredLatency(), orbeat::SettingManager::defaultLatency);
        ASSERT_TRUE(RunUntilHint());
        EXPECT_EQ(Test().additionalText->Key(), "PL_GoRetry");
    }
}

// Escape opens the pause menu, even together with a press, and is not counted; Back resumes the song where
// it was and the presses count again.
TEST_F(LatencyTest, EscapePausesWithoutCounting) {
    Load();
    StartTest();
    PressBeats({0.0, 0.0});
    const float pausedAt = Music().SongModifiedTime();
    backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, KeyCode::Escape);
    backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, KeyCode::Space);
    engine.RunFrame();
    EXPECT_TRUE(orbeat::PauseUI::Ins()->IsShown());
    EXPECT_TRUE(Music().IsPaused());
    EXPECT_EQ(Test().CheckCount(), 2);
    Frames(30);
    EXPECT_NEAR(Music().SongModifiedTime(), pausedAt, 0.02f);
    EXPECT_EQ(Test().CheckCount(), 2);
    orbeat::PauseUI::Ins()->BackButtonClick();
    EXPECT_TRUE(Music().IsPlaying());
    PressBeat(5);
    EXPECT_EQ(Test().CheckCount(), 3);
    EXPECT_NEAR(Test().EachChecks()[2], 0.0f, 2e-4f);
}

TEST_F(LatencyTest, RetryFromThePauseMenuStartsTheTestOver) {
    Load();
    StartTest();
    PressBeats({0.03, 0.03, 0.03});
    Press(KeyCode::Escape);
    ASSERT_TRUE(orbeat::PauseUI::Ins()->IsShown());
    orbeat::PauseUI::Ins()->RetryButtonClick();
    EXPECT_FALSE(orbeat::PauseUI::Ins()->IsShown());
    EXPECT_EQ(Test().CheckCount(), 0);
    EXPECT_EQ(ActiveStopLines(), 0);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(Music().SongModifiedTime(), 0.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(CurrentText(), "000ms");
    Frames(2);
    EXPECT_EQ(GuideKey(), "LT_Start");
    EXPECT_EQ(Test().playerParentTrans->Position(), engine::Vector3::Zero());
    StartTest();
    PressBeats(std::vector<double>(16, -0.01));
    EXPECT_EQ(GuideKey(), "LT_Fin");
    EXPECT_NEAR(StoredLatency(), -0.01f, 1e-4f);
    EXPECT_EQ(GuideArgs(), std::vector<std::string>{"-10"});
}

// The settings screen's zoom reaches the test's camera; once the success camera move has begun the zoom
// waits for the next test.
TEST_F(LatencyTest, TheZoomSettingPlacesTheCamera) {
    orbeat::SettingData settings;
    settings.zoom = orbeat::Zoom::Out;
    WriteSettings(settings);
    Load();
    EXPECT_EQ(Test().cameraTrans->LocalPosition(), engine::Vector3(0.0f, 6.3f, -3.6f));
    orbeat::SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::Zoom, true);
    const auto zoomChange = [] {
        orbeat::SettingUIManager* screen = orbeat::SettingUIManager::Ins(); // opens the screen
        screen->OnZoomChange();
        screen->Hide();
    };
    zoomChange();
    EXPECT_EQ(Test().cameraTrans->LocalPosition(), engine::Vector3(0.0f, 4.5f, -2.25f));
    StartTest();
    PressBeats(std::vector<double>(16, 0.0));
    // The success view: the normal zoom's place lowered by 4.5, whatever the zoom.
    EXPECT_TRUE(RunUntil([] { return CameraNear({0.0f, 1.0f, -3.0f}); }, 300));
    zoomChange();
    EXPECT_TRUE(CameraNear({0.0f, 1.0f, -3.0f}));
}

// The game's own metronome song (its clicks on the multiples of a beat are checked with the content) lasts
// for a slow player: one who makes the sixteen presses on every other beat still has the 20 spare beats.
TEST_F(LatencyTest, TheMetronomeSongLastsForASlowPlayer) {
    engine.LoadSceneImmediately(orbeat::LatencySceneBuilder::sceneName);
    ASSERT_TRUE(RunUntil([] { return Music().IsAudioLoaded(); }));
    const double beats = Music().TotalSongLength() / beat;
    std::printf("the metronome song lasts %.1f s, %.1f beats\n", Music().TotalSongLength(), beats);
    EXPECT_GE(beats, 2 * LatencySceneManager::howManyChecks + LatencySceneManager::spareBeats);
    StartTest();
    std::vector<double> offsets(16, 0.02);
    for (size_t i = 0; i < offsets.size(); ++i) PressBeat(2 * static_cast<int>(i) + 2, offsets[i]);
    EXPECT_EQ(GuideKey(), "LT_Fin");
}

// A song that cannot be decoded, found out before the scene starts or while it waits for the audio: the
// scene says why instead of waiting for ever, and a press starts nothing.
TEST_F(LatencyTest, ASongThatCannotBeDecodedIsNamed) {
    for (const bool failsLater : {false, true}) {
        SCOPED_TRACE(failsLater);
        const auto clip = engine::AudioClip::Pending("LatencyTest");
        if (!failsLater) clip->Fail("damaged");
        engine::Resources::AddAudioClip(orbeat::LatencySceneBuilder::songPath, clip);
        engine.LoadSceneImmediately(orbeat::LatencySceneBuilder::sceneName);
        Frames(3);
        if (failsLater) {
            EXPECT_TRUE(Test().SetupError().empty());
            clip->Fail("damaged");
            Frames(2);
        }
        EXPECT_NE(Test().SetupError().find("damaged"), std::string::npos) << Test().SetupError();
        EXPECT_NE(Test().guideText->GetComponent<engine::TextLabel>()->Text().find("damaged"), std::string::npos);
        Press(KeyCode::Space);
        Frames(3);
        EXPECT_FALSE(Music().IsPlaying());
    }
}

} // namespace
} // namespace latency
