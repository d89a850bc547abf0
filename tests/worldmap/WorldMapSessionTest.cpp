#include "WorldMapFixture.h"

#include "chart/ChartReader.h"
#include "chart/StageInfo.h"
#include "content/LatencySceneBuilder.h"
#include "content/PlaySceneBuilder.h"
#include "latency/LatencySceneManager.h"
#include "music/MusicManager.h"
#include "persistence/SettingManager.h"
#include "ui/PlayResult.h"
#include "ui/PlayUIManager.h"
#include "world/WorldMapUIManager.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>
#include <functional>
#include <optional>

namespace worldmap {
namespace {

using engine::KeyCode;

// A whole session as a player has it: from the map to a gate, the play, and back to the map.
class WorldMapSessionTest : public WorldMapTest {
protected:
    std::optional<orbeat::PlayResult> result;

    WorldMapSessionTest() {
        orbeat::PlayUIManager::OnResultShown.Add([this](const orbeat::PlayResult& r) { result = r; }, this);
    }
    ~WorldMapSessionTest() override { orbeat::PlayUIManager::OnResultShown.RemoveOwner(this); }

    // Presses key in the next frame, then runs frames until done() (at most maxFrames).
    bool PressAndRunUntil(KeyCode key, const std::function<bool()>& done, int maxFrames = 600) {
        backend.Script().KeyAtFrame(engine::Time::FrameCount() + 1, key);
        return RunUntil(done, maxFrames);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.RunFrame();
            if (done()) return true;
        }
        return false;
    }
    static bool InScene(const char* name) { return engine::SceneManager::ActiveSceneName() == name; }
    static const orbeat::MapTileParams* Current() { return Map().CurrentTile(); }
    static float LookDegrees() { return Map().playerAddAnim->GetTransform()->LocalEulerAngles().y; }

    // The nodes the guide's 3D arrows hang under, and whether node holds one.
    static orbeat::WorldMapUIManager& Overlay() { return *orbeat::WorldMapUIManager::Ins(); }
    static bool HasArrow(const engine::Ref<engine::Transform>& node) {
        for (const engine::Transform* child : node->Children())
            if (child->GetGameObject()->Name() == "TutorialArrow3D" && child->GetGameObject()->ActiveInHierarchy()) return true;
        return false;
    }
    // Which guide nodes hold an arrow: "latency", "tutorial k", "world" (every first-world gate) or "none".
    static std::string ArrowAt() {
        std::vector<std::string> at;
        if (HasArrow(Overlay().latencyGateTransform)) at.push_back("latency");
        for (size_t k = 0; k < Overlay().tutorialGateTransforms.size(); ++k)
            if (HasArrow(Overlay().tutorialGateTransforms[k])) at.push_back("tutorial " + std::to_string(k));
        int world = 0;
        for (const auto& gate : Overlay().worldOneGateTransforms) world += HasArrow(gate) ? 1 : 0;
        if (world == static_cast<int>(Overlay().worldOneGateTransforms.size()) && world > 0) at.push_back("world");
        else if (world > 0) at.push_back("part of the world");
        std::string text;
        for (const std::string& place : at) text += (text.empty() ? "" : ", ") + place;
        return text.empty() ? "none" : text;
    }
    // From the map, into the gate at the end of the presses, through a play with a press on every note and
    // back to the map after the result.
    void PlayTutorialFrom(const std::vector<KeyCode>& walk, int tutorial) {
        for (size_t i = 0; i + 1 < walk.size(); ++i) PressAndRunUntil(walk[i], [] { return true; });
        ASSERT_TRUE(PressAndRunUntil(walk.back(), [] { return InScene(orbeat::PlaySceneBuilder::sceneName); }, 120));
        ASSERT_EQ(orbeat::StageInfo::Ins()->trackNumber, tutorial);
        result.reset();
        PressEveryNote(orbeat::TrackType::Tutorial, tutorial);
        ASSERT_TRUE(RunUntil([this] { return result.has_value(); }, 60 * 240));
        ASSERT_TRUE(result->isSuccess);
        ASSERT_TRUE(PressAndRunUntil(KeyCode::Space, [] { return InScene(orbeat::WorldMapSceneBuilder::sceneName) && orbeat::WorldMapManager::Ins(); }));
        engine.RunFrame();
    }

    // A press at every note of the chart when the player hears it (chart time plus the latency setting).
    void PressEveryNote(orbeat::TrackType type, int number) {
        const std::string path = orbeat::ChartReader::ResourcePath(type, number);
        const orbeat::ChartData chart = orbeat::ChartReader::Read(engine::Resources::LoadBytes(path), path);
        const double latency = orbeat::SettingManager::Ins()->UserSetting().latency;
        for (const orbeat::NoteInfo& note : chart.noteInfoList) {
            const double seconds = note.ticks / 960.0 * chart.microSecond / 1e6 + latency;
            backend.Script().KeyAtAudioTime(orbeat::PlaySceneBuilder::musicObjectName, seconds, KeyCode::Space);
        }
    }
};

TEST_F(WorldMapSessionTest, WalkToTutorialOnePlayItAndComeBackInFrontOfItsGate) {
    LoadMap();
    ASSERT_EQ(Current(), Map().mapTileOrigin.Get());
    ASSERT_TRUE(Map().IsReadyToStart());
    // Along the hub row: the run stops at every corner (the latency gate's, tutorial 1's, tutorial 2's).
    const auto frontOf = [](int tutorial) { return Map().mapTileFrontTutorials[static_cast<size_t>(tutorial)].Get(); };
    for (int step = 0; step < 3; ++step) PressAndRunUntil(KeyCode::RightArrow, [] { return true; });
    ASSERT_EQ(Current()->TileKey(), frontOf(1)->TileKey() + engine::Vector3Int::Back());
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [&] { return Current() == frontOf(1); }));
    // The gate: input goes off, the overlay fades and the play scene loads with tutorial 1 selected.
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [] { return InScene(orbeat::PlaySceneBuilder::sceneName); }, 120));
    const orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
    EXPECT_EQ(info.GetTrackType(), orbeat::TrackType::Tutorial);
    EXPECT_EQ(info.trackNumber, 1);
    EXPECT_EQ(info.songSpeed, 10);

    PressEveryNote(orbeat::TrackType::Tutorial, 1);
    ASSERT_TRUE(RunUntil([this] { return result.has_value(); }, 60 * 240));
    EXPECT_TRUE(result->isSuccess);
    EXPECT_GT(result->perfectCount, 0);
    EXPECT_EQ(result->tooEarlyCount + result->tooLateCount, 0);
    EXPECT_EQ(orbeat::UserDataManager::Ins()->GetStageStars(1, orbeat::TrackType::Tutorial), result->stars);

    // A press after the result: back on the map, on the speed tile in front of tutorial 1's gate, facing
    // away from it; the camera is there too.
    ASSERT_TRUE(PressAndRunUntil(KeyCode::Space, [] { return InScene(orbeat::WorldMapSceneBuilder::sceneName) && orbeat::WorldMapManager::Ins(); }));
    engine.RunFrame();
    EXPECT_EQ(Current(), frontOf(1));
    EXPECT_NEAR(std::fabs(LookDegrees()), 180.0f, 0.01f);
    EXPECT_EQ(Map().playerParentTrans->Position(), frontOf(1)->GetTransform()->Position());
    EXPECT_EQ(Map().cameraParentTrans->Position(), frontOf(1)->GetTransform()->Position());
    EXPECT_EQ(Map().AllGreenStars(), 1);

    // And walk on: down to the hub row, right to tutorial 2's corner.
    PressAndRunUntil(KeyCode::DownArrow, [] { return true; });
    PressAndRunUntil(KeyCode::RightArrow, [] { return true; });
    EXPECT_EQ(Current()->TileKey(), frontOf(2)->TileKey() + engine::Vector3Int::Back());
}

// A new player from a fresh start: past the title the guide points at the latency gate; once the latency
// is measured it points at each tutorial in turn as the one before is cleared, then at the first world's
// gates on one visit of the map only.
TEST_F(WorldMapSessionTest, TheGuideLeadsANewPlayerThroughTheTutorialsToTheFirstWorld) {
    LoadMap();
    ASSERT_TRUE(Map().IsReadyToStart());
    EXPECT_EQ(ArrowAt(), "latency");
    PressAndRunUntil(KeyCode::RightArrow, [] { return true; });
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [] { return Current() == Map().mapTileFrontLatency.Get(); }, 1));
    // The latency test is measured (its scene is another part of the game); the map is entered again.
    orbeat::UserDataManager::Ins()->SetGameProgressIfNecessary(orbeat::GameProgress::Latency);
    orbeat::StageInfo::Ins()->SetPreviousSceneType(orbeat::SceneType::Latency);
    LoadMap();
    ASSERT_EQ(Current(), Map().mapTileFrontLatency.Get());
    EXPECT_EQ(ArrowAt(), "tutorial 0");
    PlayTutorialFrom({KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::UpArrow}, 0);
    for (int k = 1; k < 5; ++k) {
        SCOPED_TRACE("after tutorial " + std::to_string(k - 1));
        EXPECT_EQ(ArrowAt(), "tutorial " + std::to_string(k));
        PlayTutorialFrom({KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::UpArrow}, k);
    }
    EXPECT_EQ(ArrowAt(), "world");
    EXPECT_TRUE(orbeat::HasFlag(orbeat::UserDataManager::Ins()->GameProgress(), orbeat::GameProgress::AnyStageSign));
    LoadMap();
    EXPECT_EQ(ArrowAt(), "none");
}

// A new player walks into the latency gate: the latency test measures sixteen presses 40 ms after the
// beats, stores the latency, and a press brings the player back in front of the gate with the guide now
// pointing at tutorial 0.
TEST_F(WorldMapSessionTest, TheLatencyGateLeadsToTheLatencyTestAndItsResultLeadsBack) {
    LoadMap();
    PressAndRunUntil(KeyCode::RightArrow, [] { return true; });
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [] { return Current() == Map().mapTileFrontLatency.Get(); }, 1));
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [] { return InScene(orbeat::LatencySceneBuilder::sceneName); }, 120));
    EXPECT_EQ(orbeat::StageInfo::Ins()->GetTrackType(), orbeat::TrackType::Latency);
    ASSERT_TRUE(RunUntil([] { return orbeat::LatencySceneManager::Ins() && orbeat::MusicManager::Ins()->IsAudioLoaded(); }, 600));
    ASSERT_TRUE(PressAndRunUntil(KeyCode::Space, [] { return orbeat::MusicManager::Ins()->IsPlaying(); }, 10));
    for (int k = 1; k <= 16; ++k)
        backend.Script().KeyAtAudioTime(orbeat::LatencySceneBuilder::musicObjectName, k * orbeat::LatencySceneManager::qSecond + 0.04,
                                        KeyCode::Space);
    ASSERT_TRUE(RunUntil([] { return orbeat::LatencySceneManager::Ins()->CheckCount() == 16; }, 60 * 15));
    const float measured = orbeat::SettingManager::Ins()->UserSetting().latency;
    EXPECT_NEAR(measured, 0.04f, 1.0f / 60.0f);
    Frames(100);
    ASSERT_TRUE(PressAndRunUntil(KeyCode::Space, [] { return InScene(orbeat::WorldMapSceneBuilder::sceneName) && orbeat::WorldMapManager::Ins(); }, 10));
    engine.RunFrame();
    EXPECT_EQ(Current(), Map().mapTileFrontLatency.Get());
    EXPECT_EQ(ArrowAt(), "tutorial 0");
    EXPECT_TRUE(orbeat::HasFlag(orbeat::UserDataManager::Ins()->GameProgress(), orbeat::GameProgress::Latency));
}

} // namespace
} // namespace worldmap
