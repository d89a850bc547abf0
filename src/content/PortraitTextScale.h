#pragma once

#include "engine/Component.h"

namespace engine {
class Canvas;
}

namespace orbeat {

// Keeps a panel of an overlay canvas as large on a screen held upright as on the same screen turned to
// landscape: a canvas that fits its wide reference rectangle into a narrow screen shrinks everything, and
// texts sized for landscape would become too small to read. Sits on the panel's rectangle and scales it
// about its pivot by the ratio of the two canvas scales (1 on landscape screens).
class PortraitTextScale : public engine::Component {
public:
    // The scale the panel gets on a screen of width × height pixels under the given canvas.
    static float ScaleFor(float width, float height, const engine::Canvas& canvas);

protected:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

} // namespace orbeat
