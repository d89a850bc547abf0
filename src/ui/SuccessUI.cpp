/*
 * Plays the result sequence of a cleared track: boxes slide in, the counts and then the stars pop
 * up one by one, and the histogram and the hint follow. Play starts Sequence, which ends by
 * raising OnFinishedEvent. SetToReadyState puts the panel into its hidden starting state, at
 * creation and from ResetToReadyState, which first stops a sequence that may still be running.
 */
#include "ui/SuccessUI.h"

#include "chart/StageInfo.h"
#include "persistence/TextChanger.h"
#include "ui/HitErrorBar.h"

#include "engine/ClipPlayer.h"
#include "engine/Transform.h"

#include <algorithm>
#include <string>

namespace orbeat {

namespace {

void PopAndKick(engine::Component* target) {
    if (auto* clip = target->GetComponent<engine::ClipPlayer>()) clip->Play();
    ResourceManager::Ins()->SFXPlay(SFXIndex::Kick);
}

// A pop stopped half-way leaves its scale behind; put it back.
void StopPop(engine::Component* target) {
    if (auto* clip = target->GetComponent<engine::ClipPlayer>()) clip->Stop();
    target->GetTransform()->SetLocalScale(engine::Vector3::One());
}

} // namespace

void SuccessUI::Awake() {
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    // The start position has to be known before SetToReadyState places the boxes there.
    ComputeStartPosX();
    SetToReadyState();
}

void SuccessUI::OnDestroy() { Unregister(); }

// The order must match the counts that Play passes to Sequence, as both are walked with one index.
// A label that is not set stays in the list as null, so the others keep their places.
std::vector<engine::TextLabel*> SuccessUI::CountLabels() const {
    std::vector<engine::TextLabel*> labels;
    for (const auto* ref : {&perfectCountText, &lateCountText, &earlyCountText, &tooLateCountText, &tooEarlyCountText})
        labels.push_back(ref->Get());
    return labels;
}

void SuccessUI::SetToReadyState() {
    PlaceBoxesOutside();
    if (goHomeTextObj) goHomeTextObj->SetActive(false);
    if (successUIPanel) successUIPanel->SetActive(false);
    if (penaltyTextObj) penaltyTextObj->SetActive(false);
    if (hitErrorHistogram) hitErrorHistogram->Hide();
}

void SuccessUI::Play(int perfect, int late, int early, int tooLate, int tooEarly, int stars, bool isPenalty) {
    if (successUIPanel) successUIPanel->SetActive(true);
    StartRoutine(Sequence({perfect, late, early, tooLate, tooEarly}, stars, isPenalty), "Sequence");
}

// SlideIn does not wait for its box, so the slides overlap: from x = 1200 at 2400 units per second
// a box needs 0.5 seconds, while the next one starts after 0.1.
engine::Routine SuccessUI::Sequence(std::vector<int> counts, int stars, bool isPenalty) {
    SlideIn(topRect);
    co_await engine::WaitForSeconds{timeGapSmall};
    SlideIn(bottomRect);
    co_await engine::WaitForSeconds{timeGapLarge};
    for (const auto& box : detectionRects) {
        SlideIn(box);
        co_await engine::WaitForSeconds{timeGapSmall};
    }
    // Watching the last box is enough: the boxes share start and speed, and it set off last.
    co_await engine::WaitUntil{[this] { return LastBoxArrived(); }};
    co_await engine::WaitForSeconds{timeGapLarge};

    const std::vector<engine::TextLabel*> labels = CountLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i]) {
            labels[i]->SetText(std::to_string(counts[i]));
            PopAndKick(labels[i]);
        }
        co_await engine::WaitForSeconds{i + 1 < labels.size() ? timeGapSmall : timeGapLarge};
    }

    // Clamped to the images there are; with 0 stars the loop is skipped, and the penalty text with
    // it. Five stars show as one green and four yellow.
    const int shown = std::clamp(stars, 0, static_cast<int>(starImages.size()));
    for (int i = 0; i < shown; ++i) {
        engine::Image* star = starImages[static_cast<size_t>(i)].Get();
        if (i == 0 && isPenalty && penaltyTextObj) penaltyTextObj->SetActive(true);
        if (star) {
            star->SetSprite(i == 0 ? greenStarSp : yellowStarSp);
            PopAndKick(star);
        }
        co_await engine::WaitForSeconds{i + 1 < shown ? timeGapSmall : timeGapLarge};
    }

    if (const HitErrorBar* bar = HitErrorBar::Ins(); bar && hitErrorHistogram)
        hitErrorHistogram->Show(bar->Attempt(), StageInfo::Ins()->IsAutoPlay());
    if (goHomeTextObj) goHomeTextObj->SetActive(true);
    // Raised last, because the play flow answers it by waiting for the press that leaves the
    // panel.
    OnFinishedEvent.Invoke();
}

void SuccessUI::ResetToReadyState() {
    // Has to come first: a running sequence or slide would go on changing the labels, stars and
    // boxes reset below.
    StopAllRoutines();
    for (engine::TextLabel* label : CountLabels()) {
        if (!label) continue;
        StopPop(label);
        label->SetText("0");
    }
    for (const auto& star : starImages) {
        if (!star) continue;
        StopPop(star.Get());
        star->SetSprite(grayStarSp);
    }
    SetToReadyState();
}

void SuccessUI::Pause() {
    if (successUIPanel) successUIPanel->SetActive(false);
}

// Shows the panel whatever its state was before Pause, so it belongs only to a panel that was
// active then.
void SuccessUI::UnPause() {
    if (successUIPanel) successUIPanel->SetActive(true);
}

bool SuccessUI::IsActive() const { return successUIPanel && successUIPanel->ActiveSelf(); }

void SuccessUI::SetGoOnKey(const std::string& key) {
    if (!goHomeTextObj) return;
    // The search includes inactive children, since the hint is still hidden when the play flow
    // sets its key.
    if (auto* text = goHomeTextObj->GetComponentInChildren<TextChanger>(true)) text->TextChange(key);
}

} // namespace orbeat
