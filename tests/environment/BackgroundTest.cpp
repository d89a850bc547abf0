/*
 * Checks the backgrounds in a headless game: the template path for each kind of track, the fog,
 * sky and light that a started background applies, and the geometry of its scenery. Some tests
 * start a background through the manager, others instantiate the templates directly and measure
 * their mesh vertices in world space. The render settings are static and are reset after each
 * test.
 */
#include "support/HeadlessGame.h"

#include "core/GameTypes.h"
#include "environment/BGManager.h"
#include "environment/BGStatus.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"
#include "engine/Camera.h"
#include "engine/MeshFilter.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace orbeat;

namespace {

// The background manager and its light in a headless game.
class BackgroundTest : public support::HeadlessGame {
protected:
    BackgroundTest() : HeadlessGame("background") {}
    ~BackgroundTest() override { engine::RenderSettings::Reset(); }
    // The base class is constructed first, so the game is already set up when these members create
    // their objects.
    engine::Light* light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    BGManager* manager = engine::GameObject::Create("BGManager")->AddComponent<BGManager>();
    // The manager applies a background's light to this one, so it has to be set before
    // ManualStart.
    void SetUp() override { manager->mainLight = light; }
};

// Every background template: the stages, the tutorials and the special stage.
std::vector<std::string> AllBackgroundPaths() {
    std::vector<std::string> paths;
    for (int stage = 0; stage < stageTrackCount; ++stage) paths.push_back(BGManager::BackgroundPath(stage, TrackType::Stage));
    for (int tutorial = 0; tutorial < tutorialTrackCount; ++tutorial)
        paths.push_back(BGManager::BackgroundPath(tutorial, TrackType::Tutorial));
    // The special stage has a single background, number 0.
    paths.push_back(BGManager::BackgroundPath(0, TrackType::Special));
    return paths;
}

// The world positions of every vertex of the background's meshes.
std::vector<engine::Vector3> SceneryPoints(const engine::GameObject* background) {
    std::vector<engine::Vector3> points;
    // Children are included because the meshes may sit on objects below the background's root,
    // each with a transform of its own.
    for (const engine::MeshFilter* filter : background->GetComponentsInChildren<engine::MeshFilter>()) {
        const engine::Transform* transform = filter->GetTransform();
        for (const engine::Vector3& p : filter->SharedMesh()->Positions()) points.push_back(transform->TransformPoint(p));
    }
    return points;
}

} // namespace

TEST_F(BackgroundTest, PathsFollowTheTrackType) {
    EXPECT_EQ(BGManager::BackgroundPath(12, TrackType::Stage), "BGs/BGPrefab12");
    EXPECT_EQ(BGManager::BackgroundPath(3, TrackType::Tutorial), "BGs/TutorialBGPrefab3");
    EXPECT_EQ(BGManager::BackgroundPath(0, TrackType::Special), "BGs/SpecialBGPrefab0");
    // The latency track borrows a tutorial background, and its number need not follow the index
    // passed in. Many calls are made so that a number out of range has a chance to show.
    for (int i = 0; i < 50; ++i) {
        const std::string path = BGManager::BackgroundPath(7, TrackType::Latency);
        ASSERT_EQ(path.rfind("BGs/TutorialBGPrefab", 0), 0u);
        // The prefix "BGs/TutorialBGPrefab" is 20 characters long, so the number starts at index
        // 20.
        const int n = std::stoi(path.substr(20));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, tutorialTrackCount);
    }
}

TEST_F(BackgroundTest, EveryTrackHasABackgroundThatSetsTheEnvironment) {
    for (int stage = 0; stage < stageTrackCount; ++stage)
        EXPECT_TRUE(engine::Resources::HasTemplate(BGManager::BackgroundPath(stage, TrackType::Stage))) << stage;
    for (int tutorial = 0; tutorial < tutorialTrackCount; ++tutorial)
        EXPECT_TRUE(engine::Resources::HasTemplate(BGManager::BackgroundPath(tutorial, TrackType::Tutorial)));
    // The special background stands in for the others here: it is really started, and the render
    // settings and the light are compared with what its status reports.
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
    // Zero means that the background has no light setting of its own, so the 0.7 set above must
    // survive.
    placed->lightIntensity = 0.0f;
    placed->fogColor = {0.1f, 0.2f, 0.3f};
    manager->ManualStart(12, TrackType::Stage);
    // Still one status: the manager took the placed background and did not create the one for
    // stage 12.
    EXPECT_EQ(engine.FindObjectsOfType<BGStatus>().size(), 1u);
    EXPECT_FLOAT_EQ(light->Intensity(), 0.7f);
    EXPECT_EQ(engine::RenderSettings::SkyTopColor(), skyBefore); // no sky of its own
    EXPECT_EQ(engine::RenderSettings::FogColor(), placed->fogColor);
}

TEST_F(BackgroundTest, MissingBackgroundIsATypedError) {
    // Stages count from zero, so stageTrackCount is the first number without a background.
    EXPECT_THROW(manager->ManualStart(stageTrackCount, TrackType::Stage), engine::ResourceError);
}

TEST_F(BackgroundTest, BackgroundsNeverDrawFromTheSharedGenerator) {
    // The first draw after the seed is noted, then the seed is set again and a background started.
    // Had the background drawn even once, the next value would come from later in the sequence.
    // The wide range makes a match by chance very unlikely.
    engine::Random::InitState(99);
    const int expected = engine::Random::Range(0, 1000000);
    engine::Random::InitState(99);
    manager->ManualStart(33, TrackType::Stage);
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected);
}

// The camera sits a few units from the small planet: scenery must frame it from afar instead of filling the
// screen, and the haze must leave the path and the marks clear at play distance.
TEST_F(BackgroundTest, SceneryKeepsFarFromThePlanetAndTheHazeLeavesThePathClear) {
    for (const std::string& path : AllBackgroundPaths()) {
        engine::GameObject* background = engine::Resources::Instantiate(path);
        const std::vector<engine::Vector3> points = SceneryPoints(background);
        ASSERT_FALSE(points.empty()) << path;
        // The start values lie outside the tested limits, so the first point replaces both.
        float nearest = 1e9f, farthest = 0.0f;
        for (const engine::Vector3& p : points) {
            // Magnitude is the distance from the world origin, so the limits are a shell from 60
            // to 400 units around it.
            nearest = std::fmin(nearest, p.Magnitude());
            farthest = std::fmax(farthest, p.Magnitude());
        }
        EXPECT_GE(nearest, 60.0f) << path;
        EXPECT_LE(farthest, 400.0f) << path;
        const BGStatus* status = background->GetComponent<BGStatus>();
        ASSERT_NE(status, nullptr) << path;
        // The fog formula below holds for exponential fog only, so the mode is asserted first.
        ASSERT_EQ(status->FogMode(), 2) << path;
        // Exponential fog leaves exp(-density * distance) of a colour visible. More than 0.9 at 15
        // units allows a density up to about 0.007: 0.005 leaves 0.93, while 0.01 leaves only
        // 0.86.
        EXPECT_GT(std::exp(-status->FogDensity() * 15.0f), 0.9f) << path; // stones up to 15 units away
        EXPECT_GT(status->LightIntensity(), 0.5f) << path;
        engine::Destroy(background);
        // Destroy takes effect when a frame runs. Without this the backgrounds would pile up in
        // the scene through the loop.
        engine.RunFrame();
    }
}

TEST_F(BackgroundTest, EveryStageVariesItsWorldsMoodAndIsTheSameEveryTime) {
    // Builds a stage's background, copies out its points and colours, and removes it again. The
    // copies let two builds be compared after their objects are gone.
    auto build = [this](int stage) {
        engine::GameObject* background = engine::Resources::Instantiate(BGManager::BackgroundPath(stage, TrackType::Stage));
        struct Look {
            std::vector<engine::Vector3> points;
            engine::Color fog, skyTop;
        } look{SceneryPoints(background), background->GetComponent<BGStatus>()->FogColor(),
               background->GetComponent<BGStatus>()->SkyBox()->top};
        engine::Destroy(background);
        engine.RunFrame();
        return look;
    };
    const auto first = build(21);
    const auto again = build(21);
    ASSERT_EQ(first.points.size(), again.points.size());
    // The points are compared for exact equality, in order: building a stage twice must give the
    // same scenery, not just a similar one.
    for (size_t i = 0; i < first.points.size(); ++i) ASSERT_EQ(first.points[i], again.points[i]) << i;
    EXPECT_EQ(first.fog, again.fog);

    const auto neighbour = build(22);
    // Neighbours count as different if the number of points differs or, failing that, the first
    // point does.
    EXPECT_TRUE(neighbour.points.size() != first.points.size() || neighbour.points[0] != first.points[0]);
    EXPECT_NE(neighbour.fog, first.fog);
    constexpr int worlds = stageTrackCount / stagesPerWorld;
    // Compares each pair of worlds once. A world's number times stagesPerWorld is its first stage,
    // and that stage stands for the world's sky.
    for (int world = 0; world < worlds; ++world)
        for (int other = world + 1; other < worlds; ++other)
            EXPECT_NE(build(world * stagesPerWorld).skyTop, build(other * stagesPerWorld).skyTop) << world << " " << other;
}

// On straight paths the camera travels far over a song: the scenery goes along and stays far from it.
TEST_F(BackgroundTest, SceneryStaysFarFromTheCameraWhereverThePathLeads) {
    engine::GameObject* camera = engine::GameObject::Create("PlayCamera");
    camera->AddComponent<engine::Camera>();
    manager->ManualStart(4, TrackType::Stage);
    engine::GameObject* background = BGStatus::Ins()->GetGameObject();
    // Both places are far from the origin, the second farther than the 400 units that scenery may
    // reach from it. Scenery that stayed where it was built could come too close to the camera at
    // the first.
    for (const engine::Vector3 at : {engine::Vector3{0.0f, 4.0f, 120.0f}, engine::Vector3{-30.0f, 10.0f, 420.0f}}) {
        camera->GetTransform()->SetPosition(at);
        // The scenery follows the camera during a frame, so one has to run between moving the
        // camera and measuring.
        engine.RunFrame();
        float nearest = 1e9f;
        // The distance is taken from the camera, not from the origin as in the test of the
        // templates, but the limit of 60 units is the same.
        for (const engine::Vector3& p : SceneryPoints(background)) nearest = std::fmin(nearest, (p - at).Magnitude());
        EXPECT_GE(nearest, 60.0f) << at.z;
    }
}
