#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

// A screen-space user interface drawn over the 3D view. Its rectangles are laid out in canvas units,
// scaled to the screen from a reference resolution by the screen match mode: either a blend (in log space)
// of the width ratio and the height ratio by MatchWidthOrHeight (0: match width, 1: match height), or
// Expand, the smaller of the two ratios, so that the whole reference rectangle is always on the screen.
class Canvas : public Component {
public:
    enum class ScreenMatchMode {
        MatchWidthOrHeight, // blends the two ratios by MatchWidthOrHeight
        Expand,             // the smaller ratio; the canvas grows past the reference on the other axis
    };

    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value) { referenceResolution = value; }
    ScreenMatchMode MatchMode() const { return matchMode; }
    void SetMatchMode(ScreenMatchMode value) { matchMode = value; }
    // Used by MatchWidthOrHeight only.
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) { match = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    // Canvases draw in increasing sorting order (later ones on top).
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The same for any screen size.
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

    // Every canvas from its creation step to its destruction step, in the order they were made, active or
    // not: the user interface draws and hit-tests from this list instead of searching every object.
    static const std::vector<Canvas*>& Made() { return made; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::vector<Canvas*> made;
    static inline uint64_t madeCount = 0;
    uint64_t madeOrder = madeCount++;

    Vector2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float match = 0.5f;
    int sortingOrder = 0;
};

} // namespace engine
