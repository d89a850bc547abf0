#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

#include <vector>

namespace orbeat {

// The world map's music and song previews: the map's own looping music plays at the music volume; while
// the character stands on the speed tile in front of a gate, that gate's song plays from its second bar and
// the map music waits. It guides a new player: a 3D arrow hangs over the gate to go to next (the latency
// test, then the tutorials in order, then the first world's gates on one visit), and while that gate is
// off the screen a 2D arrow at the screen's edge points toward it. It shows the on-screen arrow buttons once
// the map is ready. Also carries the callback list that the headstones follow when the extra-heart
// settings change. The second scene singleton of "WorldMapScene".
class WorldMapUIManager : public SceneSingleton<WorldMapUIManager> {
public:
    // Raised when the play mode or the extra-heart setting changed on the map; cleared with the scene.
    engine::Event<> OnItemRatioChangeEvent;
    // Set in the scene: the player of previews. The map music's player is on this scene object.
    engine::Ref<engine::AudioSource> previewAudioSource;
    // Set in the scene: the nodes the 3D guide arrow hangs from, over the latency gate, over tutorial gates
    // 0 to 4 and over the first world's gates; and the map camera.
    engine::Ref<engine::Transform> latencyGateTransform;
    std::vector<engine::Ref<engine::Transform>> tutorialGateTransforms;
    std::vector<engine::Ref<engine::Transform>> worldOneGateTransforms;
    engine::Ref<engine::Camera> mainCamera;

    static constexpr const char* mobileCursorCanvasPath = "StartPrefabs/MobileCursorCanvas";
    static constexpr const char* tutorialArrow3DPath = "StartPrefabs/TutorialArrow3D";
    static constexpr const char* tutorialArrow2DPath = "StartPrefabs/TutorialArrow2D";

    // Both players at the music volume setting (0 to 10, played × 0.1).
    void SetAudioVolume();
    // Pauses the map music and plays the song of the gate from one bar in (three or four beats), as soon
    // as its clip has loaded (in the same frame when it is ready); the clip loaded last is reused for the
    // same track.
    void MusicPreviewOn(int stageNumber, TrackType trackType);
    // Stops the preview and lets the map music go on.
    void MusicPreviewOff();
    // True once the map music's clip has loaded.
    bool IsAudioLoaded() const;

    // Track of the clip in the preview player; -1 before the first preview.
    int CurrentPreviewStage() const { return currentPreviewStage; }
    engine::AudioSource* MusicPlayer() const { return audioSource.Get(); }
    // The on-screen button canvas, inactive until the map is ready (nullptr before the first frame).
    engine::GameObject* SubCanvas() const { return subCanvas.Get(); }
    // The 2D guide arrow on that canvas, or nullptr when no gate is to be guided to.
    engine::GameObject* GuideArrow2D() const { return arrow2D.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr const char* previewRoutineName = "PlayPreviewWhenLoaded";
    engine::Routine PlayPreviewWhenLoaded(float fromSeconds);
    engine::Routine ActiveMobileCanvasWhenWorldReady();
    // Hangs the 3D arrows by the progress flags (and saves the flags found missing); returns the node the
    // 2D arrow points to, or nullptr.
    engine::Transform* SetTutorialArrowIfNecessary();
    engine::Transform* HangArrow3D(engine::Transform* anchor);
    engine::Routine Guide2DArrow(engine::Ref<engine::Transform> arrow3DTrans);
    // Hides the 2D arrow while target is on the screen, else puts it at the screen's edge toward target.
    void PlaceArrow2D(const engine::Transform& target, float referenceHeight);

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::GameObject> subCanvas;
    engine::Ref<engine::GameObject> arrow2D;
    int currentPreviewStage = -1;
    TrackType currentTrackType = TrackType::Stage;
};

} // namespace orbeat
