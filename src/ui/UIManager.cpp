/*
 * Takes the overlay from one scene to the next: resets its screens, fades to black before a scene
 * change or quit, places the hint text and opens the pause menu. SetUICanvas clears the fade and
 * the hint, then ResetToPlayReadyState stops the running routines and resets the panels. FadeOut
 * loads the next scene or quits once its alpha has reached 1. PauseButtonClick hides a shown
 * result panel, and WaitForPauseUIClose brings it back. The play, latency and settings parts are
 * reached through links that may be empty.
 */
#include "ui/UIManager.h"

#include "core/Common.h"
#include "core/ResourceManager.h"
#include "music/MusicManager.h"
#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/HitErrorBar.h"
#include "ui/PauseUI.h"
#include "ui/PlayInfoBox.h"
#include "ui/SuccessUI.h"
#include "ui/UIParticleSystem.h"

#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>

namespace orbeat {

namespace {

void SetColor(const engine::Ref<engine::GameObject>& object, engine::Color color) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->SetColor(color);
}

} // namespace

void UIManager::InstantiateIfNecessary() {
    if (!ins) CreateInstance();
}

// Compares the nearest UIManager above the panel with the registered instance. Without an instance
// the answer is false, so the instance has to be set before its panels ask. panel must not be
// null.
bool UIManager::OwnsPanel(const engine::Component* panel) {
    return ins && panel->GetGameObject()->GetComponentInParent<UIManager>() == ins.Get();
}

void UIManager::Initialize() { PauseUI::Ins()->Hide(); }

void UIManager::Start() {
    if (pauseButton) {
        if (auto* rect = pauseButton->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({pauseButtonSize, pauseButtonSize});
    }
    // A scene that made the overlay in its own first frame has set it up already (a play started
    // straight from the command line); setting it up again for the world map would hide that play's
    // box and pause button and drop its result listeners.
    if (!isSetUp) SetUICanvas(SceneType::WorldMap);
}

void UIManager::LateUpdate() {
    if (!additionalText) return;
    const bool isCovered = SuccessUI::Ins()->IsActive() || DefeatUI::Ins()->IsActive();
    engine::GameObject* hint = additionalText->GetGameObject();
    // Only the drawing components are switched. The object stays active, because AdditionalTextOff
    // takes an inactive object to mean that no hint is set and returns early.
    if (auto* image = hint->GetComponent<engine::Image>()) image->SetEnabled(!isCovered);
    if (auto* label = hint->GetComponent<engine::TextLabel>()) label->SetEnabled(!isCovered);
}

void UIManager::SetUICanvas(SceneType sceneType) {
    isSetUp = true;
    FadePanelOff();
    AdditionalTextOff();
    PauseUI::Ins()->Hide();
    if (settingScreen.hide) settingScreen.hide();
    if (pauseButton) pauseButton->SetActive(sceneType == SceneType::Play || sceneType == SceneType::Latency);
    ResetToPlayReadyState(sceneType == SceneType::Play);
}

void UIManager::ResetToPlayReadyState(bool isPlayScene) {
    // Comes before the resets: a WaitForPauseUIClose left running would call UnPause on a panel
    // that has just been reset. A fade stopped here never reaches its scene load or quit.
    StopAllRoutines();
    SuccessUI* success = SuccessUI::Ins();
    DefeatUI* defeat = DefeatUI::Ins();
    success->ResetToReadyState();
    defeat->ResetToReadyState();
    UIParticleSystem::Ins()->ResetToReadyState();
    PlayInfoBox* infoBox = PlayInfoBox::Ins();
    infoBox->ResetNoteCount();
    infoBox->GetGameObject()->SetActive(isPlayScene);
    ResetMissAnim(isPlayScene);
    if (HitErrorBar* bar = HitErrorBar::Ins()) bar->ResetToReadyState(isPlayScene);
    // A listener for the coming play has to be added after this call, or it is dropped with the
    // old ones.
    success->OnFinishedEvent.Clear();
    defeat->OnFinishedEvent.Clear();
}

void UIManager::FadePanelOff() {
    if (!fadePanel) return;
    fadePanel->SetActive(false);
    SetColor(fadePanel, engine::Color::Black().WithAlpha(0.0f));
}

void UIManager::SmoothMoveToScene(SceneType sceneType) {
    // Both kinds of fade share one routine name, so the latest request replaces a running one and
    // starts again from clear.
    StopRoutine("Fade");
    StartRoutine(FadeOut(sceneType, false), "Fade");
}

void UIManager::SmoothMoveToQuit() {
    StopRoutine("Fade");
    StartRoutine(FadeOut(SceneType::None, true), "Fade");
}

engine::Routine UIManager::FadeOut(SceneType sceneType, bool isQuit) {
    ResourceManager::Ins()->SFXPlay(isQuit ? SFXIndex::Button : SFXIndex::Enter);
    if (fadePanel) fadePanel->SetActive(true);
    SetColor(fadePanel, engine::Color::Black().WithAlpha(0.0f));
    float elapsed = 0.0f;
    while (true) {
        elapsed += engine::Time::DeltaTime();
        // Alpha grows by 2 per second: frames of 0.125 s give 0.25, 0.5, 0.75 and 1. The clamp
        // keeps a long frame from going past 1.
        const float alpha = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
        SetColor(fadePanel, engine::Color::Black().WithAlpha(alpha));
        // The wait stands before the test so that the fully black frame is reached and passed
        // before the scene load or quit begins.
        co_await engine::NextFrame{};
        if (alpha >= 1.0f) break;
    }
    if (isQuit) engine::Application::Quit();
    else Common::LoadScene(sceneType);
}

void UIManager::SetAdditionalText(const std::string& key, bool isPlayAnim, bool isUpper) {
    if (!additionalText) return;
    additionalText->TextChange(key);
    engine::GameObject* object = additionalText->GetGameObject();
    object->SetActive(true);
    if (additionalTextArea) {
        const float edge = isUpper ? 1.0f : 0.0f;
        // Both anchors and the pivot go to the same edge, y = 1 for the top and 0 for the bottom,
        // so the area hangs from that edge whatever the height of the screen.
        additionalTextArea->SetAnchors({0.5f, edge}, {0.5f, edge});
        additionalTextArea->SetPivot({0.5f, edge});
    }
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0.0f, isUpper ? additionalTextHeight : -additionalTextHeight});
    if (isPlayAnim) {
        if (auto* clip = object->GetComponent<engine::ClipPlayer>()) clip->Play();
    }
}

void UIManager::AdditionalTextOff() {
    if (!additionalText) return;
    engine::GameObject* object = additionalText->GetGameObject();
    if (!object->ActiveSelf()) return;
    if (auto* clip = object->GetComponent<engine::ClipPlayer>()) clip->Stop();
    // A clip stopped partway can leave the hint scaled; the next hint may be shown without its
    // clip and needs full size.
    object->GetTransform()->SetLocalScale(engine::Vector3::One());
    object->SetActive(false);
}

void UIManager::PlayMissAnim() {
    if (!missAnimation) return;
    missAnimation->Stop();
    missAnimation->Play();
}

void UIManager::ResetMissAnim(bool isActive) {
    if (!missAnimation) return;
    // Stopped before the images are cleared, so that the clip cannot write their colours again
    // afterwards.
    missAnimation->Stop();
    StopMissAnim();
    missAnimation->GetGameObject()->SetActive(isActive);
}

// Makes the flash images fully transparent. It uses missAnimation untested, so the caller checks
// it first, as ResetMissAnim does.
void UIManager::StopMissAnim() {
    for (engine::Image* image : missAnimation->GetGameObject()->GetComponentsInChildren<engine::Image>(true))
        image->SetColor(engine::Color::White().WithAlpha(0.0f));
}

// Calling an empty std::function throws, hence the test of the link before the call.
bool UIManager::IsSettingScreenShown() const { return settingScreen.isShown && settingScreen.isShown(); }

void UIManager::PauseButtonClick() {
    // A click leaves the pause button selected, which would swallow every later press of the play.
    if (pauseButton && engine::Input::SelectedElement() == pauseButton.Get()) engine::Input::SetSelectedElement(nullptr);
    if (IsSettingScreenShown()) return;
    // The press that closed the settings screen can arrive here in the same frame; without this
    // test it would open the pause menu as well. The -1 of a screen not yet closed matches no
    // frame.
    if (settingScreen.closedFrame && settingScreen.closedFrame() == engine::Time::FrameCount()) return;
    const bool isPlay = playFlow.isPresent && playFlow.isPresent();
    const bool isLatency = latencyScene.isPresent && latencyScene.isPresent();
    if (!isPlay && !isLatency) return;
    PauseUI* pause = PauseUI::Ins();
    if (pause->IsShown() || pause->ClosedFrame() == engine::Time::FrameCount()) return;
    // Shown before the waits below are started, since they end as soon as neither the menu nor the
    // settings screen is shown.
    pause->Show();
    if (SuccessUI* success = SuccessUI::Ins(); success->IsActive()) {
        success->Pause();
        StartRoutine(WaitForPauseUIClose(true), "WaitForPauseUIClose");
    }
    if (DefeatUI* defeat = DefeatUI::Ins(); defeat->IsActive()) {
        defeat->Pause();
        StartRoutine(WaitForPauseUIClose(false), "WaitForPauseUIClose");
    }
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
    if (MusicManager* music = MusicManager::Ins()) music->PauseIfPlaying();
}

engine::Routine UIManager::WaitForPauseUIClose(bool isSuccess) {
    // Watches both screens because the settings open from the pause menu; the result panel must
    // stay hidden while either one is up.
    co_await engine::WaitWhile{[this] { return PauseUI::Ins()->IsShown() || IsSettingScreenShown(); }};
    if (isSuccess) SuccessUI::Ins()->UnPause();
    else DefeatUI::Ins()->UnPause();
}

} // namespace orbeat
