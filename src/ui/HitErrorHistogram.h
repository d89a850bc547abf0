#pragma once

#include "ui/HitErrorStats.h"

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

#include <optional>
#include <vector>

namespace orbeat {

class TextChanger;

// The box of a result panel that shows the attempt's hit errors: a histogram of the hits across the hit
// window (early left, late right), their mean and spread in milliseconds and, when the player's hits lie
// clearly off the notes (HitErrorStats::ProposedLatencyChangeMs), a line that proposes the latency change
// that would centre them. The proposal is applied by Tab or by a click or tap on it, once; neither counts as
// the press that leaves the panel. Never proposed under auto-play.
class HitErrorHistogram : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::GameObject> boxObj;               // the whole box, hidden until Show
    std::vector<engine::Ref<engine::RectTransform>> bars; // one column per bin, earliest first, bottom-anchored
    std::vector<engine::Ref<engine::Image>> barImages;    // the columns' images, in the same order
    float maxBarHeight = 100.0f;                          // canvas units of the fullest column
    float minBarHeight = 3.0f;                            // an empty column still shows as a line
    engine::Color perfectColor = engine::Color::White();  // columns inside the Perfect window
    engine::Color earlyColor = engine::Color::White();
    engine::Color lateColor = engine::Color::White();
    engine::Ref<TextChanger> summaryText;                  // mean, spread and count, or that there is nothing
    engine::Ref<engine::GameObject> proposalObj;           // shown only with a proposal
    engine::Ref<TextChanger> proposalReasonText;           // how far off the hits came
    engine::Ref<TextChanger> proposalText;                 // the key and the change; then what was applied
    engine::Ref<engine::Button> proposalButton;
    // Where the box stands (anchored position, canvas units) on a landscape screen. On a portrait screen
    // the canvas is taller than the panel, and the box stands below the panel instead, as large as the room
    // between portraitTop (canvas units from the canvas's centre) and portraitBottomClearance (canvas units
    // above the screen's bottom edge) allows, at most portraitMaxScale; where that room is too small for
    // the box at full size, it stays beside the panel.
    engine::Vector2 landscapePosition;
    float portraitTop = 0.0f;
    float portraitBottomClearance = 0.0f;
    float portraitMaxScale = 1.0f;

    // Shows the box for stats. A proposal is made from the latency setting as it is now, unless isAutoPlay.
    void Show(const HitErrorStats& stats, bool isAutoPlay);
    // Hides the box and drops the proposal.
    void Hide();
    // The change of the latency setting on offer in milliseconds, none without a proposal or once applied.
    std::optional<int> OfferedChangeMs() const { return isApplied ? std::nullopt : offeredChangeMs; }
    bool IsApplied() const { return isApplied; }
    // Stores the offered change in the latency setting (once); later plays and a retry play with it.
    void ApplyProposal();
    // True in a frame in which a touch began on a proposal that is on offer: that touch applies it and is
    // not a press that leaves the panel.
    static bool IsTouchOnProposal();

    static constexpr const char* summaryKey = "PL_HitErrorSummary";
    static constexpr const char* noHitsKey = "PL_HitErrorNone";
    static constexpr const char* lateReasonKey = "PL_LatencyLate";
    static constexpr const char* earlyReasonKey = "PL_LatencyEarly";
    static constexpr const char* proposeKey = "PL_LatencyPropose";
    static constexpr const char* appliedKey = "PL_LatencyApplied";

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsOffered() const;
    // Puts the box beside the panel, or below it on a portrait screen with room for it.
    void Place();

    std::optional<int> offeredChangeMs;
    bool isApplied = false;
    static inline std::vector<HitErrorHistogram*> instances;
};

} // namespace orbeat
