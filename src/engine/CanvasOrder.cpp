/*
 * Flattens the active canvases into one bottom-to-top list and hit-tests against that same list,
 * so the pointer finds what is drawn on top. The list is rebuilt on each call and nothing is
 * cached.
 */
#include "engine/CanvasOrder.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"

#include <algorithm>

namespace engine {

std::vector<CanvasOrder::Entry> CanvasOrder::DrawOrder() {
    std::vector<Entry> entries;
    if (!Engine::Exists()) return entries;
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::Made()) {
        const GameObject* object = c->GetGameObject();
        // A canvas inside another one is drawn as part of the outer one.
        const GameObject* parent = object->Parent();
        if (c->Enabled() && object->ActiveInHierarchy() && !object->IsDestroyRequested() &&
            !(parent && parent->GetComponentInParent<Canvas>()))
            canvases.push_back(c);
    }
    // Stability matters: canvases with equal sorting order keep the creation order of
    // Canvas::Made().
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    // Passing false leaves inactive objects out of the walk.
    for (Canvas* canvas : canvases)
        for (const GameObject* object : canvas->GetGameObject()->HierarchyDepthFirst(false))
            entries.push_back({canvas, object});
    return entries;
}

GameObject* CanvasOrder::TopmostTargetAt(Vector2 screenPoint) {
    const std::vector<Entry> entries = DrawOrder();
    // Walking backwards makes the first match the topmost one.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Image* image = it->object->GetComponent<Image>();
        const RectTransform* rect = it->object->GetComponent<RectTransform>();
        // Objects skipped here do not block the pointer; the search goes on to whatever lies
        // beneath them.
        if (!image || !rect || !image->Enabled() || !image->RaycastTarget()) continue;
        RectTransform::Placement placement;
        if (rect->ScreenPlacement(placement) && placement.rect.Contains(screenPoint))
            return const_cast<GameObject*>(it->object);
    }
    return nullptr;
}

} // namespace engine
