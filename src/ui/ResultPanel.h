#pragma once

#include "core/OverlayPanel.h"
#include "core/ResourceManager.h"
#include "ui/UIManager.h"

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <vector>

namespace orbeat {

// What the success and defeat panels share: boxes that wait outside the panel on the right and slide in one
// after another, two pauses of the sequence, and the listeners told when the sequence is complete. T is the
// panel class (an overlay panel of UIManager's canvas).
template <class T>
class ResultPanel : public OverlayPanel<T, UIManager> {
public:
    // Raised once when the sequence is complete (the hint is shown). The play flow subscribes before a
    // play; the overlay removes every subscriber when it resets.
    engine::Event<> OnFinishedEvent;

    // Set on the template.
    engine::Ref<engine::RectTransform> topRect;
    engine::Ref<engine::RectTransform> bottomRect;
    std::vector<engine::Ref<engine::RectTransform>> detectionRects; // judgement rows, in display order
    float velocity = 2400.0f;    // box speed, canvas units per second of scaled time
    float timeGapSmall = 0.1f;   // seconds of scaled time
    float timeGapLarge = 0.4f;   // seconds of scaled time

    // Anchored x at which every box waits outside the panel: the panel's width minus its anchored x,
    // computed at creation. Canvas units.
    float StartPosX() const { return startPosX; }

protected:
    void ComputeStartPosX() {
        if (const auto* rect = this->template GetComponent<engine::RectTransform>())
            startPosX = rect->SizeDelta().x - rect->AnchoredPosition().x;
    }
    // Every box to x = StartPosX, its y unchanged.
    void PlaceBoxesOutside() {
        PlaceOutside(topRect);
        PlaceOutside(bottomRect);
        for (const auto& box : detectionRects) PlaceOutside(box);
    }
    // Starts box's slide; its first step runs at once.
    void SlideIn(const engine::Ref<engine::RectTransform>& box) {
        if (box) this->StartRoutine(BoxMove(box, velocity));
    }
    // The last judgement box has reached x = 0 (true when there are none).
    bool LastBoxArrived() const {
        if (detectionRects.empty() || !detectionRects.back()) return true;
        return !(detectionRects.back()->AnchoredPosition().x > 0.0f);
    }
    static void PlaySound(SFXIndex index) { ResourceManager::Ins()->SFXPlay(index); }

private:
    void PlaceOutside(const engine::Ref<engine::RectTransform>& box) const {
        if (!box) return;
        box->SetAnchoredPosition({startPosX, box->AnchoredPosition().y});
    }
    // Each frame the box moves left by velocity × scaled frame time; at x ≤ 0 it stops at exactly 0 and
    // kicks once.
    static engine::Routine BoxMove(engine::Ref<engine::RectTransform> box, float speed) {
        while (box) {
            engine::Vector2 position = box->AnchoredPosition();
            position.x -= speed * engine::Time::DeltaTime();
            if (position.x <= 0.0f) {
                box->SetAnchoredPosition({0.0f, position.y});
                PlaySound(SFXIndex::Kick);
                co_return;
            }
            box->SetAnchoredPosition(position);
            co_await engine::NextFrame{};
        }
    }

    float startPosX = 0.0f;
};

} // namespace orbeat
