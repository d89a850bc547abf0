#include "content/Content.h"
#include "environment/BGManager.h"
#include "environment/BGStatus.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

using namespace orbeat;

namespace {

class BackgroundTest : public ::testing::Test {
protected:
    BackgroundTest() { Content::RegisterAll(); }
    ~BackgroundTest() override { engine::RenderSettings::Reset(); }
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
    engine::Light* light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    BGManager* manager = engine::GameObject::Create("BGManager")->AddComponent<BGManager>();
    void SetUp() override { manager->mainLight = light; }
};

} // namespace

TEST_F(BackgroundTest, PathsFollowTheTrackType) {
    EXPECT_EQ(BGManager::BackgroundPath(12, TrackType::Stage), "BGs/BGPrefab12");
    EXPECT_EQ(BGManager::BackgroundPath(3, TrackType::Tutorial), "BGs/TutorialBGPrefab3");
    EXPECT_EQ(BGManager::BackgroundPath(0, TrackType::Special), "BGs/SpecialBGPrefab0");
    for (int i = 0; i < 50; ++i) {
        const std::string path = BGManager::BackgroundPath(7, TrackType::Latency);
        ASSERT_EQ(path.rfind("BGs/TutorialBGPrefab", 0), 0u);
        const int n = std::stoi(path.substr(20));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 5);
    }
}

TEST_F(BackgroundTest, EveryTrackHasABackgroundThatSetsTheEnvironment) {
    for (int stage = 0; stage < 50; ++stage)
        EXPECT_TRUE(engine::Resources::HasTemplate(BGManager::BackgroundPath(stage, TrackType::Stage))) << stage;
    for (int tutorial = 0; tutorial < 5; ++tutorial)
        EXPECT_TRUE(engine::Resources::HasTemplate(BGManager::BackgroundPath(tutorial, TrackType::Tutorial)));
    manager->ManualStart(0, TrackType::Special);
    const BGStatus* status = BGStatus::Ins();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(engine::RenderSettings::Fog());
    EXPECT_EQ(engine::RenderSettings::FogColor(), status->FogColor());
    EXPECT_EQ(engine::RenderSettings::GetFogMode(), engine::FogMode::Exponential);
    EXPECT_EQ(engine::RenderSettings::SkyTopColor(), status->SkyBox()->top);
    EXPECT_FLOAT_EQ(light->Intensity(), status->LightIntensity());
    EXPECT_EQ(light->GetColor(), status->LightColor());
}

TEST_F(BackgroundTest, ABackgroundAlreadyInTheSceneIsUsedAndItsZeroLightLeavesTheLight) {
    light->SetIntensity(0.7f);
    const engine::Color skyBefore = engine::RenderSettings::SkyTopColor();
    BGStatus* placed = engine::GameObject::Create("PlacedBackground")->AddComponent<BGStatus>();
    placed->lightIntensity = 0.0f;
    placed->fogColor = {0.1f, 0.2f, 0.3f};
    manager->ManualStart(12, TrackType::Stage);
    EXPECT_EQ(engine.FindObjectsOfType<BGStatus>().size(), 1u);
    EXPECT_FLOAT_EQ(light->Intensity(), 0.7f);
    EXPECT_EQ(engine::RenderSettings::SkyTopColor(), skyBefore); // no sky of its own
    EXPECT_EQ(engine::RenderSettings::FogColor(), placed->fogColor);
}

TEST_F(BackgroundTest, MissingBackgroundIsATypedError) {
    EXPECT_THROW(manager->ManualStart(50, TrackType::Stage), engine::ResourceError);
}

TEST_F(BackgroundTest, BackgroundsNeverDrawFromTheSharedGenerator) {
    engine::Random::InitState(99);
    const int expected = engine::Random::Range(0, 1000000);
    engine::Random::InitState(99);
    manager->ManualStart(33, TrackType::Stage);
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
}
