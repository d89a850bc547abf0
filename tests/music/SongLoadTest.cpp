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

namespace {

// A mono 16-bit PCM WAV file of silence.
std::string SilentWav(int seconds, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate * 2);
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    bytes += "RIFF";
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(dataBytes, 4);
    bytes.append(dataBytes, '\0');
    return bytes;
}

// What the play flow does with the clock: wait for the song, a lead-in of two real seconds (scaled time
// × pitch), then start it.
class LeadIn : public engine::Component {
public:
    int64_t playFrame = 0;
    float lengthWhenLoaded = 0.0f;

    engine::Routine Run() {
        MusicManager* music = MusicManager::Ins();
        co_await engine::WaitUntil{[music] { return music->IsAudioLoaded() || music->IsLoadFailed(); }};
        music->ThrowIfLoadFailed();
        lengthWhenLoaded = music->TotalSongLength();
        co_await engine::WaitForSeconds{2.0f * music->Pitch()};
        music->Play();
        playFrame = engine::Time::FrameCount();
    }
};

} // namespace

// A song that loads slowly from its file: the clock waits for it without running, the lead-in is real
// time whatever the pitch, and the song then beats and finishes on time.
TEST_F(SongLoadTest, SlowlyLoadingSongFromItsFileStartsAfterTheLeadIn) {
    WriteFile("Stage6_wav.wav", SilentWav(3, 8000));
    backend.VirtualAudio().SetLoadDelayFrames(10);
    music->ManualStart(6, 15, 0.0f, quarterMicroseconds, speedFactor, TrackType::Stage);
    auto* leadIn = engine::GameObject::Create("Flow")->AddComponent<LeadIn>();
    leadIn->StartRoutine(leadIn->Run());
    Frames(100);
    EXPECT_FLOAT_EQ(leadIn->lengthWhenLoaded, 3.0f);
    EXPECT_EQ(leadIn->playFrame, 0);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->SongModifiedTime(), 0.0f);
    Frames(40);
    EXPECT_NEAR(static_cast<double>(leadIn->playFrame), 10 + 120, 2) << "loaded after 10 frames, 2 s of lead-in";
    EXPECT_TRUE(music->IsPlaying());
    const int64_t started = leadIn->playFrame;
    while (finishFrames.empty() && engine::Time::FrameCount() < started + 1000) Frames(1);
    // 3 s of song at pitch 1.5 last 2 real seconds; beats every 0.5 s of song: 0, 0.5, ... 2.5.
    EXPECT_NEAR(static_cast<double>(finishFrames.at(0) - started), 120, 2);
    EXPECT_EQ(impulseFrames.size(), 6u);
    EXPECT_FLOAT_EQ(music->SongModifiedTime(), 3.0f);
}
