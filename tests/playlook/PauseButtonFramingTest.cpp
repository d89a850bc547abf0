#include "PlayLookFixture.h"

#include "content/PlayCameraFraming.h"

#include "engine/Camera.h"

#include <string>

namespace {

using orbeat::NoteParams;

class PauseButtonFramingTest : public playlook::PlayLookTest {
protected:
    // Looks at a stage that curves sideways over the first half minute of its song with a pause button
    // grown over the screen's top right, where the path often runs: the number of looks in which a stone of
    // the next 1.5 s of song (at least the next three) stands under it.
    int LooksUnderTheButton(int stage, bool keptClear) {
        Select(orbeat::TrackType::Stage, stage);
        StartPlay();
        Frames(3);
        engine::RectTransform& button = *Overlay().pauseButton->GetComponent<engine::RectTransform>();
        button.SetSizeDelta({500.0f, 300.0f});
        if (!keptClear) engine::Camera::Main()->GetGameObject()->GetComponent<orbeat::PlayCameraFraming>()->pauseButton = nullptr;
        int under = 0;
        PlayUntil(30.0, 1, [&] {
            if (!Flow().IsStartCountEnd()) return;
            const playlook::ScreenBox box = RectOnScreen(button);
            const orbeat::MusicManager& music = *orbeat::MusicManager::Ins();
            const float ahead = music.SongModifiedDistance() + 1.5f * orbeat::MidiManager::Ins()->SpeedFactor();
            const int first = Judge().UpcomingNoteNumber();
            for (int i = first; i < static_cast<int>(NoteParams::noteList.size()); ++i) {
                const NoteParams& note = *NoteParams::noteList.at(static_cast<size_t>(i));
                if (i - first >= 3 && note.noteDistance > ahead) break;
                if (RestingStone(note).Overlaps(box)) {
                    ++under;
                    break;
                }
            }
        });
        return under;
    }
};

} // namespace

// On three stages curving sideways, each path its own: the lens keeps the next stones out from under the
// pause button (below it or beside it) where they would pass under it; without it as a keep-out they do,
// on one path or another.
TEST_F(PauseButtonFramingTest, TheNextStonesKeepOutFromUnderThePauseButton) {
    int underWithout = 0;
    for (const int stage : {13, 15, 17}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        underWithout += LooksUnderTheButton(stage, false);
        EXPECT_EQ(LooksUnderTheButton(stage, true), 0);
    }
    EXPECT_GT(underWithout, 20);
}
