#include "support/WorldMapFixture.h"

using namespace worldmap;

namespace {

// A gate above its speed tile, above the origin.
const std::vector<std::string> gateMap = {"G",
                                          "S",
                                          "O"};

class SpeedTileTest : public WorldMapTest {
protected:
    void BuildGate(TrackType type, int number) {
        Build(gateMap, [this, type, number] {
            SetTrack(Tile(0, 2), type, number);
            SetTrack(Tile(0, 1), type, number);
        });
    }
    orbeat::MapTileChangeParams& Speed() { return *SpeedTile(0, 1); }
    orbeat::TextChanger& Label() { return *Speed().speedTextObj->GetComponent<orbeat::TextChanger>(); }
};

// On the speed tile of a cleared stage, left and right presses choose a speed of 1.0 to 3.0 times, shown on
// its label; the gate plays the stage at the speed chosen. A stage not cleared yet has neither arrows nor
// label on its speed tile and is always played at normal speed.
struct SpeedCase {
    const char* name;
    bool isCleared;
    std::vector<std::pair<KeyCode, int>> presses; // key, times
    int speed;
    std::vector<std::string> label;
};

TEST_F(SpeedTileTest, LeftAndRightChooseTheSpeedThatTheGatePlays) {
    const SpeedCase cases[] = {
        {"Left at normal speed", true, {{KeyCode::LeftArrow, 1}}, 10, {"1.0"}},
        {"25 × Right", true, {{KeyCode::RightArrow, 25}}, 30, {"3.0"}},
        {"7 × Right, 2 × Left", true, {{KeyCode::RightArrow, 7}, {KeyCode::LeftArrow, 2}}, 15, {"1.5"}},
        {"a stage not cleared yet", false, {{KeyCode::RightArrow, 3}}, 10, {}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.isCleared) progress.stageDatas[9].stars = 1;
        EarlierStageInfo().songSpeed = 25;
        BuildGate(TrackType::Stage, 9);
        for (const auto& sign : {Speed().leftArrow, Speed().rightArrow, Speed().speedTextObj})
            EXPECT_EQ(sign->ActiveSelf(), c.isCleared);
        Press(KeyCode::UpArrow);
        ASSERT_EQ(CurrentKey(), Vector3Int(0, 0, 1));
        for (const auto& [key, times] : c.presses)
            for (int i = 0; i < times; ++i) Press(key);
        EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 1));
        EXPECT_EQ(Speed().SongSpeed(), c.speed);
        EXPECT_EQ(Label().AdditionalTexts(), c.label);
        if (c.isCleared) {
            const auto& lastKey = c.presses.back().first;
            const auto& arrow = lastKey == KeyCode::LeftArrow ? Speed().leftArrow : Speed().rightArrow;
            EXPECT_TRUE(arrow->GetComponent<engine::ClipPlayer>()->IsPlaying()) << "the arrow of the press plays";
        }
        Press(KeyCode::UpArrow);
        EXPECT_EQ(Info().songSpeed, c.speed);
        EXPECT_TRUE(RunUntil([this] { return SceneLoaded("PlayScene"); }, 120));
    }
}

// With the preview setting on, the speed tile in front of a gate pauses the map music and plays the gate's
// song from its second bar; stepping off (or escaping) stops it and the map music goes on where it was.
// Standing there again plays the same clip from the second bar, without loading it again.
struct PreviewCase {
    const char* name;
    TrackType type;
    int number;
    const char* path;
    int bpm;
    bool isThreeBeat;
    float offset;
};

TEST_F(SpeedTileTest, TheSpeedTilePreviewsTheGatesSongFromItsSecondBar) {
    const PreviewCase cases[] = {
        {"stage 9, 4/4 at 120", TrackType::Stage, 9, "Tracks/Stage9_wav", 120, false, 2.0f},
        {"stage 38, 3/4 at 160", TrackType::Stage, 38, "Tracks/Stage38_wav", 160, true, 1.125f},
        {"tutorial 1, 4/4 at 120", TrackType::Tutorial, 1, "Tracks/Tutorial1_wav", 120, false, 2.0f},
    };
    constexpr float step = 0.03f; // a little over the players' reporting step of 1024 samples at 44.1 kHz
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        settings.isMusicPreview = true;
        settings.volumeMusic = 7;
        const std::shared_ptr<engine::AudioClip> song = Silence(c.path, 10.0f);
        engine::Resources::AddAudioClip(c.path, song);
        BuildGate(c.type, c.number);
        const orbeat::SongInfo info = Info().GetSongInfo(c.number, c.type);
        ASSERT_EQ(info.bPM, c.bpm);
        ASSERT_EQ(info.isThreeBeat, c.isThreeBeat);
        EXPECT_TRUE(musicPlayer->IsPlaying());
        EXPECT_FLOAT_EQ(musicPlayer->Volume(), 0.7f);
        EXPECT_FLOAT_EQ(previewPlayer->Volume(), 0.7f);
        Frames(30);

        Press(KeyCode::UpArrow);
        const float pausedAt = musicPlayer->Time();
        EXPECT_FALSE(musicPlayer->IsPlaying());
        EXPECT_GT(pausedAt, 0.4f);
        EXPECT_TRUE(previewPlayer->IsPlaying());
        EXPECT_EQ(previewPlayer->Clip(), song);
        EXPECT_NEAR(previewPlayer->Time(), c.offset, step);
        Frames(30);
        EXPECT_NEAR(previewPlayer->Time(), c.offset + 0.5f, step);
        EXPECT_EQ(musicPlayer->Time(), pausedAt) << "the map music waits";

        Press(KeyCode::DownArrow);
        EXPECT_FALSE(previewPlayer->IsPlaying());
        EXPECT_TRUE(musicPlayer->IsPlaying());
        EXPECT_NEAR(musicPlayer->Time(), pausedAt, step) << "and goes on where it was";

        engine::Resources::AddAudioClip(c.path, Silence("another song", 10.0f));
        Frames(10);
        Press(KeyCode::UpArrow);
        EXPECT_TRUE(previewPlayer->IsPlaying());
        EXPECT_EQ(previewPlayer->Clip(), song) << "the clip of the last preview is played again";
        EXPECT_NEAR(previewPlayer->Time(), c.offset, step);
        EXPECT_FALSE(musicPlayer->IsPlaying());

        Press(KeyCode::Escape);
        EXPECT_FALSE(previewPlayer->IsPlaying());
        EXPECT_TRUE(musicPlayer->IsPlaying());
    }
}

TEST_F(SpeedTileTest, WithoutThePreviewSettingTheMapMusicPlaysOn) {
    engine::Resources::AddAudioClip("Tracks/Stage9_wav", Silence("Stage9", 10.0f));
    BuildGate(TrackType::Stage, 9);
    Frames(10);
    Press(KeyCode::UpArrow);
    ASSERT_EQ(CurrentKey(), Vector3Int(0, 0, 1));
    EXPECT_TRUE(musicPlayer->IsPlaying());
    EXPECT_FALSE(previewPlayer->IsPlaying());
    EXPECT_EQ(previewPlayer->Clip(), nullptr);
}

} // namespace
