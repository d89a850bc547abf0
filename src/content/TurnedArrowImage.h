#pragma once

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

#include <array>
#include <memory>

namespace orbeat {

// The screen-edge guide arrow's picture. The canvas draws its images upright, so the turn of this node
// about the screen's normal shows as the picture of the nearest quarter turn; the picture also nudges
// back and forth along the way it points. Sits on the arrow's node, above its picture's node.
class TurnedArrowImage : public engine::Component {
public:
    // Set in the template: the picture's image and its pictures by quarter turns counter-clockwise from
    // pointing right (0: right, 1: up, 2: left, 3: down).
    engine::Ref<engine::Image> picture;
    std::array<std::shared_ptr<engine::Texture2D>, 4> sprites;
    // How far the picture nudges toward where it points, canvas units, and how long a nudge takes in
    // real seconds.
    float nudgeDistance = 16.0f;
    float nudgePeriod = 0.8f;

    // The quarter turn (0 to 3) nearest to this node's local turn about the screen's normal.
    int QuarterTurns() const;

protected:
    // Shown at once with the turn it was given before it was activated.
    void OnEnable() override { ShowTurn(); }
    void LateUpdate() override;

private:
    // The picture of the nearest quarter turn, nudged by the clock.
    void ShowTurn();

    float clock = 0.0f;
};

} // namespace orbeat
