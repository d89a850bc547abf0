#pragma once

#include "core/GameTypes.h"
#include "core/OverlayPanel.h"
#include "ui/UIManager.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orbeat {

class OptionBox;
class TextChanger;

// The settings screen inside the overlay canvas, opened from the world map's settings gate or the pause
// menu: three tabs (General, Display and Audio, System), each a list of rows that step one setting, tab
// defaults, the erasing of all progress behind four presses and a count-down, and four hidden buttons whose
// press sequences switch hidden modes. Driven by pointer, touch and keyboard (arrows or W A S D move a
// selector frame over the rows; left and right step the row; Return takes a button; Escape leaves). When it
// closes, what changed takes effect in the scene under it. Shown means its object is active; presses of the
// scene give 0 while it is shown.
class SettingUIManager : public OverlayPanel<SettingUIManager, UIManager> {
public:
    // Set on the template.
    engine::Ref<engine::GameObject> selector; // marks a row by being its child
    engine::Ref<engine::GameObject> general;
    engine::Ref<engine::GameObject> disAndAud;
    engine::Ref<engine::GameObject> system;
    engine::Ref<engine::TextLabel> generalTMPUI;
    engine::Ref<engine::TextLabel> disAndAudTMPUI;
    engine::Ref<engine::TextLabel> systemTMPUI;
    engine::Ref<engine::Transform> tapParent; // the tab row: element 0 of every tab's row list
    // The rows of each tab from the top; element 0 is the tab row.
    std::vector<engine::Ref<engine::Transform>> generalTranses;
    std::vector<engine::Ref<engine::Transform>> disAndAudTranses;
    std::vector<engine::Ref<engine::Transform>> systemTranses;
    // The Display and Audio rows of the phone layout, which replace disAndAudTranses there.
    std::vector<engine::Ref<engine::Transform>> mobileDisAndAudTranses;
    engine::Ref<OptionBox> resOptionBox;
    engine::Ref<engine::Image> resApplyBoxImage;
    engine::Ref<engine::TextLabel> resApplyTMPUI;
    engine::Ref<OptionBox> latencyOptionBox;
    engine::Ref<engine::TextLabel> latencyMSText; // beside the default-latency button
    engine::Ref<TextChanger> resetAdditionalText; // the step of the erasing of all progress
    engine::Color tapAbleColor = engine::Color::White();
    engine::Color tapDisableColor{0.45f, 0.48f, 0.58f, 1.0f};
    engine::Color applyTextDisableColor{0.62f, 0.64f, 0.7f, 1.0f};
    engine::Color applyBoxActiveColor{0.3f, 0.62f, 0.42f, 1.0f};
    engine::Color resetYellowColor{1.0f, 0.86f, 0.3f, 1.0f};
    engine::Color resetRedColor{1.0f, 0.35f, 0.32f, 1.0f};
    // The phone layout: shown, hidden, and moved up into the room of the hidden rows.
    std::vector<engine::Ref<engine::GameObject>> onDisOptionObjs;
    std::vector<engine::Ref<engine::RectTransform>> offDisOptionRects;
    std::vector<engine::Ref<engine::RectTransform>> moveDisOptionRects;
    engine::Ref<engine::Transform> defaultLatencyButtonTrans;
    engine::Ref<engine::Transform> defaultLatencyTextTrans;
    // Font size of the small labels (the rows' descriptions): the phone layout scales them instead of
    // growing their size.
    float smallFontSize = 24.0f;

    // The number of hidden-button presses a code is long.
    static constexpr int secretCodeCount = 8;
    // The hidden codes, in the order they are tried: opening every stage, opening every character, ten
    // minutes of play on every uncleared stage, auto-play. Each is a sequence of hidden buttons 1 to 4.
    static constexpr std::array<std::array<int, secretCodeCount>, 4> secretCodes{{
        {1, 2, 3, 4, 4, 3, 2, 1},
        {1, 1, 2, 2, 3, 3, 4, 4},
        {4, 3, 2, 1, 1, 2, 3, 4},
        {1, 3, 1, 3, 2, 4, 2, 4},
    }};
    // Canvas units between the rows of the phone layout.
    static constexpr float mobileRowStep = 108.0f;

    // Points the overlay's settings-screen link at this screen. Called once, when the template is registered.
    static void LinkToOverlay();

    engine::GameObject* Selector() const { return selector.Get(); }
    // Opens the screen.
    void SettingUIOn();
    // Closes it without any of the leaving steps (the overlay's set-up for a new scene).
    void Hide() { GetGameObject()->SetActive(false); }
    bool IsShown() const { return GetGameObject()->ActiveInHierarchy(); }
    // Frame number (engine::Time::FrameCount) in which the screen last closed; -1 before that. The Escape
    // that leaves the screen must not open the pause menu in the same frame.
    int64_t ClosedFrame() const { return closedFrame; }

    // Bound on the template.
    void SelectGeneral();
    void SelectDisAndAud();
    void SelectSystem();
    void SetToDefaultGeneralValue();
    void SetToDefaultDisAndAudValue();
    void SetToDefaultLatency();
    void ResetGame();
    void ResolutionApply();
    void ResApplyBoxColorChange(bool isActivate);
    void SettingMusicVolumeChange();
    void OnZoomChange();
    void OnHiddenButtonClick(int number);
    void BackButtonClick();

    // Puts the selector on row and shows it.
    void MoveSelector(engine::Transform* row);
    // The step of the erasing of all progress: 0 to 5.
    int ResetClickCount() const { return resetClickCount; }
    // The last hidden-button presses, oldest first (empty before the screen's first frame).
    const std::vector<int>& HiddenButtonInputList() const { return hiddenButtonInputList; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Tab { General, DisAndAud, System };

    void ApplyMobileLayout();
    void ShowTab(Tab tab);
    void SelectTab(Tab tab);
    Tab CurrentTab() const;
    const std::vector<engine::Ref<engine::Transform>>& CurrentRows() const;
    int CurrentRowIndex() const;
    bool IsSelectorShown() const;
    void MoveSelectorBy(int step);
    void ChangeCurrentRow(bool isRight);
    void RefreshOptionBoxes(const std::vector<engine::Ref<engine::Transform>>& rows) const;
    void ApplyMusicVolume() const;
    void ShowResetText(const char* key, engine::Color color);
    void StartLeaveWatcher();
    void StopResetRoutines();
    engine::Routine ResetCountDown();
    engine::Routine ResetLeaveWatcher();
    bool IsOnResetRow() const;
    // A button of the screen that was clicked stays the selected element, which would take Return a second
    // time; the screen lets go of it.
    void ReleaseSelection() const;

    std::vector<int> hiddenButtonInputList;
    bool isWorldRestart = false;
    int resetClickCount = 0;
    PlayMode playMode = PlayMode::Normal;
    ExtraHeartRate extraHeartRate = ExtraHeartRate::ClearTime;
    MonsterFreq monsterFreq = MonsterFreq::Normal;
    float latency = 0.0f;
    int blockingToken = 0;
    int64_t openedFrame = -1;
    int64_t closedFrame = -1;
};

} // namespace orbeat
