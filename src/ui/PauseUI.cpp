/*
 * Runs the pause menu for as long as its object is active. OnEnable notes the frame and puts the
 * selector on the first choice, Update turns keys into selector moves or a click on the chosen
 * button, and OnDisable lets go of the selected element. The selector's parent is the only record
 * of the current choice. The click methods reach the play, the latency test and the settings
 * screen through links in UIManager, and test those links before calling them.
 */
#include "ui/PauseUI.h"

#include "core/Common.h"
#include "core/InputManager.h"
#include "core/ResourceManager.h"
#include "music/MusicManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace orbeat {

void PauseUI::Awake() {
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    if (pauseBox) pauseBox->SetLocalScale({pauseBoxScale, pauseBoxScale, pauseBoxScale});
    const engine::Ref<PauseUI> self(this);
    // The callback asks for the menu's state each time it is called, so showing and hiding need no
    // further call to InputManager. The token is kept because OnDestroy needs it to remove the
    // callback.
    blockingToken = InputManager::AddBlockingPanel([self] {
        const PauseUI* menu = self.Get();
        return menu && menu->IsShown();
    });
}

void PauseUI::OnDestroy() {
    InputManager::RemoveBlockingPanel(blockingToken);
    Unregister();
}

void PauseUI::OnEnable() {
    openedFrame = engine::Time::FrameCount();
    Select(0);
}

void PauseUI::OnDisable() { ReleaseSelection(); }

// Notes the frame before hiding, so ClosedFrame reports closings by the player; a plain Hide
// leaves it unchanged.
void PauseUI::Close() {
    closedFrame = engine::Time::FrameCount();
    Hide();
}

int PauseUI::SelectedIndex() const {
    if (!selector) return 0;
    for (size_t i = 0; i < optionsTrans.size(); ++i)
        if (optionsTrans[i] && selector->Parent() == optionsTrans[i].Get()) return static_cast<int>(i);
    return 0;
}

void PauseUI::Select(int index) {
    if (!selector || !Common::ArrayIndexValidCheck(index, optionsTrans) || !optionsTrans[static_cast<size_t>(index)])
        return;
    selector->SetParent(optionsTrans[static_cast<size_t>(index)].Get(), false);
}

void PauseUI::ReleaseSelection() const {
    // The selected element may lie deep inside the menu, so the loop climbs from it towards the
    // root. A selection outside the menu is left alone.
    for (engine::GameObject* object = engine::Input::SelectedElement(); object; object = object->Parent()) {
        if (object == GetGameObject()) {
            engine::Input::SetSelectedElement(nullptr);
            return;
        }
    }
}

void PauseUI::PlayButtonSound() { ResourceManager::Ins()->SFXPlay(SFXIndex::Button); }

void PauseUI::Update() {
    // The press that opened the menu in this frame is not taken a second time.
    if (engine::Time::FrameCount() == openedFrame) return;
    using engine::Input;
    using engine::KeyCode;
    const int count = static_cast<int>(optionsTrans.size());
    // Without choices, the modulo below would divide by zero and Return would index an empty list.
    if (count == 0) return;
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::S) ||
        Input::GetKeyDown(KeyCode::D)) {
        PlayButtonSound();
        Select((SelectedIndex() + 1) % count);
    } else if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::LeftArrow) ||
               Input::GetKeyDown(KeyCode::W) || Input::GetKeyDown(KeyCode::A)) {
        PlayButtonSound();
        // Adding count first keeps the value from going negative: with 4 choices, going up from
        // index 0 gives 3. Going down from 3 wraps to 0 in the same way.
        Select((SelectedIndex() + count - 1) % count);
    } else if (Input::GetKeyDown(KeyCode::Return)) {
        // SelectedIndex falls back to 0 and count is at least 1 here, so the index is in range,
        // though the entry itself may still be empty.
        const engine::Ref<engine::Transform>& choice = optionsTrans[static_cast<size_t>(SelectedIndex())];
        if (engine::Button* button = choice ? choice->GetComponent<engine::Button>() : nullptr) button->Click();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        BackButtonClick();
    }
}

void PauseUI::BackButtonClick() {
    ReleaseSelection();
    PlayButtonSound();
    if (MusicManager* music = MusicManager::Ins()) music->UnpauseIfPaused();
    Close();
}

void PauseUI::RetryButtonClick() {
    ReleaseSelection();
    PlayButtonSound();
    const UIManager::LatencySceneLink& latency = UIManager::latencyScene;
    const UIManager::PlayFlowLink& play = UIManager::playFlow;
    // The latency test is asked first, and the play is reset only when that test is not present.
    if (latency.isPresent && latency.isPresent()) {
        if (latency.resetToReadyState) latency.resetToReadyState();
    } else if (play.isPresent && play.isPresent()) {
        // The defeat is saved before the reset, which readies the play for the next attempt.
        if (play.saveDefeatInfoIfNecessary) play.saveDefeatInfoIfNecessary();
        if (play.resetToReadyState) play.resetToReadyState();
    }
    Close();
}

void PauseUI::SettingButtonClick() {
    ReleaseSelection();
    PlayButtonSound();
    const UIManager::SettingScreenLink& setting = UIManager::settingScreen;
    if (!setting.settingUIOn) return; // no settings screen: the menu stays, so the game is never left paused bare
    // With the settings screen already shown, the menu stays open and closedFrame keeps its value.
    if (setting.isShown && setting.isShown()) return;
    setting.settingUIOn();
    Close();
}

void PauseUI::HomeButtonClick() {
    ReleaseSelection();
    PlayButtonSound();
    const UIManager::PlayFlowLink& play = UIManager::playFlow;
    if (play.isPresent && play.isPresent() && play.getNextSceneWhenHomeButtonClick) {
        Common::LoadScene(play.getNextSceneWhenHomeButtonClick());
        // This way out does not go through Close, so the menu still blocks the play's presses
        // until the scene changes, and closedFrame is not updated.
        return;
    }
    Common::LoadScene(SceneType::WorldMap);
}

} // namespace orbeat
