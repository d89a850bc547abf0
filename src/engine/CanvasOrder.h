#pragma once

#include "engine/Vector2.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;

// The order in which the user interface draws: canvases by sorting order (then creation), each one's
// objects depth first, so later entries lie on top of earlier ones.
class CanvasOrder {
public:
    struct Entry {
        Canvas* canvas;
        const GameObject* object;
    };
    // Every active object under every active canvas, bottom to top.
    static std::vector<Entry> DrawOrder();
    // The topmost active image that catches the pointer at a screen point (pixels, origin bottom left),
    // or nullptr.
    static GameObject* TopmostTargetAt(Vector2 screenPoint);
};

} // namespace engine
