/*
 * Scales a panel by how much larger its canvas would draw on the same screen turned to landscape,
 * measured again on every late update.
 */
#include "content/PortraitTextScale.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

#include <algorithm>

namespace orbeat {

float PortraitTextScale::ScaleFor(float width, float height, const engine::Canvas& canvas) {
    if (!(width > 0.0f) || !(height > 0.0f) || height <= width) return 1.0f;
    const auto scaleOn = [&canvas](float w, float h) {
        return engine::Canvas::ScaleFactorFor({w, h}, canvas.ReferenceResolution(), canvas.MatchMode(), canvas.MatchWidthOrHeight());
    };
    // Matching width to a 1920 reference, 1080 × 1920 gives 1 / 0.5625, about 1.78; matching
    // height gives a ratio below 1, held at 1.
    return std::max(1.0f, scaleOn(height, width) / scaleOn(width, height));
}

void PortraitTextScale::Apply() {
    const auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const float s = ScaleFor(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), *canvas);
    // Set outright rather than multiplied, so repeated calls don't compound; a scale set elsewhere
    // on this node is overwritten.
    GetTransform()->SetLocalScale({s, s, 1.0f});
}

} // namespace orbeat
