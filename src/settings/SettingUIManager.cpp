/*
 * Connects the settings screen's keys and buttons to the settings store and to the scene beneath.
 * Which row is current is recorded only by the selector's parent, and which tab by the active tab
 * object, so the key handling works both out afresh at each press. On an option row, left, right
 * and Return click the row's own buttons. OnEnable copies four settings, and BackButtonClick
 * compares them with the stored ones to decide what the scene must redo. Erasing progress is a
 * small state machine on resetClickCount, moved on by ResetGame and two named routines.
 */
#include "settings/SettingUIManager.h"

#include "chart/StageInfo.h"
#include "core/Common.h"
#include "core/InputManager.h"
#include "core/ResourceManager.h"
#include "latency/LatencySceneManager.h"
#include "music/MusicManager.h"
#include "settings/OptionBox.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"
#include "persistence/UserDataManager.h"
#include "play/Composer.h"
#include "ui/PlayInfoBox.h"
#include "world/WorldMapManager.h"
#include "world/WorldMapUIManager.h"

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Time.h"

#include <algorithm>

namespace orbeat {

namespace {

using engine::Input;
using engine::KeyCode;

// Ten minutes of play that the play-time code gives every uncleared stage.
constexpr float secretPlaySeconds = 600.0f;

void PlayButtonSound() { ResourceManager::Ins()->SFXPlay(SFXIndex::Button); }

// The comparison is exact, so it holds only for a colour painted from the same constant; a faded
// or blended one would not match.
bool SameColor(const float* rgba, engine::Color color) {
    return rgba[0] == color.r && rgba[1] == color.g && rgba[2] == color.b && rgba[3] == color.a;
}

void Paint(engine::TextLabel* label, engine::Color color) {
    if (label) label->SetColor(color.r, color.g, color.b, color.a);
}

} // namespace

// The lambdas capture nothing and look the screen up at each call, so the link does not depend on
// one instance. With no instance, isShown gives false, hide does nothing and closedFrame gives -1.
void SettingUIManager::LinkToOverlay() {
    UIManager::settingScreen.isShown = [] { return ins && ins->IsShown(); };
    UIManager::settingScreen.hide = [] {
        if (ins) ins->Hide();
    };
    UIManager::settingScreen.settingUIOn = [] {
        if (SettingUIManager* screen = Ins()) screen->SettingUIOn();
    };
    UIManager::settingScreen.closedFrame = [] { return ins ? ins->ClosedFrame() : int64_t{-1}; };
}

void SettingUIManager::Awake() {
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    // The callback keeps a Ref instead of a bare this and tests it at each call, so a null screen
    // counts as not blocking.
    const engine::Ref<SettingUIManager> self(this);
    blockingToken = InputManager::AddBlockingPanel([self] {
        const SettingUIManager* screen = self.Get();
        return screen && screen->IsShown();
    });
}

void SettingUIManager::OnDestroy() {
    InputManager::RemoveBlockingPanel(blockingToken);
    Unregister();
}

void SettingUIManager::Start() {
    // The codes use only 1 to 4, so the zeros match none of them and a code needs eight real
    // presses.
    hiddenButtonInputList.assign(secretCodeCount, 0);
    if (engine::Application::IsMobilePlatform()) ApplyMobileLayout();
}

void SettingUIManager::ApplyMobileLayout() {
    if (!offDisOptionRects.empty() && offDisOptionRects.front()) {
        // The first hidden row is the reference: with its y at -100, the moved rows go to -208,
        // -316 and so on. A null entry is skipped but still uses up its step.
        const float top = offDisOptionRects.front()->AnchoredPosition().y;
        for (size_t k = 0; k < moveDisOptionRects.size(); ++k) {
            engine::RectTransform* rect = moveDisOptionRects[k].Get();
            if (!rect) continue;
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, top - mobileRowStep * static_cast<float>(k + 1)});
        }
    }
    for (const auto& object : onDisOptionObjs)
        if (object) object->SetActive(true);
    for (const auto& rect : offDisOptionRects)
        if (rect) rect->GetGameObject()->SetActive(false);
    // Bigger labels for fingers: the small ones scale up, the others take a larger size.
    for (engine::Button* button : GetGameObject()->GetComponentsInChildren<engine::Button>(true))
        button->GetTransform()->SetLocalScale(engine::Vector3::One());
    // This must run only once per screen, as it does from Start: a second pass would add 8 again
    // to each larger label, and one that had grown from 16 to 24 would then count as small.
    for (engine::TextLabel* label : GetGameObject()->GetComponentsInChildren<engine::TextLabel>(true)) {
        if (label->FontSize() == smallFontSize) label->GetTransform()->SetLocalScale({1.3f, 1.3f, 1.0f});
        else label->SetFontSize(label->FontSize() + 8.0f);
    }
    // These two come after the loops, which may already have given the same transforms another
    // scale.
    if (defaultLatencyButtonTrans) defaultLatencyButtonTrans->SetLocalScale({1.3f, 1.3f, 1.0f});
    if (defaultLatencyTextTrans) defaultLatencyTextTrans->SetLocalScale(engine::Vector3::One());
    disAndAudTranses = mobileDisAndAudTranses;
}

void SettingUIManager::SettingUIOn() { GetGameObject()->SetActive(true); }

// Each opening starts on the General tab with the selector hidden and the erasing back at step 0.
// The latency row is filled again here because a row otherwise fills itself only in its Start.
void SettingUIManager::OnEnable() {
    openedFrame = engine::Time::FrameCount();
    resetClickCount = 0;
    ShowResetText("CO_None", applyTextDisableColor);
    if (latencyOptionBox) latencyOptionBox->SetOptionText();
    if (selector) selector->SetActive(false);
    // ShowTab is used rather than SelectTab, which would play the button sound and show the
    // selector.
    ShowTab(Tab::General);
    // These are the values before the player changes anything; BackButtonClick measures changes
    // against them.
    const SettingData setting = SettingManager::Ins()->UserSetting();
    playMode = setting.playMode;
    extraHeartRate = setting.extraHeartRate;
    monsterFreq = setting.monsterFreq;
    latency = setting.latency;
}

// Hide only deactivates the object, so the clean-up sits here rather than in BackButtonClick.
// isWorldRestart is left as it is: it outlasts a Hide and waits for the next BackButtonClick.
void SettingUIManager::OnDisable() {
    StopResetRoutines();
    ReleaseSelection();
    closedFrame = engine::Time::FrameCount();
}

// Climbs from the selected element through its parents and clears the selection only if it meets
// this screen's object, so a selection in another panel stays.
void SettingUIManager::ReleaseSelection() const {
    for (engine::GameObject* object = Input::SelectedElement(); object; object = object->Parent()) {
        if (object == GetGameObject()) {
            Input::SetSelectedElement(nullptr);
            return;
        }
    }
}

// ---- Keyboard

void SettingUIManager::Update() {
    // The press that opened the screen (Return on the pause menu's choice) is not taken a second time.
    if (engine::Time::FrameCount() == openedFrame) return;
    // At most one action is taken per frame: if Down and Up are pressed in the same frame, only
    // Down counts.
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) {
        MoveSelectorBy(1);
    } else if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) {
        MoveSelectorBy(-1);
    } else if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
        ChangeCurrentRow(false);
    } else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
        ChangeCurrentRow(true);
    } else if (Input::GetKeyDown(KeyCode::Return)) {
        // On the resolution row Return never steps the value. It applies only while the apply
        // label is white, the colour that ResApplyBoxColorChange(true) paints, and otherwise does
        // nothing.
        const bool onResolution = IsSelectorShown() && resOptionBox && selector->Parent() == resOptionBox->GetGameObject();
        if (!onResolution) ChangeCurrentRow(true);
        else if (resApplyTMPUI && SameColor(resApplyTMPUI->Color(), engine::Color::White())) ResolutionApply();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        BackButtonClick();
    }
}

bool SettingUIManager::IsSelectorShown() const { return selector && selector->ActiveSelf(); }

// System is the fallback, so it is also the answer when none of the tab objects is active.
SettingUIManager::Tab SettingUIManager::CurrentTab() const {
    if (general && general->ActiveSelf()) return Tab::General;
    if (disAndAud && disAndAud->ActiveSelf()) return Tab::DisAndAud;
    return Tab::System;
}

const std::vector<engine::Ref<engine::Transform>>& SettingUIManager::CurrentRows() const {
    switch (CurrentTab()) {
    case Tab::General: return generalTranses;
    case Tab::DisAndAud: return disAndAudTranses;
    default: return systemTranses;
    }
}

// 0 means the tab row, but also a hidden selector or one whose parent is not in the current list.
// Callers that must tell these apart ask IsSelectorShown first.
int SettingUIManager::CurrentRowIndex() const {
    if (!IsSelectorShown()) return 0;
    const auto& rows = CurrentRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] && selector->Parent() == rows[i]->GetGameObject()) return static_cast<int>(i);
    return 0;
}

void SettingUIManager::MoveSelector(engine::Transform* row) {
    // Every click of the screen's buttons comes here: the clicked button lets go of its selection, or it
    // would take the next Return itself.
    ReleaseSelection();
    if (!selector || !row) return;
    selector->GetTransform()->SetParent(row, false);
    selector->SetActive(true);
}

void SettingUIManager::MoveSelectorBy(int step) {
    PlayButtonSound();
    const auto& rows = CurrentRows();
    // While the selector is hidden, the first press only brings it up on the tab row, whichever
    // direction was pressed.
    if (!IsSelectorShown()) {
        MoveSelector(tapParent.Get());
        return;
    }
    const int count = static_cast<int>(rows.size());
    // An empty list has to leave here, or the remainder below would divide by zero.
    if (count == 0) return;
    // Adding count keeps the left side from going negative: with 5 rows, up from row 0 gives (0 -
    // 1 + 5) % 5 = 4, and down from row 4 gives 0.
    const int index = (CurrentRowIndex() + step + count) % count;
    MoveSelector(rows[static_cast<size_t>(index)].Get());
}

void SettingUIManager::ChangeCurrentRow(bool isRight) {
    if (!IsSelectorShown()) {
        PlayButtonSound();
        MoveSelector(tapParent.Get());
        return;
    }
    const int index = CurrentRowIndex();
    if (index == 0) {
        const int tab = static_cast<int>(CurrentTab());
        // With three tabs, two steps forward equal one step back: left from General (0) gives 2,
        // System, and right gives 1. The cast relies on the order and number of the Tab values.
        SelectTab(static_cast<Tab>((tab + (isRight ? 1 : 2)) % 3));
        return;
    }
    engine::Transform* row = CurrentRows()[static_cast<size_t>(index)].Get();
    if (!row) return;
    // A row that is itself a button is clicked by right or Return; left does nothing there. The
    // button is looked for first, so such a row never gets as far as the arrows.
    if (engine::Button* button = row->GetComponent<engine::Button>()) {
        if (isRight) button->Click();
        return;
    }
    if (OptionBox* box = row->GetComponent<OptionBox>()) {
        engine::Button* arrow = isRight ? box->NextButton() : box->PreviousButton();
        if (arrow) arrow->Click();
    }
}

// ---- Tabs

void SettingUIManager::ShowTab(Tab tab) {
    if (general) general->SetActive(tab == Tab::General);
    if (disAndAud) disAndAud->SetActive(tab == Tab::DisAndAud);
    if (system) system->SetActive(tab == Tab::System);
    Paint(generalTMPUI.Get(), tab == Tab::General ? tapAbleColor : tapDisableColor);
    Paint(disAndAudTMPUI.Get(), tab == Tab::DisAndAud ? tapAbleColor : tapDisableColor);
    Paint(systemTMPUI.Get(), tab == Tab::System ? tapAbleColor : tapDisableColor);
}

void SettingUIManager::SelectTab(Tab tab) {
    PlayButtonSound();
    ShowTab(tab);
    // The old row may belong to the tab just hidden. The tab row is element 0 of each list, so the
    // selector stays valid and the next left or right changes the tab again.
    MoveSelector(tapParent.Get());
}

void SettingUIManager::SelectGeneral() { SelectTab(Tab::General); }
void SettingUIManager::SelectDisAndAud() { SelectTab(Tab::DisAndAud); }
void SettingUIManager::SelectSystem() { SelectTab(Tab::System); }

// ---- Defaults, volume, zoom, resolution

void SettingUIManager::RefreshOptionBoxes(const std::vector<engine::Ref<engine::Transform>>& rows) const {
    // Rows without an OptionBox, such as plain buttons, are passed over.
    for (const auto& row : rows)
        if (row)
            if (OptionBox* box = row->GetComponent<OptionBox>()) box->SetOptionText();
}

void SettingUIManager::SetToDefaultGeneralValue() {
    SettingManager::Ins()->SetToDefaultGeneralValue(true);
    RefreshOptionBoxes(generalTranses);
    // The zoom may have changed with the rest; the camera follows it at once, as it does for the row.
    OnZoomChange();
}

void SettingUIManager::SetToDefaultDisAndAudValue() {
    // The store is reset before the rows are refreshed, because they read their text back from it.
    SettingManager::Ins()->SetToDefaultDisAndAudValue(true);
    ResApplyBoxColorChange(false);
    ApplyMusicVolume();
    RefreshOptionBoxes(disAndAudTranses);
}

void SettingUIManager::SetToDefaultLatency() {
    PlayButtonSound();
    SettingManager& setting = *SettingManager::Ins();
    setting.SetToDefaultLatency();
    // Latency is held in seconds: 0.05 shows as "50ms".
    if (latencyMSText)
        latencyMSText->SetText(TextFormat::Number(setting.UserSetting().latency * 1000.0, "F0") + "ms");
    // The row beside the button shows the latency it now has.
    if (latencyOptionBox) latencyOptionBox->SetOptionText();
}

// The world map's overlay takes precedence; MusicManager is addressed directly only when there is
// no such overlay.
void SettingUIManager::ApplyMusicVolume() const {
    if (WorldMapUIManager* overlay = WorldMapUIManager::Ins()) overlay->SetAudioVolume();
    else if (MusicManager* music = MusicManager::Ins()) music->SetAudioVolume();
}

void SettingUIManager::SettingMusicVolumeChange() { ApplyMusicVolume(); }

// Only the first manager present is told, in the order world map, play, latency test. With none of
// them, nothing is done here.
void SettingUIManager::OnZoomChange() {
    if (WorldMapManager* map = WorldMapManager::Ins()) map->SetCameraZoom();
    else if (Composer* judge = Composer::Ins()) judge->SetCameraZoom();
    else if (LatencySceneManager* test = LatencySceneManager::Ins()) test->SetCameraZoom();
}

// The label's colour doubles as state: Update takes white to mean that there is something to
// apply. Changing the white here means changing that test too.
void SettingUIManager::ResApplyBoxColorChange(bool isActivate) {
    if (resApplyBoxImage) resApplyBoxImage->SetColor(isActivate ? applyBoxActiveColor : tapDisableColor);
    Paint(resApplyTMPUI.Get(), isActivate ? engine::Color::White() : applyTextDisableColor);
}

void SettingUIManager::ResolutionApply() {
    ResApplyBoxColorChange(false);
    PlayButtonSound();
}

// ---- Erasing all progress

void SettingUIManager::ShowResetText(const char* key, engine::Color color) {
    if (!resetAdditionalText) return;
    resetAdditionalText->TextChange(key);
    resetAdditionalText->TextColorChange(color);
}

// The erase row must be the last entry of systemTranses. Switching to another tab counts as
// leaving it, since the system object is then inactive.
bool SettingUIManager::IsOnResetRow() const {
    return IsSelectorShown() && !systemTranses.empty() && systemTranses.back() && system && system->ActiveSelf() &&
           selector->Parent() == systemTranses.back()->GetGameObject();
}

// Stopping the old watcher first keeps a single one running. The selector must already be on the
// erase row, or the wait ends at once and the step falls back to 0.
void SettingUIManager::StartLeaveWatcher() {
    StopRoutine("ResetLeaveWatcher");
    StartRoutine(ResetLeaveWatcher(), "ResetLeaveWatcher");
}

void SettingUIManager::StopResetRoutines() {
    StopRoutine("ResetCountDown");
    StopRoutine("ResetLeaveWatcher");
}

// Presses move the step 0, 1, 2, 3; ResetCountDown alone moves it from 3 to 4, and the press at 4
// erases and sets 5. Presses at 3 and 5 fall to the default branch, so impatient clicking during
// the count cannot erase anything.
void SettingUIManager::ResetGame() {
    switch (resetClickCount) {
    case 0:
        resetClickCount = 1;
        ShowResetText("SE_Reset1", resetYellowColor);
        StartLeaveWatcher();
        break;
    case 1:
        resetClickCount = 2;
        ShowResetText("SE_Reset2", resetRedColor);
        StartLeaveWatcher();
        break;
    case 2:
        resetClickCount = 3;
        if (resetAdditionalText) resetAdditionalText->TextColorChange(resetRedColor);
        StartLeaveWatcher();
        StopRoutine("ResetCountDown");
        StartRoutine(ResetCountDown(), "ResetCountDown");
        break;
    case 4:
        resetClickCount = 5;
        ShowResetText("SE_Reset4", applyTextDisableColor);
        // With the watcher stopped, the closing text stays when the selector moves away, and the
        // step remains 5 until the screen is opened again.
        StopRoutine("ResetLeaveWatcher");
        // Makes BackButtonClick reload the world map instead of just closing the screen.
        isWorldRestart = true;
        UserDataManager::Ins()->ResetAllUserData();
        break;
    default: // counting down, or done
        break;
    }
}

engine::Routine SettingUIManager::ResetCountDown() {
    for (int second = 5; second >= 1; --second) {
        if (resetAdditionalText) {
            // No key while the numbers show: a change of language must not put a text back over them.
            resetAdditionalText->TextChange(std::string{});
            if (engine::TextLabel* label = resetAdditionalText->GetComponent<engine::TextLabel>())
                label->SetText(std::to_string(second));
        }
        // Real time is used, so the count keeps running where scaled time stands still. Five waits
        // of one second make five seconds in all.
        co_await engine::WaitForSecondsRealtime{1.0f};
    }
    resetClickCount = 4;
    ShowResetText("SE_Reset3", resetRedColor);
    StartLeaveWatcher();
}

engine::Routine SettingUIManager::ResetLeaveWatcher() {
    // Leaving the row at any step before the erasing cancels it: the count stops and the presses
    // start over from 0.
    co_await engine::WaitWhile{[this] { return IsOnResetRow(); }};
    StopRoutine("ResetCountDown");
    resetClickCount = 0;
    ShowResetText("CO_None", applyTextDisableColor);
}

// ---- Hidden codes

void SettingUIManager::OnHiddenButtonClick(int number) {
    const WorldMapManager* map = WorldMapManager::Ins();
    if (static_cast<int>(hiddenButtonInputList.size()) != secretCodeCount || !map || map->IsDemo()) return;
    // The list is a sliding window over the last eight presses, so a stray press before a code
    // does no harm. It is not cleared after a match, so codes can overlap: after 1 2 3 4 4 3 2 1,
    // pressing 1 2 3 4 leaves 4 3 2 1 1 2 3 4, the third code.
    hiddenButtonInputList.erase(hiddenButtonInputList.begin());
    hiddenButtonInputList.push_back(number);
    const auto matches = [this](const std::array<int, secretCodeCount>& code) {
        return std::equal(code.begin(), code.end(), hiddenButtonInputList.begin());
    };
    UserDataManager& progress = *UserDataManager::Ins();
    if (matches(secretCodes[0])) {
        isWorldRestart = true;
        progress.SetForcedOpenStages();
    } else if (matches(secretCodes[1])) {
        isWorldRestart = true;
        progress.SetForcedOpenChars();
    } else if (matches(secretCodes[2])) {
        isWorldRestart = true;
        progress.AddPlayTimeAllStages(secretPlaySeconds);
    } else if (matches(secretCodes[3])) {
        // Auto-play is a toggle, so the same code turns it off again, and it asks for no reload of
        // the world map.
        StageInfo& info = *StageInfo::Ins();
        info.SetIsAutoPlay(!info.IsAutoPlay());
    } else {
        return;
    }
    ResourceManager::Ins()->SFXPlay(SFXIndex::Secret);
}

// ---- Leaving

void SettingUIManager::BackButtonClick() {
    PlayButtonSound();
    ResApplyBoxColorChange(false);
    if (resOptionBox) resOptionBox->SetOptionText();
    // A pending reload goes before everything else. The flag is cleared first, and the screen is
    // not hidden here because the whole scene is loaded anew.
    if (isWorldRestart) {
        isWorldRestart = false;
        Common::LoadScene(SceneType::WorldMap);
        return;
    }
    const SettingData now = SettingManager::Ins()->UserSetting();
    const UIManager::PlayFlowLink& play = UIManager::playFlow;
    if (play.isPresent && play.isPresent()) {
        // Values are compared, not clicks, so a setting that was changed and put back counts as
        // unchanged. A real change sends the run back to its ready state and returns before the
        // music is unpaused.
        if (now.playMode != playMode || now.extraHeartRate != extraHeartRate || now.latency != latency ||
            now.monsterFreq != monsterFreq) {
            if (play.saveDefeatInfoIfNecessary) play.saveDefeatInfoIfNecessary();
            if (play.resetToReadyState) play.resetToReadyState();
            PlayInfoBox* box = PlayInfoBox::Ins();
            box->ChangeModeSign(now.playMode);
            box->ChangeMonsterFreqSign(now.monsterFreq);
            Hide();
            return;
        }
    } else if (WorldMapUIManager* overlay = WorldMapUIManager::Ins()) {
        // Only a move between Normal and some other mode counts; going from one mode other than
        // Normal to another does not raise the event by itself.
        const bool modeKindChanged = (playMode == PlayMode::Normal) != (now.playMode == PlayMode::Normal);
        if (modeKindChanged || now.extraHeartRate != extraHeartRate) overlay->OnItemRatioChangeEvent.Invoke();
    }
    if (MusicManager* music = MusicManager::Ins()) music->UnpauseIfPaused();
    Hide();
}

} // namespace orbeat
