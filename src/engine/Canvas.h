#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

// A screen-space user interface drawn over the 3D view. Its rectangles are laid out in canvas units,
// scaled to the screen from a reference resolution: the scale factor blends (in log space) the width
// ratio and the height ratio by MatchWidthOrHeight (0: match width, 1: match height).
class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value) { referenceResolution = value; }
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) { match = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    // Canvases draw in increasing sorting order (later ones on top).
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The same for any screen size.
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

private:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float match = 0.5f;
    int sortingOrder = 0;
};

} // namespace engine
