/*
 * Fills the result box from one attempt's stats and lets the player accept the proposed latency
 * change. Show sets the columns, the summary and the offer; a click on the button and the Tab key
 * both end in ApplyProposal, which IsOffered guards. The static IsTouchOnProposal finds the
 * histograms through instances, so its caller needs no pointer to one. Hide drops the offer, and
 * the next Show works out a new one.
 */
#include "ui/HitErrorHistogram.h"

#include "core/ResourceManager.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"

#include "engine/CanvasOrder.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orbeat {

namespace {

// A signed whole number of milliseconds: "+23", "-8", "0".
std::string Signed(double value) {
    const std::string text = TextFormat::Number(value, "0");
    // The text is compared as well as the value, because a small positive value such as 0.3 is
    // written as "0" and must not become "+0".
    return value > 0.0 && text != "0" ? "+" + text : text;
}

std::string WholeMs(double value) { return TextFormat::Number(value, "0"); }

} // namespace

void HitErrorHistogram::Awake() {
    instances.push_back(this);
    if (proposalButton) {
        // The click handler goes through a Ref and tests it instead of capturing this, so it does
        // not call into a histogram that is gone.
        const engine::Ref<HitErrorHistogram> self(this);
        proposalButton->OnClick().Add([self] {
            // A click leaves the button selected, which would swallow the press that leaves the panel.
            engine::Input::SetSelectedElement(nullptr);
            if (HitErrorHistogram* now = self.Get()) now->ApplyProposal();
        });
    }
}

// IsTouchOnProposal dereferences the raw pointers in instances, so a destroyed histogram must not
// stay in the list.
void HitErrorHistogram::OnDestroy() { std::erase(instances, this); }

void HitErrorHistogram::Show(const HitErrorStats& stats, bool isAutoPlay) {
    const std::vector<int> bins = stats.Histogram(static_cast<int>(bars.size()));
    const int fullest = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
    const float binWidth = bars.empty() ? 0.0f : 2.0f * stats.HitWindowMs() / static_cast<float>(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        if (bars[i]) {
            // Heights are relative to the fullest bin, not to the number of hits: with 8 hits in
            // the fullest bin and 2 in this one, the column gets a quarter of maxBarHeight.
            // Without hits, fullest is 0 and the columns stay at minBarHeight.
            const float share = fullest > 0 ? static_cast<float>(bins[i]) / static_cast<float>(fullest) : 0.0f;
            bars[i]->SetSizeDelta({bars[i]->SizeDelta().x, std::max(minBarHeight, share * maxBarHeight)});
        }
        if (i < barImages.size() && barImages[i]) {
            // A column takes its colour from its middle alone, even if an edge of the Perfect
            // window runs through it. With a window of 100 ms and 20 columns, each is 10 ms wide
            // and column 12 has its middle at 25 ms, so a Perfect window of 30 ms colours it as
            // Perfect.
            const float middle = -stats.HitWindowMs() + (static_cast<float>(i) + 0.5f) * binWidth;
            const bool isPerfect = std::fabs(middle) <= stats.PerfectWindowMs();
            barImages[i]->SetColor(isPerfect ? perfectColor : (middle < 0.0f ? earlyColor : lateColor));
        }
    }
    if (summaryText) {
        if (stats.HitCount() > 0)
            summaryText->TextChange(summaryKey, {Signed(stats.MeanMs()), WholeMs(stats.SpreadMs()), std::to_string(stats.HitCount())});
        else
            summaryText->TextChange(noHitsKey);
    }

    const float latency = SettingManager::Ins()->UserSetting().latency;
    offeredChangeMs = isAutoPlay ? std::nullopt : stats.ProposedLatencyChangeMs(latency);
    isApplied = false;
    if (offeredChangeMs) {
        const double mean = stats.MeanMs();
        if (proposalReasonText) proposalReasonText->TextChange(mean > 0.0 ? lateReasonKey : earlyReasonKey, {WholeMs(std::fabs(mean))});
        // The setting is in seconds and the change in milliseconds: a latency of 0.1 with a change
        // of 15 is shown as 100, 115 and +15.
        if (proposalText)
            proposalText->TextChange(proposeKey, {WholeMs(latency * 1000.0), WholeMs(latency * 1000.0 + *offeredChangeMs), Signed(*offeredChangeMs)});
        // ApplyProposal turns the button off, so a new offer has to turn it on again.
        if (proposalButton) proposalButton->SetInteractable(true);
    }
    if (proposalObj) proposalObj->SetActive(offeredChangeMs.has_value());
    if (boxObj) {
        Place();
        boxObj->SetActive(true);
    }
}

void HitErrorHistogram::Place() {
    auto* rect = boxObj->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vector2 position = landscapePosition;
    float scale = 1.0f;
    const engine::Canvas* canvas = boxObj->GetComponentInParent<engine::Canvas>();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (canvas && width > 0.0f && height > width) {
        // In portrait the canvas spans the reference width; its height follows the screen's shape.
        const float bottom = -0.5f * canvas->ReferenceResolution().x * height / width + portraitBottomClearance;
        const float room = portraitTop - bottom;
        // Example: with a reference width of 1000 on a 1080 by 2160 screen and a clearance of 50,
        // bottom is -1000 + 50 = -950. A portraitTop of -300 leaves a room of 650, so a box 500
        // high could grow to 1.3 and is centred at y = -625. The lower limit of 1 on the height
        // avoids a division by zero.
        const float fit = std::min(portraitMaxScale, room / std::max(rect->SizeDelta().y, 1.0f));
        if (fit >= 1.0f) {
            position = {0.0f, (portraitTop + bottom) * 0.5f};
            scale = fit;
        }
    }
    rect->SetAnchoredPosition(position);
    boxObj->GetTransform()->SetLocalScale({scale, scale, 1.0f});
}

void HitErrorHistogram::Hide() {
    offeredChangeMs.reset();
    isApplied = false;
    if (proposalObj) proposalObj->SetActive(false);
    if (boxObj) boxObj->SetActive(false);
}

bool HitErrorHistogram::IsOffered() const {
    // ActiveInHierarchy also sees a hidden parent, so Tab changes nothing while the panel around
    // the box is hidden.
    return offeredChangeMs && !isApplied && boxObj && boxObj->ActiveInHierarchy() && proposalObj && proposalObj->ActiveInHierarchy();
}

void HitErrorHistogram::ApplyProposal() {
    if (!IsOffered()) return;
    SettingManager& settings = *SettingManager::Ins();
    // The change is added to the setting as it stands now, which is read again here rather than
    // kept from Show.
    const float latency = settings.UserSetting().latency + static_cast<float>(*offeredChangeMs) * 0.001f;
    settings.SetLatency(latency);
    // From here on IsOffered is false, so another Tab or click cannot add the same change a second
    // time.
    isApplied = true;
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
    if (proposalText) proposalText->TextChange(appliedKey, {WholeMs(latency * 1000.0)});
    if (proposalButton) proposalButton->SetInteractable(false);
}

void HitErrorHistogram::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) ApplyProposal();
}

bool HitErrorHistogram::IsTouchOnProposal() {
    for (const HitErrorHistogram* histogram : instances) {
        if (!histogram->IsOffered() || !histogram->proposalButton) continue;
        const engine::GameObject* button = histogram->proposalButton->GetGameObject();
        for (int i = 0; i < engine::Input::TouchCount(); ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.phase != engine::TouchPhase::Began) continue;
            // The topmost target may be a child of the button, so the search climbs through its
            // parents. A touch on something that covers the button does not count.
            const engine::GameObject* hit = engine::CanvasOrder::TopmostTargetAt(touch.position);
            for (; hit; hit = hit->Parent())
                if (hit == button) return true;
        }
    }
    return false;
}

} // namespace orbeat
