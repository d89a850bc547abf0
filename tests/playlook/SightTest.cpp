#include "PlayLookFixture.h"

#include "core/GameTypes.h"
#include "content/PlayCameraFraming.h"
#include "content/SceneryCorridor.h"
#include "environment/BGStatus.h"
#include "ui/HitErrorBar.h"
#include "ui/PlayInfoBox.h"

#include "engine/Camera.h"

#include <algorithm>
#include <string>
#include <utility>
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
    // Room kept on the screen between a piece of scenery and a stone, viewport units.
    static constexpr float sceneryRoom = 0.01f;

    static std::string Lens() {
        const auto* f = engine::Camera::Main()->GetGameObject()->GetComponent<orbeat::PlayCameraFraming>();
        const auto e = engine::Camera::Main()->GetTransform()->LocalEulerAngles();
        return " lens target " + std::to_string(f->TargetPitch()) + "/" + std::to_string(f->TargetYaw()) + "/" + std::to_string(f->TargetFieldOfView()) +
               " now " + std::to_string(e.x) + "/" + std::to_string(e.y) + "/" + std::to_string(engine::Camera::Main()->FieldOfView());
    }
    struct Tally {
        int looks = 0, stones = 0, hidden = 0, outside = 0, covered = 0, crowded = 0, heartsCovered = 0;
        std::string firstHidden, firstOutside, firstCovered, firstCrowded, firstHeartsCovered;
        float nearestScenery = 1e9f; // the smallest room seen between a piece and a stone, viewport units
        static void Note(int& counter, std::string& first, const std::string& what) {
            ++counter;
            if (first.empty()) first = what;
        }
    };

    // Every stone due in the next aheadSeconds of song (and at least the next fewestStones) is shown and
    // will stand inside the screen, clear of the info box, the hint, the hearts and the pause button.
    void Look(Tally& tally) {
        if (!Flow().IsStartCountEnd()) return;
        ++tally.looks;
        const orbeat::MusicManager& music = *orbeat::MusicManager::Ins();
        const float ahead = music.SongModifiedDistance() + aheadSeconds * orbeat::MidiManager::Ins()->SpeedFactor();
        // The hearts while their row stands at its place (a row hopping away is getting out of the way).
        const auto* row = Judge().heartsParentObj->GetComponentInChildren<orbeat::HeartDisplayPlacement>(true);
        const bool rowStands = row && row->GetTransform()->LocalScale().x > 0.99f;
        const std::vector<ScreenBox> keepOut = {RectOnScreen(*orbeat::PlayInfoBox::Ins()->GetComponent<engine::RectTransform>()),
                                                HintOnScreen(), rowStands ? HeartsOnScreen() : ScreenBox{}, PauseButtonOnScreen()};
        const char* keepOutNames[] = {"info box", "hint", "hearts", "pause button"};
        // The standing hearts are not covered by the overlay either, nor do they cover the hit-error bar.
        const orbeat::HitErrorBar* bar = orbeat::HitErrorBar::Ins();
        const ScreenBox barBox = bar && Shown(bar->barObj.Get()) ? RectOnScreen(*bar->barObj->GetComponent<engine::RectTransform>()) : ScreenBox{};
        const std::pair<const char*, const ScreenBox*> overlay[] = {{"info box", &keepOut[0]}, {"hint", &keepOut[1]}, {"pause button", &keepOut[3]},
                                                                     {"hit-error bar", &barBox}};
        for (const auto& [name, box] : overlay)
            if (rowStands && !Empty(*box) && box->Overlaps(keepOut[2]))
                tally.Note(tally.heartsCovered, tally.firstHeartsCovered, std::string("the hearts ") + keepOut[2].Text() + " and the " + name + " " +
                                                                              box->Text() + " at " + std::to_string(music.SongModifiedTime()) + " s");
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
                tally.Note(tally.covered, tally.firstCovered, what + " under the " + keepOutNames[k] + " " + keepOut[k].Text() + " stone " + stone.Text() + Lens());
            }
        }
        LookAtScenery(tally);
    }

    // No piece of the background's scenery stands on the screen within sceneryRoom of the stone under the
    // character, of a stone due in the next aheadSeconds (at least the next fewestStones) or of any stone shown
    // ahead, as those stones will stand and, for those shown, where they are now (a stone reaching nearer
    // than the camera's near plane is cut off);
    // a piece that is shrinking out of the way is let be.
    static void LookAtScenery(Tally& tally) {
        const orbeat::BGStatus* background = orbeat::BGStatus::Ins();
        const auto* corridor = background ? background->GetComponent<orbeat::SceneryCorridor>() : nullptr;
        ASSERT_NE(corridor, nullptr);
        std::vector<ScreenBox> pieces;
        for (size_t i = 0; i < corridor->PieceCount(); ++i) {
            const engine::GameObject* piece = corridor->Piece(i)->GetGameObject();
            if (!Shown(piece) || corridor->IsLeaving(i)) continue;
            const ScreenBox box = MeshesOnScreen(piece);
            if (!Empty(box) && box.maxX > 0.0f && box.minX < 1.0f && box.maxY > 0.0f && box.minY < 1.0f) pieces.push_back(box);
        }
        const orbeat::MusicManager& music = *orbeat::MusicManager::Ins();
        const float ahead = music.SongModifiedDistance() + aheadSeconds * orbeat::MidiManager::Ins()->SpeedFactor();
        const int upcoming = Judge().UpcomingNoteNumber();
        for (int i = std::max(1, upcoming - 1); i < static_cast<int>(NoteParams::noteList.size()); ++i) {
            const NoteParams& note = *NoteParams::noteList.at(static_cast<size_t>(i));
            const bool shown = note.StonePivotTrans()->GetGameObject()->ActiveInHierarchy();
            if (i - upcoming >= fewestStones && note.noteDistance > ahead && !shown) break;
            bool whole = false;
            ScreenBox resting = RestingStone(note, &whole);
            // A shown stone where it is now as well, while it swings or slides in.
            bool wholeNow = false;
            ScreenBox now = shown ? StoneNow(note, &wholeNow) : ScreenBox{};
            for (ScreenBox stone : {whole ? resting : ScreenBox{}, wholeNow ? now : ScreenBox{}}) {
            if (Empty(stone)) continue;
            // Only what the screen shows of it.
            stone.minX = std::max(stone.minX, 0.0f);
            stone.minY = std::max(stone.minY, 0.0f);
            stone.maxX = std::min(stone.maxX, 1.0f);
            stone.maxY = std::min(stone.maxY, 1.0f);
            if (Empty(stone) || stone.minY > stone.maxY) continue;
            for (const ScreenBox& piece : pieces) {
                const float room = std::max({piece.minX - stone.maxX, stone.minX - piece.maxX, piece.minY - stone.maxY, stone.minY - piece.maxY});
                tally.nearestScenery = std::min(tally.nearestScenery, room);
                if (room < sceneryRoom)
                    tally.Note(tally.crowded, tally.firstCrowded, "a piece of scenery " + piece.Text() + " beside note " + std::to_string(i) + " " +
                                                                      stone.Text() + " at " + std::to_string(music.SongModifiedTime()) + " s");
            }
            }
        }
    }
};

std::string TrackName(const ::testing::TestParamInfo<Track>& info) {
    const char* kind = info.param.type == TrackType::Tutorial ? "Tutorial" : info.param.type == TrackType::Special ? "Special" : "Stage";
    return kind + std::to_string(info.param.number);
}

} // namespace

// Over the whole song of every track, auto-played: every stone of the next 1.5 s of song (and never fewer
// than the next three) is shown and stands inside the screen, clear of the info box, the hint, the hearts
// and the pause button, the standing hearts stand clear of the info box, the hint, the pause button and the hit-error bar, and no piece of scenery stands beside the stones the player sees. The tracks take the zoom settings and the song speeds 1.0, 2.0 and 3.0 in turn, so that each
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
    EXPECT_EQ(tally.heartsCovered, 0) << tally.firstHeartsCovered;
    EXPECT_EQ(tally.crowded, 0) << tally.firstCrowded << " (nearest " << tally.nearestScenery << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, SightTest, ::testing::ValuesIn(EveryTrack()), TrackName);
