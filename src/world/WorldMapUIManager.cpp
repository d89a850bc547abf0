/*
 * Runs the interface side of the world map: its music and song previews, the on-screen cursor
 * canvas, and the arrows that lead a new player to the next gate. Start creates the canvas hidden,
 * and routines wait until WorldMapManager reports ready before the canvas or the screen arrow can
 * appear. Saved progress decides which gates get a 3D arrow, and a 2D arrow on the canvas stands
 * in while the target gate is out of view. Map music and preview use separate sources, so one can
 * pause while the other plays.
 */
#include "world/WorldMapUIManager.h"

#include "chart/StageInfo.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "world/WorldMapManager.h"

#include "engine/AudioClip.h"
#include "engine/Canvas.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Vector3.h"

#include <algorithm>
#include <string>

namespace orbeat {

void WorldMapUIManager::Awake() {
    Register();
    audioSource = GetComponent<engine::AudioSource>();
}

void WorldMapUIManager::Start() {
    // No stage matches -1, so the first preview takes the loading branch in MusicPreviewOn.
    currentPreviewStage = -1;
    SetAudioVolume();
    // Must come before Guide2DArrow is started, because that routine parents its arrow to this
    // canvas.
    subCanvas = engine::Resources::Instantiate(mobileCursorCanvasPath);
    subCanvas->SetActive(false);
    StartRoutine(ActiveMobileCanvasWhenWorldReady(), "ActiveMobileCanvasWhenWorldReady");
    if (engine::Transform* target = SetTutorialArrowIfNecessary()) StartRoutine(Guide2DArrow(target), "Guide2DArrow");
    if (audioSource && audioSource->Clip()) audioSource->Play();
}

namespace {

// Polled by both waiting routines; a map manager that does not exist yet counts as not ready.
bool MapIsReady() {
    const WorldMapManager* map = WorldMapManager::Ins();
    return map && map->IsReadyToStart();
}

} // namespace

engine::Routine WorldMapUIManager::ActiveMobileCanvasWhenWorldReady() {
    co_await engine::WaitUntil{MapIsReady};
    if (subCanvas) subCanvas->SetActive(true);
}

// Returns the anchor rather than the new arrow, so the caller can track the gate's position. A
// null anchor gives null, and Start then runs no 2D guide.
engine::Transform* WorldMapUIManager::HangArrow3D(engine::Transform* anchor) {
    if (!anchor) return nullptr;
    engine::Resources::Instantiate(tutorialArrow3DPath, anchor->GetGameObject());
    return anchor;
}

// Picks the first unfinished step in a fixed order: latency gate, tutorials 0 to 4, then the first
// world's gates. Only one target is returned, even when several gates get a 3D arrow.
engine::Transform* WorldMapUIManager::SetTutorialArrowIfNecessary() {
    UserDataManager& store = *UserDataManager::Ins();
    if (!HasFlag(store.GameProgress(), GameProgress::Latency)) return HangArrow3D(latencyGateTransform.Get());
    if (HasFlag(store.GameProgress(), GameProgress::AnyStageSign)) return nullptr;
    constexpr GameProgress tutorialFlags[] = {GameProgress::Tutorial0, GameProgress::Tutorial1, GameProgress::Tutorial2,
                                              GameProgress::Tutorial3, GameProgress::Tutorial4};
    for (int k = 0; k < static_cast<int>(std::size(tutorialFlags)); ++k) {
        const GameProgress flag = tutorialFlags[k];
        if (HasFlag(store.GameProgress(), flag)) continue;
        // A tutorial without stars is the next goal. One that has stars but no flag gets its flag
        // set here, and the search goes on to the next.
        if (store.GetStageStars(k, TrackType::Tutorial) <= 0) {
            const auto index = static_cast<size_t>(k);
            return HangArrow3D(index < tutorialGateTransforms.size() ? tutorialGateTransforms[index].Get() : nullptr);
        }
        store.SetGameProgressIfNecessary(flag);
    }
    // Saved at once: the first world's gates carry arrows on this visit only.
    store.SetGameProgressIfNecessary(GameProgress::AnyStageSign);
    const WorldMapManager* map = WorldMapManager::Ins();
    const bool demo = map && map->IsDemo();
    // A demo marks at most the first two gates.
    const size_t count = demo && worldOneGateTransforms.size() >= 2 ? 2 : worldOneGateTransforms.size();
    for (size_t i = 0; i < count; ++i) HangArrow3D(worldOneGateTransforms[i].Get());
    return worldOneGateTransforms.empty() ? nullptr : worldOneGateTransforms[0].Get();
}

engine::Routine WorldMapUIManager::Guide2DArrow(engine::Ref<engine::Transform> arrow3DTrans) {
    arrow2D = engine::Resources::Instantiate(tutorialArrow2DPath);
    arrow2D->GetTransform()->SetParent(subCanvas->GetTransform(), false);
    // Beneath the buttons.
    arrow2D->GetTransform()->SetSiblingIndex(0);
    arrow2D->SetActive(false);
    co_await engine::WaitUntil{MapIsReady};
    const auto* canvas = subCanvas ? subCanvas->GetComponent<engine::Canvas>() : nullptr;
    const float referenceHeight = canvas ? canvas->ReferenceResolution().y : 0.0f;
    // A position far off the map, so the first pass of the loop counts as a move. After that the
    // arrow is placed again only when the player node's position changes.
    engine::Vector3 lastPlayerPosition{-1000.0f, -1000.0f, -1000.0f};
    if (arrow3DTrans) PlaceArrow2D(*arrow3DTrans, referenceHeight);
    for (;;) {
        const WorldMapManager* map = WorldMapManager::Ins();
        if (map && map->playerParentTrans && arrow3DTrans) {
            const engine::Vector3 player = map->playerParentTrans->Position();
            if (!(player == lastPlayerPosition)) {
                lastPlayerPosition = player;
                PlaceArrow2D(*arrow3DTrans, referenceHeight);
            }
        }
        co_await engine::NextFrame{};
    }
}

void WorldMapUIManager::PlaceArrow2D(const engine::Transform& target, float referenceHeight) {
    const WorldMapManager* map = WorldMapManager::Ins();
    if (!arrow2D || !mainCamera || !map || !map->playerParentTrans) return;
    const engine::Vector3 targetPosition = target.Position();
    const engine::Vector3 v = mainCamera->WorldToViewportPoint(targetPosition);
    // With the gate on screen its 3D arrow is enough, so the 2D one is hidden.
    if (v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) {
        if (arrow2D->ActiveSelf()) arrow2D->SetActive(false);
        return;
    }
    const engine::Vector3 p = map->playerParentTrans->Position();
    float x = 0.94f, y = 0.5f, degrees = 0.0f;
    // The player's row outranks the gate's side: z = -1 puts the arrow at the top edge and z = 3
    // at the bottom. Only between -0.5 and 2.5 does x decide, left if the gate has the smaller x,
    // otherwise right.
    if (p.z < -0.5f) {
        x = 0.5f, y = 0.9f, degrees = 90.0f;
    } else if (p.z > 2.5f) {
        x = 0.5f, y = 0.1f, degrees = -90.0f;
    } else if (targetPosition.x < p.x) {
        x = 0.06f, degrees = 180.0f;
    }
    const float pixelHeight = static_cast<float>(mainCamera->PixelHeight());
    if (pixelHeight <= 0.0f) return;
    // Converts screen pixels to canvas units. With a 1080-pixel-high view and a reference height
    // of 720 the factor is 2/3, so y = 0.5 lands at 360 instead of 540.
    const float toCanvas = referenceHeight / pixelHeight;
    const engine::Vector3 point = mainCamera->ViewportToScreenPoint({x * toCanvas, y * toCanvas, 0.0f});
    if (auto* rect = arrow2D->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({point.x, point.y});
    arrow2D->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
    if (!arrow2D->ActiveSelf()) arrow2D->SetActive(true);
}

void WorldMapUIManager::SetAudioVolume() {
    // The setting counts in tenths: 7 becomes a volume of 0.7.
    const float volume = static_cast<float>(SettingManager::Ins()->VolumeMusic()) * 0.1f;
    if (audioSource) audioSource->SetVolume(volume);
    if (previewAudioSource) previewAudioSource->SetVolume(volume);
}

void WorldMapUIManager::MusicPreviewOn(int stageNumber, TrackType trackType) {
    // Paused rather than stopped, so MusicPreviewOff can resume the map music where it left off.
    if (audioSource) audioSource->Pause();
    if (!previewAudioSource) return;
    const StageInfo& info = *StageInfo::Ins();
    SongInfo song;
    // The same song again keeps the clip already set and only looks up its tempo.
    if (stageNumber == currentPreviewStage && trackType == currentTrackType) {
        song = info.GetSongInfo(stageNumber, trackType);
    } else {
        currentPreviewStage = stageNumber;
        currentTrackType = trackType;
        if (previewAudioSource->IsPlaying()) previewAudioSource->Stop();
        std::string path;
        switch (trackType) {
        case TrackType::Tutorial:
            path = "Tracks/Tutorial" + std::to_string(stageNumber) + "_wav";
            song = info.GetTutorialSongInfo(stageNumber);
            break;
        case TrackType::Special:
            path = "Tracks/StageSpecial" + std::to_string(stageNumber) + "_wav";
            song = info.GetSpecialSongInfo(stageNumber);
            break;
        default:
            path = "Tracks/Stage" + std::to_string(stageNumber) + "_wav";
            song = info.GetSongInfo(stageNumber);
            break;
        }
        previewAudioSource->SetClip(engine::Resources::LoadAudioClip(path));
    }
    const float beatsPerBar = song.isThreeBeat ? 3.0f : 4.0f;
    // Skips the first bar: four beats at 120 BPM start the preview at 2 seconds. A tempo of zero
    // starts it at the beginning and avoids the division.
    const float fromSeconds = song.bPM > 0 ? beatsPerBar * 60.0f / static_cast<float>(song.bPM) : 0.0f;
    // A wait left over from the previous tile would otherwise also start playback once its clip
    // had loaded.
    StopRoutine(previewRoutineName);
    // The song decodes in the background: the step onto the tile never waits for it.
    StartRoutine(PlayPreviewWhenLoaded(fromSeconds), previewRoutineName);
}

engine::Routine WorldMapUIManager::PlayPreviewWhenLoaded(float fromSeconds) {
    // Looks the clip up afresh on each poll, so the wait also ends if the source or clip goes
    // away. Only the Loading state holds it back.
    const auto loading = [this] {
        const auto& clip = previewAudioSource ? previewAudioSource->Clip() : nullptr;
        return clip && clip->LoadState() == engine::AudioLoadState::Loading;
    };
    if (loading()) co_await engine::WaitWhile{loading};
    if (!previewAudioSource) co_return;
    previewAudioSource->SetTime(fromSeconds);
    previewAudioSource->Play();
}

void WorldMapUIManager::MusicPreviewOff() {
    // Comes first so that a clip still loading cannot begin to play after the player has left the
    // tile.
    StopRoutine(previewRoutineName);
    if (previewAudioSource && previewAudioSource->IsPlaying()) previewAudioSource->Stop();
    if (audioSource && !audioSource->IsPlaying()) audioSource->UnPause();
}

// False also when there is no source or clip, or when loading failed, so a caller waiting on this
// needs its own way out.
bool WorldMapUIManager::IsAudioLoaded() const {
    return audioSource && audioSource->Clip() && audioSource->Clip()->LoadState() == engine::AudioLoadState::Loaded;
}

void WorldMapUIManager::OnDestroy() {
    OnItemRatioChangeEvent.Clear();
    Unregister();
}

} // namespace orbeat
