#include "world/WorldMapUIManager.h"

#include "chart/StageInfo.h"
#include "persistence/SettingManager.h"

#include "engine/AudioClip.h"
#include "engine/Resources.h"

#include <string>

namespace orbeat {

void WorldMapUIManager::Awake() {
    Register();
    audioSource = GetComponent<engine::AudioSource>();
}

void WorldMapUIManager::Start() {
    currentPreviewStage = -1;
    SetAudioVolume();
    if (audioSource && audioSource->Clip()) audioSource->Play();
}

void WorldMapUIManager::SetAudioVolume() {
    const float volume = static_cast<float>(SettingManager::Ins()->VolumeMusic()) * 0.1f;
    if (audioSource) audioSource->SetVolume(volume);
    if (previewAudioSource) previewAudioSource->SetVolume(volume);
}

void WorldMapUIManager::MusicPreviewOn(int stageNumber, TrackType trackType) {
    if (audioSource) audioSource->Pause();
    if (!previewAudioSource) return;
    const StageInfo& info = *StageInfo::Ins();
    SongInfo song;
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
    if (song.bPM > 0) previewAudioSource->SetTime(beatsPerBar * 60.0f / static_cast<float>(song.bPM));
    previewAudioSource->Play();
}

void WorldMapUIManager::MusicPreviewOff() {
    if (previewAudioSource && previewAudioSource->IsPlaying()) previewAudioSource->Stop();
    if (audioSource && !audioSource->IsPlaying()) audioSource->UnPause();
}

bool WorldMapUIManager::IsAudioLoaded() const {
    return audioSource && audioSource->Clip() && audioSource->Clip()->LoadState() == engine::AudioLoadState::Loaded;
}

void WorldMapUIManager::OnDestroy() {
    OnItemRatioChangeEvent.Clear();
    Unregister();
}

} // namespace orbeat
