/*
 * Turns anchors, pivot, offset and size into screen pixels. ScreenPlacement climbs the parents
 * recursively until it meets a canvas, then lays out each rectangle with Place on the way back
 * down. ViewportPlacement divides that result by the screen size. Nothing is cached, so a changed
 * anchor or scale shows in the next call.
 */
#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace engine {

// In a parent rectangle of 1000 by 500 at the origin with unit 2, centred anchors and pivot,
// offset (10, 0), size delta (100, 50) and scale 1 put the pivot at (520, 250) and give a
// rectangle of 200 by 100 at (420, 200).
RectTransform::Placement RectTransform::Place(const Placement& parent, Vector2 anchorMin, Vector2 anchorMax,
                                              Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta,
                                              Vector2 scale) {
    const Rect& p = parent.rect;
    const Vector2 min{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 max{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    const Vector2 span = max - min;
    const Vector2 anchorPoint{min.x + span.x * pivot.x, min.y + span.y * pivot.y};
    const Vector2 pivotPoint = anchorPoint + anchoredPosition * parent.unit;
    const Vector2 size{(span.x + sizeDelta.x * parent.unit) * scale.x, (span.y + sizeDelta.y * parent.unit) * scale.y};
    Placement out;
    out.rect = {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
    // Only the y scale reaches the children's unit; an x scale widens this rectangle but not their
    // offsets and size deltas.
    out.unit = parent.unit * scale.y;
    return out;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject()->GetComponentInParent<Canvas>(); }

bool RectTransform::ScreenPlacement(Placement& out) const {
    const GameObject* object = GetGameObject();
    if (const Canvas* canvas = object->GetComponent<Canvas>()) {
        out.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        out.unit = canvas->ScaleFactor();
        return true;
    }
    const GameObject* parent = object->Parent();
    if (!parent) return false;
    Placement parentPlacement;
    if (const RectTransform* parentRect = parent->GetComponent<RectTransform>()) {
        if (!parentRect->ScreenPlacement(parentPlacement)) return false;
    } else if (const Canvas* canvas = parent->GetComponentInParent<Canvas>()) {
        // A plain node between rectangles: its children take the canvas's whole rectangle.
        parentPlacement.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        // The plain node's own local scale is not applied.
        parentPlacement.unit = canvas->ScaleFactor();
    } else {
        return false;
    }
    const Vector3 scale = GetTransform()->LocalScale();
    out = Place(parentPlacement, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, {scale.x, scale.y});
    return true;
}

// The result is not clamped: a rectangle reaching past the screen's edge gives values below 0 or a
// far side above 1. On false, out is left untouched.
bool RectTransform::ViewportPlacement(Rect& out) const {
    if (!GetGameObject()->ActiveInHierarchy()) return false;
    Placement placement;
    if (!ScreenPlacement(placement)) return false;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    out = {placement.rect.x / w, placement.rect.y / h, placement.rect.width / w, placement.rect.height / h};
    return true;
}

} // namespace engine
