#include "IntroFixture.h"

#include "engine/KeyCode.h"
#include "engine/Transform.h"

namespace intro {
namespace {

using engine::KeyCode;
using engine::Vector3;

TEST_F(IntroTest, KeysWhileTheTitleBuildsNeitherSkipItNorEndThePrompt) {
    LoadMap();
    ASSERT_TRUE(Map().InputOff());
    ASSERT_FALSE(Map().IsReadyToStart());
    ASSERT_NE(Background(), nullptr);
    // A press every fifth frame while the lettering builds: the prompt waits for the lettering.
    int presses = 0;
    while (!IsLetteringFinished() && engine::Time::TimeSinceStart() < 12.0f) {
        if (engine::Time::FrameCount() % 5 == 0) {
            PressNext(KeyCode::RightArrow);
            ++presses;
        }
        engine.RunFrame();
        ASSERT_TRUE(!PromptShown() || IsLetteringFinished()) << "the prompt came before the lettering finished";
    }
    ASSERT_TRUE(IsLetteringFinished());
    EXPECT_GT(presses, 10);
    EXPECT_LT(engine::Time::TimeSinceStart(), orbeat::WorldMapManager::introEndSafeTime);
    // The prompt shows in the frame the lettering is found finished, or the next.
    ASSERT_TRUE(RunUntil(PromptShown, 2));
    // None of the presses before the prompt counts: it stays until a press after it.
    Frames(60);
    EXPECT_TRUE(PromptShown());
    EXPECT_TRUE(Map().InputOff());
    EXPECT_EQ(ButtonSounds(), 0);
    EXPECT_EQ(Map().CurrentTile(), Map().mapTileOrigin.Get());
}

TEST_F(IntroTest, WhenTheLetteringNeverFinishesThePromptComesTenSecondsAfterTheStart) {
    LoadMap();
    // The last small letter would land a minute and a half after the start.
    ASSERT_NE(Background(), nullptr);
    Background()->titleAnimSequence->firstSmallLetterArrivalTime = 90.0f;
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeSinceStart() > 9.9f; }));
    EXPECT_TRUE(AnimationStarted());
    EXPECT_FALSE(PromptShown());
    ASSERT_TRUE(RunUntil(PromptShown, 20));
    EXPECT_GT(engine::Time::TimeSinceStart(), orbeat::WorldMapManager::introEndSafeTime);
    EXPECT_FALSE(IsLetteringFinished());
}

TEST_F(IntroTest, ThePressAfterThePromptSwingsTheCameraDownWithoutMovingTheCharacter) {
    engine::QualitySettings::SetShadowDistance(33.0f);
    LoadMap();
    EXPECT_FLOAT_EQ(engine::QualitySettings::ShadowDistance(), 80.0f);
    EXPECT_EQ(Map().cameraTrans->LocalPosition(), orbeat::WorldMapManager::introCameraPos);
    EXPECT_NEAR(CameraTilt(), -20.0f, 1e-3f);
    ASSERT_TRUE(RunUntil(PromptShown));
    // The press that ends the prompt is a move key: it plays the button sound and only starts the swing.
    PressNext(KeyCode::RightArrow);
    engine.RunFrame();
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(ButtonSounds(), 1);
    const float swingStart = engine::Time::TimeSinceStart();
    // More move keys during the swing do nothing either.
    float lastTilt = CameraTilt();
    while (!Map().IsReadyToStart() && engine::Time::TimeSinceStart() < swingStart + 3.0f) {
        PressNext(KeyCode::UpArrow);
        engine.RunFrame();
        if (Map().IsReadyToStart()) break;
        EXPECT_TRUE(Map().InputOff());
        EXPECT_GE(CameraTilt(), lastTilt - 1e-3f) << "the camera tilts down steadily";
        lastTilt = CameraTilt();
        EXPECT_FLOAT_EQ(engine::QualitySettings::ShadowDistance(), 80.0f);
    }
    ASSERT_TRUE(Map().IsReadyToStart());
    EXPECT_NEAR(engine::Time::TimeSinceStart() - swingStart, 2.0f, 0.05f);
    EXPECT_FALSE(Map().InputOff());
    EXPECT_EQ(Map().CurrentTile(), Map().mapTileOrigin.Get());
    EXPECT_EQ(ButtonSounds(), 1);
    // Over the map: the camera at the zoom of the settings, tilted down, the shadows as they were, the
    // background put away but still in the scene.
    EXPECT_EQ(Map().cameraTrans->LocalPosition(), orbeat::SettingManager::Ins()->GetCameraPosBySightOption());
    EXPECT_NEAR(CameraTilt(), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(engine::QualitySettings::ShadowDistance(), 33.0f);
    ASSERT_NE(Background(), nullptr);
    EXPECT_FALSE(Background()->GetGameObject()->ActiveInHierarchy());
    // Now a press moves the character.
    PressNext(KeyCode::RightArrow);
    engine.RunFrame();
    EXPECT_NE(Map().CurrentTile(), Map().mapTileOrigin.Get());
}

// The title waits for the map music and then the player's latency, so that it moves with the music as heard.
struct LatencyCase {
    const char* name;
    float latency;
    int loadDelayFrames;
};

class IntroLatencyTest : public IntroTest, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(IntroLatencyTest, TheAnimationStartsTheLatencyAfterTheMapMusicIsReady) {
    const LatencyCase& c = GetParam();
    orbeat::SettingManager::Ins()->SetLatency(c.latency);
    backend.VirtualAudio().SetLoadDelayFrames(c.loadDelayFrames);
    LoadMap();
    ASSERT_TRUE(RunUntil(MusicReady));
    const float ready = engine::Time::TimeSinceStart();
    EXPECT_FALSE(AnimationStarted());
    ASSERT_TRUE(RunUntil(AnimationStarted));
    const float started = engine::Time::TimeSinceStart();
    // Waits resume in the frame after they end: up to one frame late.
    EXPECT_GE(started - ready, c.latency - 1e-4f);
    EXPECT_LE(started - ready, c.latency + 1.0f / 60.0f + 1e-4f);
    // The big letters begin with the planets; the last one has not popped yet.
    const auto& big = Background()->titleAnimSequence->bigLetterAnims;
    EXPECT_TRUE(big.front()->IsPlaying());
    EXPECT_FALSE(big.back()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Latencies, IntroLatencyTest,
                         ::testing::Values(LatencyCase{"SlowMusicDefaultLatency", 0.15f, 45},
                                           LatencyCase{"SlowMusicNoLatency", 0.0f, 45},
                                           LatencyCase{"SlowMusicLongLatency", 0.4f, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

// Later entries of the map in a run go straight to the map.
class LaterEntryTest : public IntroTest, public ::testing::WithParamInterface<orbeat::SceneType> {};

TEST_P(LaterEntryTest, TheMapIsReadyAtOnceWithoutTheTitle) {
    LoadMap();
    ASSERT_TRUE(RunUntil(PromptShown));
    PressNext(KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return Map().IsReadyToStart(); }, 200));
    const float shadows = engine::QualitySettings::ShadowDistance();
    orbeat::StageInfo::Ins()->SetPreviousSceneType(GetParam());
    LoadMap();
    EXPECT_TRUE(Map().IsReadyToStart());
    EXPECT_FALSE(Map().InputOff());
    EXPECT_EQ(Background(), nullptr);
    EXPECT_FALSE(PromptShown());
    EXPECT_NEAR(CameraTilt(), 45.0f, 1e-3f);
    EXPECT_EQ(Map().cameraTrans->LocalPosition(), orbeat::SettingManager::Ins()->GetCameraPosBySightOption());
    EXPECT_FLOAT_EQ(engine::QualitySettings::ShadowDistance(), shadows);
}

INSTANTIATE_TEST_SUITE_P(PreviousScenes, LaterEntryTest,
                         ::testing::Values(orbeat::SceneType::Play, orbeat::SceneType::Latency, orbeat::SceneType::Ending,
                                           orbeat::SceneType::WorldMap));

} // namespace
} // namespace intro
