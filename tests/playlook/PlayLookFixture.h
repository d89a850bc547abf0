/*
 * Drives the game engine without a window through a chosen track and measures where things land on
 * the screen. A test first calls Select, which fills in the stage info and the song, then
 * StartPlay, which loads the play scene, and then runs frames with Frames or PlayUntil. The
 * measuring helpers project world corners or overlay rectangles into a ScreenBox in viewport
 * units, so stones, scenery, hearts and buttons can be compared directly. Something hidden yields
 * an empty box rather than a failure. The game is reached through its singletons, so these helpers
 * need a loaded play.
 */
#pragma once

#include "LookSeed.h"
#include "support/ScreenBox.h"

#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "content/Content.h"
#include "content/PlaySceneBuilder.h"
#include "music/MusicManager.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "play/Composer.h"
#include "play/HeartDisplayPlacement.h"
#include "ui/PlayUIManager.h"
#include "ui/UIManager.h"

#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Matrix4x4.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace playlook {

// A play of a packaged stage's real chart, auto-played headless with a silent song, and the screen boxes of
// what the player must be able to read, seen through the play camera.
class PlayLookTest : public ::testing::Test {
protected:
    // Process id and test name together keep tests that run side by side in separate processes
    // from sharing a folder.
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                    ("orbeat-playlook-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared before engine, which is built on it: members are destroyed in reverse order, so the
    // backend outlives the engine.
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};

    PlayLookTest() {
        engine::Files::SetDataFolders(dataDir, dataDir);
        orbeat::Content::RegisterAll();
        // These two scenes get builders that do nothing, so a play that moves on to one of them
        // builds no content there.
        engine::SceneManager::Register("WorldMapScene", [] {});
        engine::SceneManager::Register("EndingScene", [] {});
        // Seeded before any play starts, so a run with the same seed draws the same random
        // numbers.
        engine::Random::InitState(Seed());
        SetScreen(1280, 720);
    }
    ~PlayLookTest() override {
        // Added resources are reached through static calls, not through this fixture's engine, so
        // the clip from Select is dropped here before the next test.
        engine::Resources::ClearAdded();
        std::error_code ignored;
        // The error_code overload reports failure through its argument instead of throwing, which
        // matters in a destructor; a folder that was never created is not an error.
        std::filesystem::remove_all(dataDir, ignored);
    }

    // The seed of the plays' paths (ORBEAT_LOOK_SEED tries others).
    static uint32_t Seed() { return LookSeed(2323u); }
    static void SetScreen(int width, int height) { engine::Screen::SetResolution(width, height, false); }
    // Steps the option forward until it matches, at most three times, and takes no step when the
    // zoom is already right.
    static void SetZoom(orbeat::Zoom zoom) {
        orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
        for (int i = 0; i < 3 && settings.UserSetting().zoom != zoom; ++i)
            settings.SetOptionIndex(orbeat::OptionItem::Zoom, true);
    }
    // Selects a packaged track as its gate would, at songSpeed tenths, with a silent song long enough for it.
    void Select(orbeat::TrackType type, int number, int songSpeed = 10, bool autoPlay = true) {
        orbeat::StageInfo& info = *orbeat::StageInfo::Ins();
        info.SetTrackType(type);
        info.trackNumber = number;
        info.songSpeed = songSpeed;
        info.SetIsAutoPlay(autoPlay);
        orbeat::TrackShapes::Apply(info, type, number);
        // The clip is registered under a name built from family and number: stage 13 gives
        // "Tracks/Stage13_wav", special track 0 gives "Tracks/StageSpecial0_wav".
        const std::string family = type == orbeat::TrackType::Tutorial ? "Tutorial" : (type == orbeat::TrackType::Special ? "StageSpecial" : "Stage");
        // One channel at 2000 samples a second for 420 s makes 840,000 zeros; the low rate keeps
        // the long silence small.
        engine::Resources::AddAudioClip("Tracks/" + family + std::to_string(number) + "_wav",
                                        engine::AudioClip::FromSamples("song", std::vector<float>(2000 * 420, 0.0f), 1, 2000));
    }
    void StartPlay() { engine.LoadSceneImmediately(orbeat::PlaySceneBuilder::sceneName); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Runs frames until the song has reached seconds (or the play has ended), calling look every few frames
    // once the song plays.
    template <typename Look>
    void PlayUntil(double seconds, int framesBetweenLooks, Look look) {
        // The cap turns a song that never advances into a test failure instead of an endless loop.
        for (int frame = 0; frame < 400000; ++frame) {
            engine.RunFrame();
            const orbeat::MusicManager* music = orbeat::MusicManager::Ins();
            if (!music) continue;
            // Checked before look, so the frame that reaches the end is not looked at. A finished
            // flag counts only after the first second of song. With a target beyond the song's
            // end, the finish is what stops the loop.
            if (music->SongModifiedTime() >= seconds || (Flow().IsFinished() && music->SongModifiedTime() > 1.0)) return;
            // framesBetweenLooks must not be zero; 1 looks at every frame while the music plays.
            if (music->IsPlaying() && frame % framesBetweenLooks == 0) look();
        }
        // FAIL returns from this function only, so the calling test carries on after it.
        FAIL() << "the song never reached " << seconds << " s";
    }

    static orbeat::Composer& Judge() { return *orbeat::Composer::Ins(); }
    static orbeat::PlayUIManager& Flow() { return *orbeat::PlayUIManager::Ins(); }
    static orbeat::UIManager& Overlay() { return *orbeat::UIManager::Ins(); }

    // The screen box of every mesh drawn under object (the corners of each mesh's bounds).
    static ScreenBox MeshesOnScreen(const engine::GameObject* object) {
        ScreenBox box;
        // Passing false leaves out inactive children, so a piece that is switched off adds
        // nothing.
        for (const auto* filter : object->GetComponentsInChildren<engine::MeshFilter>(false)) {
            const auto* mesh = filter->SharedMesh().get();
            if (!mesh || mesh->Indices().empty()) continue;
            const engine::Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
            // The eight corners of the local bounds are taken to the world one by one, so a turned
            // mesh is still enclosed, though the box can be larger than its outline.
            const engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*filter->GetTransform());
            for (float x : {lo.x, hi.x})
                for (float y : {lo.y, hi.y})
                    for (float z : {lo.z, hi.z}) box.Add(toWorld.MultiplyPoint({x, y, z}));
        }
        return box;
    }
    // A stone where it will stand: its top face (with whole, whether all of it lies beyond the camera's near
    // plane).
    static ScreenBox RestingStone(const orbeat::NoteParams& note, bool* whole = nullptr) {
        const engine::Transform* frame = note.GetTransform()->Parent();
        const engine::Transform& pivot = *note.StonePivotTrans();
        // Read right to left: pivot to note, note at its target place, then the parent's frame.
        // Using the target instead of the note's current transform gives the same resting place
        // while the stone is still moving in.
        const engine::Matrix4x4 resting = (frame ? engine::LocalToWorldMatrix(*frame) : engine::Matrix4x4::Identity()) *
                                          engine::Matrix4x4::TRS(note.targetPos, note.targetRot, engine::Vector3::One()) *
                                          engine::Matrix4x4::TRS(pivot.LocalPosition(), pivot.LocalRotation(), pivot.LocalScale());
        ScreenBox box;
        if (whole) *whole = true;
        for (float x : {-0.4f, 0.4f})
            for (float z : {-0.4f, 0.4f}) {
                const engine::Vector3 corner = resting.MultiplyPoint({x, 0.0f, z});
                // A corner nearer than the near plane clears whole but is still added to the box,
                // so callers should check whole before relying on the box.
                if (whole && ScreenBox::Viewport(corner).z < box.camera->NearClipPlane()) *whole = false;
                box.Add(corner);
            }
        return box;
    }

    // A stone where it is now: its top face (with whole as for RestingStone).
    static ScreenBox StoneNow(const orbeat::NoteParams& note, bool* whole) {
        const engine::Transform& pivot = *note.StonePivotTrans();
        ScreenBox box;
        *whole = true;
        for (float x : {-0.4f, 0.4f})
            for (float z : {-0.4f, 0.4f}) {
                // Built from position and rotation without scale, so the face is 0.8 world units
                // across, whereas RestingStone applies the pivot's scale. Here whole is written
                // unconditionally and must not be null.
                const engine::Vector3 corner = pivot.Position() + pivot.Rotation() * engine::Vector3(x, 0.0f, z);
                if (ScreenBox::Viewport(corner).z < box.camera->NearClipPlane()) *whole = false;
                box.Add(corner);
            }
        return box;
    }

    // The viewport box of an overlay rectangle.
    static ScreenBox RectOnScreen(const engine::RectTransform& rect) {
        ScreenBox box;
        engine::RectTransform::Placement placement;
        if (!rect.ScreenPlacement(placement)) return box;
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        // Pixels become fractions of the screen: on a width of 1280, a rectangle at x 640 that is
        // 320 wide spans 0.5 to 0.75.
        box.minX = placement.rect.x / w;
        box.minY = placement.rect.y / h;
        box.maxX = (placement.rect.x + placement.rect.width) / w;
        box.maxY = (placement.rect.y + placement.rect.height) / h;
        return box;
    }
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    // The row of hearts with its "+{0}" count, in the row's plane, while the display shows.
    static ScreenBox HeartsOnScreen() {
        ScreenBox box;
        // Passing true finds the row even while it is inactive; the Shown check below then decides
        // whether it counts.
        const auto* row = Judge().heartsParentObj->GetComponentInChildren<orbeat::HeartDisplayPlacement>(true);
        if (!row || !Shown(row->GetGameObject())) return box;
        const engine::Transform& t = *row->GetTransform();
        const bool counted = Shown(Judge().addHeartText->GetGameObject());
        // The count's text stands to the right of the hearts, so the box reaches further by
        // textReach while it shows.
        const float right = row->boxMax.x + (counted ? row->textReach : 0.0f);
        for (float x : {row->boxMin.x, right})
            for (float y : {row->boxMin.y, row->boxMax.y}) box.Add(t.TransformPoint({x, y, 0.0f}));
        return box;
    }
    static ScreenBox HintOnScreen() {
        const orbeat::UIManager& ui = Overlay();
        if (!ui.additionalText || !Shown(ui.additionalText->GetGameObject())) return {};
        return RectOnScreen(*ui.additionalText->GetGameObject()->GetComponent<engine::RectTransform>());
    }
    static ScreenBox PauseButtonOnScreen() {
        const orbeat::UIManager& ui = Overlay();
        if (!Shown(ui.pauseButton.Get())) return {};
        return RectOnScreen(*ui.pauseButton->GetComponent<engine::RectTransform>());
    }
    // Tests the x range alone, so a box clipped away vertically does not count as empty, and
    // neither does one of zero width.
    static bool Empty(const ScreenBox& box) { return box.minX > box.maxX; }
    static float Area(const ScreenBox& b) { return Empty(b) ? 0.0f : (b.maxX - b.minX) * (b.maxY - b.minY); }
    static float OverlapArea(const ScreenBox& a, const ScreenBox& b) {
        if (Empty(a) || Empty(b)) return 0.0f;
        const float w = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
        const float h = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
        // Both sides must be positive, since two negative gaps would multiply to a positive area.
        // Spans 0.2 to 0.5 and 0.4 to 0.9 share a width of 0.1; with a shared height of 0.2 the
        // result is 0.02.
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }
};

} // namespace playlook
