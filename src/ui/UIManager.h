#pragma once

#include "core/GameTypes.h"
#include "core/PersistentService.h"

#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orbeat {

class TextChanger;

// The overlay canvas laid over every scene: the fade to black for leaving a scene, one hint text, the pause
// button, the red miss flash, and the screens that live in the same canvas (result panels, confetti, play
// info box, pause menu, settings screen). Made once from the template "Managers/UICanvas", kept across scene
// loads and set up anew by each scene.
class UIManager : public PersistentService<UIManager> {
public:
    static constexpr const char* templatePath = "Managers/UICanvas";
    static void CreateInstance() { CreateFromTemplate(templatePath); }
    // Creates the overlay from its template when there is none.
    static void InstantiateIfNecessary();
    // True when panel lies inside the overlay that is the instance. The panels of a second overlay, which
    // destroys itself at its creation, must not take the instance from the first one's.
    static bool OwnsPanel(const engine::Component* panel);

    // How the overlay and the pause menu reach the scene they are laid over. The play flow, the latency test
    // and the settings screen are built on the overlay, so the overlay does not know them: each sets its
    // link once (when it is registered or first created) to functions that look their instance up
    // themselves and are safe to call when it is absent. An empty function counts as "absent" or "no-op".
    struct PlayFlowLink {
        std::function<bool()> isPresent;                // a play flow exists in the current scene
        std::function<void()> saveDefeatInfoIfNecessary; // records a started, unfinished play as a defeat
        std::function<void()> resetToReadyState;        // retries the play in place
        std::function<SceneType()> getNextSceneWhenHomeButtonClick; // the scene the home choice loads
    };
    struct LatencySceneLink {
        std::function<bool()> isPresent;         // the latency test exists in the current scene
        std::function<void()> resetToReadyState; // restarts the latency test
    };
    struct SettingScreenLink {
        std::function<bool()> isShown;     // the settings screen is open
        std::function<void()> hide;        // closes it at a scene's set-up, without side effects
        std::function<void()> settingUIOn; // opens it from the pause menu
        std::function<int64_t()> closedFrame; // frame number in which it last closed, -1 before that
    };
    static inline PlayFlowLink playFlow;
    static inline LatencySceneLink latencyScene;
    static inline SettingScreenLink settingScreen;

    // Set on the template.
    engine::Ref<engine::GameObject> fadePanel;    // full-screen image of the fade to black
    engine::Ref<TextChanger> additionalText;      // the hint; its object also has a clip player and a rectangle
    // The reference-sized rectangle the hint is placed in. It is held against the edge the hint is shown at,
    // so that on a screen taller than the reference the hint keeps its distance from that edge.
    engine::Ref<engine::RectTransform> additionalTextArea;
    engine::Ref<engine::GameObject> pauseButton;  // the on-screen pause button
    engine::Ref<engine::ClipPlayer> missAnimation; // the miss flash; its child images are the flash

    // Sets the overlay up for a scene: fade off, hint off, pause menu and settings screen hidden, the pause
    // button only in the play and latency scenes, every screen back to its starting state.
    void SetUICanvas(SceneType sceneType);
    // Fades to black over half a second of scaled time, then loads the scene (Common::LoadScene).
    void SmoothMoveToScene(SceneType sceneType);
    // Fades to black in the same way, then quits the application.
    void SmoothMoveToQuit();
    // Shows the hint text of key at the top (isUpper) or the bottom of the screen, playing its appear clip
    // when isPlayAnim.
    void SetAdditionalText(const std::string& key, bool isPlayAnim, bool isUpper);
    // Hides the hint text when it is shown.
    void AdditionalTextOff();
    // Plays the miss flash from its start.
    void PlayMissAnim();
    // Opens the pause menu over the play or latency scene and pauses the music clock; hides a result panel
    // that is shown until the pause menu and the settings screen are both closed. Does nothing while the
    // settings screen or the pause menu is shown, outside the play and latency scenes, or in the frame in
    // which the pause menu was closed (one Escape press never closes and reopens it).
    void PauseButtonClick();
    // Puts every screen of the overlay back to its starting state and removes the result panels'
    // listeners; the play info box and the miss flash are shown only when isPlayScene.
    void ResetToPlayReadyState(bool isPlayScene);

    // Anchored height of the hint text at the top; the bottom is its negative. Canvas units.
    static constexpr float additionalTextHeight = 426.0f;
    // Side of the pause button, canvas units.
    static constexpr float pauseButtonSize = 116.0f;

protected:
    // Registers the pause menu hidden, so that it swallows no press before it is first opened.
    void Initialize() override;
    void Start() override;
    // While a result panel is shown, the hint is not drawn (it would show around the panel's boxes); it
    // stays set, so that it is drawn again once the panel is gone (a retry, or the pause menu over it).
    void LateUpdate() override;

private:
    void FadePanelOff();
    // Miss flash stopped and cleared, then shown or hidden.
    void ResetMissAnim(bool isActive);
    void StopMissAnim();
    bool IsSettingScreenShown() const;
    engine::Routine FadeOut(SceneType sceneType, bool isQuit);
    engine::Routine WaitForPauseUIClose(bool isSuccess);

    bool isSetUp = false; // a scene has called SetUICanvas
};

} // namespace orbeat
