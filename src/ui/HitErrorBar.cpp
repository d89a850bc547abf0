/*
 * Shows each judged press as a tick at its offset and fades it out in real time. Presses arrive
 * through the Composer event: OnPress records them in attempt and then takes the next tick of a
 * ring, and LateUpdate ages the ticks in use. tickAges runs parallel to ticks, and a negative age
 * marks a free slot. LateUpdate also works out afresh whether the bar should show, so a result
 * panel that opens or closes does not have to notify it.
 */
#include "ui/HitErrorBar.h"

#include "persistence/SettingManager.h"
#include "play/Composer.h"
#include "ui/DefeatUI.h"
#include "ui/SuccessUI.h"

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

void HitErrorBar::Awake() {
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    // The callback captures a raw this, so it is registered under this as owner and OnDestroy can
    // remove it by that owner.
    Composer::OnPressJudged.Add([this](const JudgedPress& press) { OnPress(press); }, this);
    // OnPress indexes tickAges with a position in ticks and no further check, so both must have
    // the same size.
    tickAges.assign(ticks.size(), -1.0f);
    ResetToReadyState(false);
}

void HitErrorBar::OnDestroy() {
    Composer::OnPressJudged.RemoveOwner(this);
    Unregister();
}

void HitErrorBar::ResetToReadyState(bool isPlay) {
    isPlayScene = isPlay;
    attempt.Clear();
    std::fill(tickAges.begin(), tickAges.end(), -1.0f);
    for (const auto& tick : ticks)
        if (tick) tick->GetGameObject()->SetActive(false);
    nextTick = 0;
    if (barObj) barObj->SetActive(ShouldShow());
}

bool HitErrorBar::ShouldShow() const {
    if (!isPlayScene || !SettingManager::Ins()->UserSetting().isHitErrorBar) return false;
    // A result panel that does not exist counts as not active and does not hide the bar.
    const SuccessUI* success = SuccessUI::Ins();
    const DefeatUI* defeat = DefeatUI::Ins();
    return !(success && success->IsActive()) && !(defeat && defeat->IsActive());
}

bool HitErrorBar::IsShown() const { return barObj && barObj->ActiveSelf(); }

int HitErrorBar::VisibleTickCount() const {
    if (!IsShown()) return 0;
    int count = 0;
    for (const auto& tick : ticks)
        if (tick && tick->GetGameObject()->ActiveSelf()) ++count;
    return count;
}

engine::Color HitErrorBar::ColorOf(PressJudgement judgement) const {
    switch (judgement) {
    case PressJudgement::Perfect:
        return perfectColor;
    case PressJudgement::Early:
        return earlyColor;
    case PressJudgement::Late:
        return lateColor;
    case PressJudgement::TooEarly:
        return tooEarlyColor;
    }
    return perfectColor;
}

void HitErrorBar::OnPress(const JudgedPress& press) {
    attempt.Add(press);
    // The press is already in attempt here, so a bar that cannot draw still feeds the result
    // panels. The negated comparison also turns away a NaN window, which would spoil the divisions
    // below.
    if (ticks.empty() || !barRect || !(press.hitWindowMs > 0.0f)) return;
    if (perfectZone) {
        // With a Perfect window of 40 ms in a hit window of 100 ms, the share is 0.4, and a bar
        // 600 wide gets a zone 240 wide.
        const float share = std::clamp(press.perfectWindowMs / press.hitWindowMs, 0.0f, 1.0f);
        perfectZone->SetSizeDelta({barRect->SizeDelta().x * share, perfectZone->SizeDelta().y});
    }
    const size_t index = nextTick;
    // The ring moves on even when the slot turns out to be empty, so one missing tick does not
    // block those after it.
    nextTick = (nextTick + 1) % ticks.size();
    engine::Image* tick = ticks[index].Get();
    if (!tick) return;
    const float halfWidth = barRect->SizeDelta().x * 0.5f;
    // With a window of 100 ms and a bar 600 wide, an offset of -50 ms gives -0.5 and lands at x =
    // -150. An offset that is not finite goes to the left end.
    const float share = std::isfinite(press.offsetMs) ? std::clamp(press.offsetMs / press.hitWindowMs, -1.0f, 1.0f) : -1.0f;
    if (auto* rect = tick->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({share * halfWidth, rect->AnchoredPosition().y});
    tick->SetColor(ColorOf(press.judgement));
    tick->GetGameObject()->SetActive(true);
    tickAges[index] = 0.0f;
}

void HitErrorBar::LateUpdate() {
    const bool show = ShouldShow();
    if (barObj && barObj->ActiveSelf() != show) barObj->SetActive(show);
    const float scale = engine::Screen::Height() > engine::Screen::Width() ? portraitScale : 1.0f;
    if (GetTransform()->LocalScale().x != scale) GetTransform()->SetLocalScale({scale, scale, 1.0f});
    const float step = engine::Time::TimeScale() > 0.0f ? engine::Time::UnscaledDeltaTime() : 0.0f;
    for (size_t i = 0; i < ticks.size() && i < tickAges.size(); ++i) {
        engine::Image* tick = ticks[i].Get();
        if (!tick || tickAges[i] < 0.0f) continue;
        tickAges[i] += step;
        // With both times at 1.5, an age of 2.25 gives a fade of 0.5 and half the opacity. During
        // the hold the value is negative, and the clamp below keeps the tick whole.
        const float fade = fadeSeconds > 0.0f ? (tickAges[i] - holdSeconds) / fadeSeconds : 1.0f;
        if (tickAges[i] >= holdSeconds && fade >= 1.0f) {
            tickAges[i] = -1.0f;
            tick->GetGameObject()->SetActive(false);
            continue;
        }
        engine::Color color = tick->GetColor();
        color.a = 1.0f - std::clamp(fade, 0.0f, 1.0f);
        tick->SetColor(color);
    }
}

} // namespace orbeat
