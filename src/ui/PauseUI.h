#pragma once

#include "core/OverlayPanel.h"
#include "ui/UIManager.h"

#include "engine/Transform.h"

#include <cstdint>
#include <vector>

namespace orbeat {

// The pause menu over the play and latency scenes: Retry, Setting, Home and Back, by pointer, touch or
// keyboard (arrows or W A S D move the selection frame, Return takes the choice, Escape goes back). Shown
// means its object is active; presses of the play give 0 while it is shown. UIManager opens it.
class PauseUI : public OverlayPanel<PauseUI, UIManager> {
public:
    // Set on the template.
    engine::Ref<engine::Transform> selector;               // marks a choice by being its child
    std::vector<engine::Ref<engine::Transform>> optionsTrans; // the choices in on-screen order, each with a button
    engine::Ref<engine::Transform> pauseBox;               // the menu's box

    // Resumes the music clock and closes the menu.
    void BackButtonClick();
    // Restarts the latency test, or records a started play as a defeat and retries it; closes the menu.
    void RetryButtonClick();
    // Opens the settings screen in place of the menu (nothing when it is open already or there is none).
    void SettingButtonClick();
    // Leaves for the scene the play flow names (the world map from the latency test); the next scene's
    // set-up closes the menu.
    void HomeButtonClick();

    void Show() { GetGameObject()->SetActive(true); }
    void Hide() { GetGameObject()->SetActive(false); }
    bool IsShown() const { return GetGameObject()->ActiveInHierarchy(); }
    // Frame number (engine::Time::FrameCount) in which the player last closed the menu with one of its
    // choices; -1 before that.
    int64_t ClosedFrame() const { return closedFrame; }
    // Index of the choice that holds the selector; 0 when none does.
    int SelectedIndex() const;

    // Scale of the box once the menu exists.
    static constexpr float pauseBoxScale = 1.4f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Select(int index);
    // Hides the menu as the player's choice.
    void Close();
    // A button of the menu that was clicked stays the selected element, which would swallow the play's
    // presses and take Return twice; the menu lets go of it.
    void ReleaseSelection() const;
    static void PlayButtonSound();

    int blockingToken = 0;
    int64_t openedFrame = -1;
    int64_t closedFrame = -1;
};

} // namespace orbeat
