#include "EndingFixture.h"

#include "chart/ChartReader.h"
#include "chart/StageInfo.h"
#include "content/PlaySceneBuilder.h"
#include "content/WorldMapSceneBuilder.h"
#include "ui/PlayResult.h"
#include "ui/PlayUIManager.h"
#include "world/WorldMapManager.h"
#include "support/TitlePlayThrough.h"

#include "engine/Files.h"
#include "engine/Time.h"

#include <optional>
#include <sstream>

namespace ending {
namespace {

using engine::KeyCode;
using orbeat::GameProgress;

// The ways into the ending from the world map as a player takes them: the clear that completes the green
// stars, and later the ending gate.
class EndingRouteTest : public EndingTest {
protected:
    std::optional<orbeat::PlayResult> result;

    EndingRouteTest() {
        orbeat::PlayUIManager::OnResultShown.Add([this](const orbeat::PlayResult& r) { result = r; }, this);
    }
    ~EndingRouteTest() override { orbeat::PlayUIManager::OnResultShown.RemoveOwner(this); }

    // A progress file: the latency test and the tutorials' signs done (plus extra flags), every stage and
    // tutorial cleared with stars, except tutorial number openTutorial (none when negative).
    void WriteProgress(int stars, int openTutorial, int extraFlags = 0) {
        const auto slot = [](int s) {
            return "{\"stars\": " + std::to_string(s) + ", \"playSecond\": 60.0, \"clearSecond\": " +
                   (s > 0 ? "60.0" : "0.0") + ", \"speedRecord\": " + (s > 0 ? "10" : "0") + "}";
        };
        std::ostringstream file;
        file << "{\"gameProgress\": " << (127 | extraFlags) << ", \"stageDatas\": [";
        for (int i = 0; i < orbeat::stageTrackCount; ++i) file << (i ? ", " : "") << slot(stars);
        file << "], \"tutorialDatas\": [";
        for (int i = 0; i < orbeat::tutorialTrackCount; ++i) file << (i ? ", " : "") << slot(i == openTutorial ? 0 : stars);
        file << "], \"specialDatas\": [" << slot(0) << "], \"isFOS\": false, \"isFOC\": false}";
        std::filesystem::create_directories(dataDir);
        ASSERT_TRUE(engine::Files::WriteAllText(dataDir / "GameData.json", file.str()));
    }
    void LoadMap() {
        engine.LoadSceneImmediately(orbeat::WorldMapSceneBuilder::sceneName);
        engine.RunFrame();
        if (!orbeat::WorldMapManager::Ins()->IsReadyToStart()) worldmap::PlayThroughTitle(engine, backend);
        ASSERT_TRUE(orbeat::WorldMapManager::Ins()->IsReadyToStart());
    }
    // Presses key in the next frame, then runs frames until done() (at most maxFrames).
    bool PressAndRunUntil(KeyCode key, const std::function<bool()>& done, int maxFrames = 600) {
        backend.Script().KeyAtFrame(engine::Time::FrameCount() + 1, key);
        return RunUntil(done, maxFrames);
    }
    // A press at every note of the chart when the player hears it (chart time plus the latency setting).
    void PressEveryNote(orbeat::TrackType type, int number) {
        const std::string path = orbeat::ChartReader::ResourcePath(type, number);
        const orbeat::ChartData chart = orbeat::ChartReader::Read(engine::Resources::LoadBytes(path), path);
        const double latency = orbeat::SettingManager::Ins()->UserSetting().latency;
        for (const orbeat::NoteInfo& note : chart.noteInfoList)
            backend.Script().KeyAtAudioTime(orbeat::PlaySceneBuilder::musicObjectName,
                                            note.ticks / 960.0 * chart.microSecond / 1e6 + latency, KeyCode::Space);
    }
    static const char* Ending() { return orbeat::EndingSceneBuilder::sceneName; }
};

TEST_F(EndingRouteTest, TheClearThatCompletesTheGreenStarsLeadsIntoTheEnding) {
    WriteProgress(3, 1);
    LoadMap();
    EXPECT_EQ(orbeat::WorldMapManager::Ins()->AllGreenStars(), 54);
    // Along the hub row to tutorial 1's corner, onto its speed tile and into its gate.
    for (int step = 0; step < 3; ++step) PressAndRunUntil(KeyCode::RightArrow, [] { return true; });
    PressAndRunUntil(KeyCode::UpArrow, [] { return true; });
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [] { return InScene(orbeat::PlaySceneBuilder::sceneName); }, 120));
    ASSERT_EQ(orbeat::StageInfo::Ins()->trackNumber, 1);
    PressEveryNote(orbeat::TrackType::Tutorial, 1);
    ASSERT_TRUE(RunUntil([this] { return result.has_value(); }, 60 * 240));
    ASSERT_TRUE(result->isSuccess);

    // The press after the result: the ending, at once.
    ASSERT_TRUE(PressAndRunUntil(KeyCode::Space, [] { return InScene(Ending()); }, 10));
    engine.RunFrame();
    EXPECT_TRUE(orbeat::HasFlag(Store().GameProgress(), GameProgress::GreenStarEnding));
    EXPECT_FALSE(orbeat::HasFlag(Store().GameProgress(), GameProgress::YellowStarEnding));
    const auto saved = engine::Files::ReadAllText(dataDir / "GameData.json");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"gameProgress\": 255"), std::string::npos) << "the green-star ending is saved";
    EXPECT_EQ(TextKey(0), "ED_Green0");

    // And the show plays: the song runs, the dancers dance and the first text comes in.
    ASSERT_TRUE(RunToBeat(70));
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_GT(TextAlpha(0), 0.5f);
}

TEST_F(EndingRouteTest, TheEndingGateShownAfterTheEndingReplaysItAndEscapeComesBack) {
    WriteProgress(5, -1, static_cast<int>(GameProgress::GreenStarEnding));
    LoadMap();
    // Left along the hub row to the ending gate's corner, up to the gate.
    for (int step = 0; step < 3; ++step) PressAndRunUntil(KeyCode::LeftArrow, [] { return true; });
    PressAndRunUntil(KeyCode::UpArrow, [] { return true; });
    ASSERT_EQ(orbeat::WorldMapManager::Ins()->CurrentTile()->GetMapTileType(), orbeat::MapTileType::Corner);
    ASSERT_TRUE(PressAndRunUntil(KeyCode::UpArrow, [] { return InScene(Ending()); }, 120));
    engine.RunFrame();
    // Every yellow star too: the yellow ending is earned on this visit, with its texts.
    EXPECT_TRUE(orbeat::HasFlag(Store().GameProgress(), GameProgress::YellowStarEnding));
    EXPECT_EQ(TextKey(0), "ED_Yellow0");
    ASSERT_TRUE(RunToBeat(8));

    ASSERT_TRUE(PressAndRunUntil(KeyCode::Escape, [] { return InScene(orbeat::WorldMapSceneBuilder::sceneName); }, 2));
    engine.RunFrame();
    const orbeat::WorldMapManager& map = *orbeat::WorldMapManager::Ins();
    EXPECT_EQ(map.CurrentTile(), map.mapTileOrigin.Get());
    EXPECT_FALSE(map.InputOff());
}

} // namespace
} // namespace ending
