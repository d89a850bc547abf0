#include "MusicFixture.h"

#include "music/SongLoadError.h"

#include "engine/Ref.h"

#include <fstream>

using namespace musictest;
using orbeat::MusicManager;
using orbeat::SongLoadError;
using orbeat::TrackType;

namespace {

class SongLoadTest : public MusicTest {
protected:
    SongLoadTest() {
        std::filesystem::create_directories(assetDir / "Tracks");
        engine::Resources::SetRoots({assetDir});
    }
    ~SongLoadTest() override {
        engine::Resources::SetRoots(savedRoots);
        std::error_code ignored;
        std::filesystem::remove_all(assetDir, ignored);
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(assetDir / "Tracks" / name, std::ios::binary) << bytes;
    }
    // The error ManualStart raises for a stage song, or an empty optional when it raises none.
    std::optional<SongLoadError> ManualStartError(TrackType type, int stageNumber) {
        try {
            music->ManualStart(stageNumber, 10, 0.0f, quarterMicroseconds, speedFactor, type);
        } catch (const SongLoadError& error) {
            return error;
        }
        return std::nullopt;
    }

    const std::vector<std::filesystem::path> savedRoots = engine::Resources::Roots();
    const std::filesystem::path assetDir = dataDir / "assets";
};

} // namespace

TEST_F(SongLoadTest, SongsAreFoundByTrackTypeAndNumber) {
    EXPECT_EQ(MusicManager::SongResourcePath(TrackType::Stage, 12), "Tracks/Stage12_wav");
    EXPECT_EQ(MusicManager::SongResourcePath(TrackType::Tutorial, 0), "Tracks/Tutorial0_wav");
    EXPECT_EQ(MusicManager::SongResourcePath(TrackType::Special, 1), "Tracks/StageSpecial1_wav");
}

// A missing song is an error naming its path, of a type the scene set-up also catches as a resource error.
TEST_F(SongLoadTest, MissingSongIsAnErrorNamingItsPath) {
    const struct {
        TrackType type;
        int number;
        const char* path;
    } cases[] = {{TrackType::Stage, 7, "Tracks/Stage7_wav"},
                 {TrackType::Tutorial, 2, "Tracks/Tutorial2_wav"},
                 {TrackType::Special, 1, "Tracks/StageSpecial1_wav"}};
    for (const auto& c : cases) {
        const auto error = ManualStartError(c.type, c.number);
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_EQ(error->Path(), c.path);
        EXPECT_NE(std::string(error->what()).find(c.path), std::string::npos);
    }
    EXPECT_THROW(music->ManualStart(3, 10, 0.0f, quarterMicroseconds, speedFactor, TrackType::Stage),
                 engine::ResourceError);
    EXPECT_FALSE(music->IsAudioLoaded());
}

TEST_F(SongLoadTest, SongThatCannotBeDecodedIsAnErrorNamingItsPath) {
    WriteFile("Stage4_wav.wav", "RIFF this is not audio at all");
    const auto error = ManualStartError(TrackType::Stage, 4);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Path(), "Tracks/Stage4_wav");
    EXPECT_TRUE(music->IsLoadFailed());
    EXPECT_FALSE(music->IsAudioLoaded());
}

// A song that fails while loading in the background: the clock says so instead of leaving its callers
// waiting for a load that never comes, and playing it anyway neither crashes nor hangs.
TEST_F(SongLoadTest, SongThatFailsWhileLoadingIsReportedNotAwaitedForever) {
    WriteFile("Stage5_wav.wav", std::string(4096, '\x7f'));
    backend.VirtualAudio().SetLoadDelayFrames(3);
    ASSERT_FALSE(ManualStartError(TrackType::Stage, 5).has_value());
    EXPECT_FALSE(music->IsLoadFailed());
    EXPECT_NO_THROW(music->ThrowIfLoadFailed());
    int frames = 0;
    while (!music->IsAudioLoaded() && !music->IsLoadFailed() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(music->IsAudioLoaded());
    try {
        music->ThrowIfLoadFailed();
        ADD_FAILURE() << "expected an error";
    } catch (const SongLoadError& error) {
        EXPECT_EQ(error.Path(), "Tracks/Stage5_wav");
    }
    music->Play();
    Frames(3);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(finishFrames.size(), 1u);
}

TEST_F(SongLoadTest, LatencySceneWithoutAClipOnItsPlayerIsAnError) {
    const auto error = ManualStartError(TrackType::Latency, 0);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Path(), "Music");
}

TEST_F(SongLoadTest, ClockWithoutAnAudioPlayerIsAMissingReference) {
    auto* lone = engine::GameObject::Create("Lone")->AddComponent<MusicManager>();
    EXPECT_THROW(lone->ManualStart(1, 10, 0.0f, quarterMicroseconds, speedFactor, TrackType::Stage),
                 engine::MissingReference);
    EXPECT_TRUE(lone->IsLoadFailed());
    EXPECT_NO_THROW(lone->PauseIfPlaying());
    EXPECT_NO_THROW(lone->Stop());
}
