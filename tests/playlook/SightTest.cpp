#include "PlayLookFixture.h"

#include "core/GameTypes.h"
#include "content/PlayCameraFraming.h"
#include "ui/PlayInfoBox.h"

#include "engine/Camera.h"
#include "engine/Matrix4x4.h"
#include "engine/TransformMatrix.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using orbeat::NoteParams;
using orbeat::TrackType;
using playlook::ScreenBox;

struct Track {
    TrackType type;
    int number;
};

std::vector<Track> EveryTrack() {
    std::vector<Track> tracks;
    for (int i = 0; i < orbeat::tutorialTrackCount; ++i) tracks.push_back({TrackType::Tutorial, i});
    for (int i = 0; i < orbeat::stageTrackCount; ++i) tracks.push_back({TrackType::Stage, i});
    tracks.push_back({TrackType::Special, 0});
    return tracks;
}

class SightTest : public playlook::PlayLookTest, public ::testing::WithParamInterface<Track> {
protected:
    // Song seconds of what comes that must be in view, the fewest stones, and the screen's edge kept free.
    static constexpr float aheadSeconds = 1.5f;
    static constexpr int fewestStones = 3;
    static constexpr float edge = 0.02f;
    static constexpr float heartsMoment = 0.25f;

    // A stone where it will stand: its top face.
    static ScreenBox RestingStone(const NoteParams& note) {
        const engine::Transform* frame = note.GetTransform()->Parent();
        const engine::Transform& pivot = *note.StonePivotTrans();
        const engine::Matrix4x4 resting = (frame ? engine::LocalToWorldMatrix(*frame) : engine::Matrix4x4::Identity()) *
                                          engine::Matrix4x4::TRS(note.targetPos, note.targetRot, engine::Vector3::One()) *
                                          engine::Matrix4x4::TRS(pivot.LocalPosition(), pivot.LocalRotation(), pivot.LocalScale());
        ScreenBox box;
        for (float x : {-0.4f, 0.4f})
            for (float z : {-0.4f, 0.4f}) box.Add(resting.MultiplyPoint({x, 0.0f, z}));
        return box;
    }

    static std::string Lens() {
        const auto* f = engine::Camera::Main()->GetGameObject()->GetComponent<orbeat::PlayCameraFraming>();
        const auto e = engine::Camera::Main()->GetTransform()->LocalEulerAngles();
        return " lens target " + std::to_string(f->TargetPitch()) + "/" + std::to_string(f->TargetYaw()) + "/" + std::to_string(f->TargetFieldOfView()) +
               " now " + std::to_string(e.x) + "/" + std::to_string(e.y) + "/" + std::to_string(engine::Camera::Main()->FieldOfView());
    }
    struct Tally {
        int looks = 0, stones = 0, hidden = 0, outside = 0, covered = 0;
        std::map<int, float> underHearts; // song seconds each note has stood under the hearts without a break
        std::string firstHidden, firstOutside, firstCovered;
        static void Note(int& counter, std::string& first, const std::string& what) {
            ++counter;
            if (first.empty()) first = what;
        }
    };

    // Every stone due in the next aheadSeconds of song (and at least the next fewestStones) is shown and
    // will stand inside the screen, clear of the info box, the hint and the hearts.
    void Look(Tally& tally) {
        if (!Flow().IsStartCountEnd()) return;
        ++tally.looks;
        const orbeat::MusicManager& music = *orbeat::MusicManager::Ins();
        const float ahead = music.SongModifiedDistance() + aheadSeconds * orbeat::MidiManager::Ins()->SpeedFactor();
        // The hearts while their row stands at its place (a row hopping away is getting out of the way).
        const auto* row = Judge().heartsParentObj->GetComponentInChildren<orbeat::HeartDisplayPlacement>(true);
        const bool rowStands = row && row->GetTransform()->LocalScale().x > 0.99f;
        const std::vector<ScreenBox> keepOut = {RectOnScreen(*orbeat::PlayInfoBox::Ins()->GetComponent<engine::RectTransform>()),
                                                HintOnScreen(), rowStands ? HeartsOnScreen() : ScreenBox{}};
        const char* keepOutNames[] = {"info box", "hint", "hearts"};
        std::set<int> underNow;
        const int first = Judge().UpcomingNoteNumber();
        for (int i = first; i < static_cast<int>(NoteParams::noteList.size()); ++i) {
            const NoteParams& note = *NoteParams::noteList.at(static_cast<size_t>(i));
            if (i - first >= fewestStones && note.noteDistance > ahead) break;
            ++tally.stones;
            const std::string what = "note " + std::to_string(i) + " (due in " +
                                     std::to_string((note.noteDistance - music.SongModifiedDistance()) / orbeat::MidiManager::Ins()->SpeedFactor()) +
                                     " s) at " + std::to_string(music.SongModifiedTime()) + " s";
            if (!note.StonePivotTrans()->GetGameObject()->ActiveInHierarchy()) {
                tally.Note(tally.hidden, tally.firstHidden, what + " not shown yet");
                continue;
            }
            const ScreenBox stone = RestingStone(note);
            if (Empty(stone) || stone.minX < edge || stone.maxX > 1.0f - edge || stone.minY < edge || stone.maxY > 1.0f - edge) {
                tally.Note(tally.outside, tally.firstOutside, what + " stands at " + stone.Text() + Lens());
                continue;
            }
            for (size_t k = 0; k < keepOut.size(); ++k) {
                if (Empty(keepOut[k]) || !stone.Overlaps(keepOut[k])) continue;
                // The row of hearts looks at the path ten times a second and hops out of the way: a stone may
                // stand under it only for a moment at a time.
                if (k == 2) {
                    underNow.insert(i);
                    if ((tally.underHearts[i] += music.DeltaSongTime()) <= heartsMoment) continue;
                }
                tally.Note(tally.covered, tally.firstCovered, what + " under the " + keepOutNames[k] + " " + keepOut[k].Text());
            }
        }
        std::erase_if(tally.underHearts, [&underNow](const auto& entry) { return !underNow.contains(entry.first); });
    }
};

std::string TrackName(const ::testing::TestParamInfo<Track>& info) {
    const char* kind = info.param.type == TrackType::Tutorial ? "Tutorial" : info.param.type == TrackType::Special ? "Special" : "Stage";
    return kind + std::to_string(info.param.number);
}

} // namespace

// Over the whole song of every track, auto-played: every stone of the next 1.5 s of song (and never fewer
// than the next three) is shown and stands inside the screen, clear of the info box, the hint and the
// hearts. The tracks take the zoom settings and the song speeds 1.0, 2.0 and 3.0 in turn, so that each
// world is seen with every zoom at every speed; landscape, and every fourth track in portrait.
TEST_P(SightTest, WhatComesStaysInView) {
    const Track track = GetParam();
    const int index = track.type == TrackType::Tutorial  ? track.number
                      : track.type == TrackType::Special ? orbeat::tutorialTrackCount + orbeat::stageTrackCount
                                                         : orbeat::tutorialTrackCount + track.number;
    const orbeat::Zoom zooms[] = {orbeat::Zoom::Normal, orbeat::Zoom::In, orbeat::Zoom::Out};
    const int speeds[] = {10, 20, 30};
    SetZoom(zooms[index % 3]);
    const int speed = speeds[(index / 3) % 3];
    if (index % 4 == 3) SetScreen(720, 1280);
    SCOPED_TRACE("zoom " + std::to_string(index % 3) + ", speed " + std::to_string(speed) + (index % 4 == 3 ? ", portrait" : ""));
    backend.SetFrameTime(1.0f / 30.0f);
    Select(track.type, track.number, speed);
    StartPlay();
    Tally tally;
    PlayUntil(1000.0, 1, [&] { Look(tally); });
    EXPECT_TRUE(Flow().IsFinished());
    EXPECT_GT(tally.looks, 100);
    EXPECT_EQ(tally.hidden, 0) << tally.firstHidden << " (" << tally.stones << " stones looked at)";
    EXPECT_EQ(tally.outside, 0) << tally.firstOutside;
    EXPECT_EQ(tally.covered, 0) << tally.firstCovered;
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, SightTest, ::testing::ValuesIn(EveryTrack()), TrackName);
