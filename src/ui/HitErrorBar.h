#pragma once

#include "core/OverlayPanel.h"
#include "play/JudgedPress.h"
#include "ui/HitErrorStats.h"
#include "ui/UIManager.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

#include <vector>

namespace orbeat {

// The thin bar over a play that shows each judged press as a tick at its offset from the note: the middle
// is on time, the ends are the hit window's edges (early left, late right), a Too Early press sits at the
// left end. Ticks take the colour of their judgement and fade out. The bar also keeps the presses of the
// attempt for the result panels, whether or not it is shown. It shows only in a play, with the settings
// row on, and not under a result panel.
class HitErrorBar : public OverlayPanel<HitErrorBar, UIManager> {
public:
    // Set on the template.
    engine::Ref<engine::GameObject> barObj;        // the bar with its ticks, shown or hidden as a whole
    engine::Ref<engine::RectTransform> barRect;    // its width spans the hit window
    engine::Ref<engine::RectTransform> perfectZone; // centred; its width is set to the Perfect window's
    std::vector<engine::Ref<engine::Image>> ticks; // used in turn, the oldest first
    engine::Color perfectColor = engine::Color::White();
    engine::Color earlyColor = engine::Color::White();
    engine::Color lateColor = engine::Color::White();
    engine::Color tooEarlyColor = engine::Color::White();
    // A tick stays whole for holdSeconds, then fades out over fadeSeconds; seconds of real time, still
    // while the game is paused.
    float holdSeconds = 1.5f;
    float fadeSeconds = 1.5f;
    // The bar's scale on a portrait screen, where the overlay's reference rectangle is drawn small.
    float portraitScale = 1.0f;

    // Clears the attempt's presses and every tick; isPlayScene tells whether a play is set up.
    void ResetToReadyState(bool isPlayScene);
    // The presses of the attempt so far.
    const HitErrorStats& Attempt() const { return attempt; }
    // The bar is shown now.
    bool IsShown() const;
    // Ticks that are visible now.
    int VisibleTickCount() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPress(const JudgedPress& press);
    bool ShouldShow() const;
    engine::Color ColorOf(PressJudgement judgement) const;

    HitErrorStats attempt;
    bool isPlayScene = false;
    std::vector<float> tickAges; // seconds since each tick's press; < 0 for a tick not in use
    size_t nextTick = 0;
};

} // namespace orbeat
