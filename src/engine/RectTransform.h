#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace engine {

class Canvas;

// A rectangle of the user interface, placed in its parent's rectangle (or the canvas's): the anchors
// are fractions of the parent's rectangle (min and max corners), the pivot a fraction of this one, the
// anchored position the pivot's offset from the anchor point and the size delta what the rectangle adds
// to the anchors' span, both in canvas units. The object's local scale (x, y) scales the rectangle and
// its children about the pivot.
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value) { anchorMin = value; }
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value) { anchorMax = value; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value) { pivot = value; }
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 value) { anchoredPosition = value; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value) { sizeDelta = value; }

    // Where a rectangle lands, in screen pixels, with the pixels per canvas unit that its children use.
    struct Placement {
        Rect rect;
        float unit = 1.0f;
    };
    // Lays out one rectangle in a parent placement (pure arithmetic).
    static Placement Place(const Placement& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 scale);
    // This rectangle on the screen, through the parents up to the canvas; absent without a canvas above.
    bool ScreenPlacement(Placement& out) const;
    // This rectangle as a part of the screen (0 to 1 across it, as a camera's viewport), while it is shown;
    // absent when it or a parent is hidden, without a canvas above or on a screen of no size.
    bool ViewportPlacement(Rect& out) const;
    // The canvas this rectangle belongs to, or nullptr.
    Canvas* GetCanvas() const;

private:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
};

} // namespace engine
