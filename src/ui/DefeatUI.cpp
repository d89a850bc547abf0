/*
 * Stages the defeat panel as a timed reveal. Play fills in the labels and starts Sequence, which
 * slides the boxes in one after another, waits for the last to arrive, then shows the optional
 * heart rate and histogram and finally the retry text. ResetToReadyState can break this off at any
 * moment and puts everything back for the next run.
 */
#include "ui/DefeatUI.h"

#include "chart/StageInfo.h"
#include "core/StaticVariables.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"
#include "ui/HitErrorBar.h"

#include <string>

namespace orbeat {

void DefeatUI::Awake() {
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    ComputeStartPosX();
    SetToReadyState();
}

void DefeatUI::OnDestroy() { Unregister(); }

void DefeatUI::SetToReadyState() {
    PlaceBoxesOutside();
    if (tooLateCountText) tooLateCountText->SetText("0");
    if (tooEarlyCountText) tooEarlyCountText->SetText("0");
    if (heartRateLine) heartRateLine->SetActive(false);
    if (heartRateObj) heartRateObj->GetGameObject()->SetActive(false);
    if (retryTextObj) retryTextObj->SetActive(false);
    if (hitErrorHistogram) hitErrorHistogram->Hide();
    if (defeatUIPanel) defeatUIPanel->SetActive(false);
}

void DefeatUI::Play(int late, int early, int tooLate, int tooEarly, bool isPerfectMode, bool isHeartRate,
                    float heartRate, float avgHearts) {
    // In perfect mode the milder misses count too: 3 late and 2 too late show as 5, while in other
    // modes the row shows 2.
    const int lateRow = isPerfectMode ? late + tooLate : tooLate;
    const int earlyRow = isPerfectMode ? early + tooEarly : tooEarly;
    if (tooLateDefeatText) tooLateDefeatText->SetText(isPerfectMode ? "(Too) Late" : "Too Late");
    if (tooEarlyDefeatText) tooEarlyDefeatText->SetText(isPerfectMode ? "(Too) Early" : "Too Early");
    if (tooLateCountText) tooLateCountText->SetText(std::to_string(lateRow));
    if (tooEarlyCountText) tooEarlyCountText->SetText(std::to_string(earlyRow));
    if (defeatUIPanel) defeatUIPanel->SetActive(true);
    StartRoutine(Sequence(isHeartRate, heartRate, avgHearts), "Sequence");
}

engine::Routine DefeatUI::Sequence(bool isHeartRate, float heartRate, float avgHearts) {
    SlideIn(topRect);
    co_await engine::WaitForSeconds{timeGapSmall};
    SlideIn(bottomRect);
    PlaySound(SFXIndex::Secret);
    co_await engine::WaitForSeconds{timeGapLarge};
    for (const auto& box : detectionRects) {
        SlideIn(box);
        co_await engine::WaitForSeconds{timeGapSmall};
    }
    // The boxes start at fixed gaps, not when the one before has arrived, so the end of the loop
    // does not mean that they are in place.
    co_await engine::WaitUntil{[this] { return LastBoxArrived(); }};
    co_await engine::WaitForSeconds{timeGapLarge};

    if (isHeartRate && heartRateObj) {
        // The rate is a fraction, so 0.875 is passed on as 87.5.
        heartRateObj->TextChange(std::vector<std::string>{
            TextFormat::Number(static_cast<double>(heartRate) * 100.0, StaticVariables::f1),
            TextFormat::Number(avgHearts, StaticVariables::f1)});
        heartRateObj->GetGameObject()->SetActive(true);
        if (heartRateLine) heartRateLine->SetActive(true);
    }
    if (const HitErrorBar* bar = HitErrorBar::Ins(); bar && hitErrorHistogram)
        hitErrorHistogram->Show(bar->Attempt(), StageInfo::Ins()->IsAutoPlay());
    if (retryTextObj) retryTextObj->SetActive(true);
    // Raised last, so listeners find the panel complete. A reset midway means that it is not
    // raised for that defeat.
    OnFinishedEvent.Invoke();
}

void DefeatUI::ResetToReadyState() {
    // The routine has to stop first, or it would go on sliding boxes in and showing objects over
    // the restored state.
    StopAllRoutines();
    SetToReadyState();
}

// Only the panel is switched off; the routine is not stopped here, and IsActive gives false until
// UnPause.
void DefeatUI::Pause() {
    if (defeatUIPanel) defeatUIPanel->SetActive(false);
}

void DefeatUI::UnPause() {
    if (defeatUIPanel) defeatUIPanel->SetActive(true);
}

bool DefeatUI::IsActive() const { return defeatUIPanel && defeatUIPanel->ActiveSelf(); }

} // namespace orbeat
