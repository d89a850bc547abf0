#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"

#include "engine/AudioSource.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace orbeat {

// The world map's music and song previews: the map's own looping music plays at the music volume; while
// the character stands on the speed tile in front of a gate, that gate's song plays from its second bar and
// the map music waits. Also carries the callback list that the headstones follow when the extra-heart
// settings change. The second scene singleton of "WorldMapScene".
class WorldMapUIManager : public SceneSingleton<WorldMapUIManager> {
public:
    // Raised when the play mode or the extra-heart setting changed on the map; cleared with the scene.
    engine::Event<> OnItemRatioChangeEvent;
    // Set in the scene: the player of previews. The map music's player is on this scene object.
    engine::Ref<engine::AudioSource> previewAudioSource;

    // Both players at the music volume setting (0 to 10, played × 0.1).
    void SetAudioVolume();
    // Pauses the map music and plays the song of the gate from one bar in (three or four beats); the clip
    // loaded last is reused for the same track.
    void MusicPreviewOn(int stageNumber, TrackType trackType);
    // Stops the preview and lets the map music go on.
    void MusicPreviewOff();
    // True once the map music's clip has loaded.
    bool IsAudioLoaded() const;

    // Track of the clip in the preview player; -1 before the first preview.
    int CurrentPreviewStage() const { return currentPreviewStage; }
    engine::AudioSource* MusicPlayer() const { return audioSource.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::AudioSource> audioSource;
    int currentPreviewStage = -1;
    TrackType currentTrackType = TrackType::Stage;
};

} // namespace orbeat
