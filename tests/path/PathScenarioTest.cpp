#include "support/PathFixture.h"

#include "music/MusicManager.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"

#include <cmath>

using namespace pathtest;
using engine::Vector3;

namespace {

// A whole path built from a chart and moved by the music clock, frame by frame, on the headless backend.
class PathScenarioTest : public PathTest {
protected:
    PathScenarioTest() {
        engine::GameObject* object = engine::GameObject::Create("Music");
        object->AddComponent<engine::AudioSource>();
        music = object->AddComponent<orbeat::MusicManager>();
    }
    // Loads a silent song for the track and starts it once its audio has loaded.
    void StartSong() {
        constexpr int rate = 1000;
        engine::Resources::AddAudioClip(orbeat::MusicManager::SongResourcePath(TrackType::Stage, info->trackNumber),
                                        engine::AudioClip::FromSamples("song", std::vector<float>(30 * rate, 0.0f), 1, rate));
        music->ManualStart(info->trackNumber, 10, 0.0f, 500000, 4.0f, TrackType::Stage);
        for (int i = 0; i < 100 && !music->IsAudioLoaded(); ++i) engine.RunFrame();
        ASSERT_TRUE(music->IsAudioLoaded());
        music->Play();
    }
    // The adjust distance at which a sliding front note stands (its offset from its place along its right).
    static float SlideOf(const NoteParams& note) {
        const Vector3 offset = note.GetTransform()->LocalPosition() - note.targetPos;
        const float sign = note.noteType == orbeat::NoteType::FrontFromLeft ? 1.0f : -1.0f;
        return sign * Vector3::Dot(offset, note.targetRot * Vector3::Right());
    }

    orbeat::MusicManager* music = nullptr;
};

} // namespace

TEST_F(PathScenarioTest, StonesSlideInWithTheSongAndStopWhenTheClockPauses) {
    PlainTrack(Coordinate::Straight);
    Build(Plain({960, 1440, 1920, 2400, 2880, 3360}));
    for (int i = 1; i < Count(); ++i) Note(i).StonePivotTrans()->GetGameObject()->SetActive(true);
    StartSong();
    ASSERT_NO_FATAL_FAILURE();
    float previous = music->SongModifiedDistance();
    for (int frame = 0; frame < 40; ++frame) {
        engine.RunFrame();
        const float now = music->SongModifiedDistance();
        for (int i = 1; i < Count(); ++i) {
            // Each stone stands where this frame's or the previous frame's song distance puts it.
            const float slide = SlideOf(Note(i));
            const bool matches = std::abs(slide - (now - Note(i).noteRealDistance)) < 1e-3f ||
                                 std::abs(slide - (previous - Note(i).noteRealDistance)) < 1e-3f;
            EXPECT_TRUE(matches) << "note " << i << " frame " << frame << " slide " << slide << " song " << now;
        }
        previous = now;
    }
    ASSERT_GT(previous, 0.5f);

    music->PauseIfPlaying();
    engine.RunFrame();
    std::vector<Vector3> held;
    for (int i = 1; i < Count(); ++i) held.push_back(Note(i).GetTransform()->LocalPosition());
    for (int frame = 0; frame < 10; ++frame) engine.RunFrame();
    for (int i = 1; i < Count(); ++i) EXPECT_EQ(Note(i).GetTransform()->LocalPosition(), held[i - 1]) << i;
}
