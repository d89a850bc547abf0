#pragma once

#include "engine/Component.h"

namespace orbeat {

// The little planet under the first stones. The path sets out from its top, but a path that curls back can
// come round to where the planet floats; before a stone reaches it the planet shrinks away, so that no stone
// ever passes through it. It comes back when a retry puts the path at its start again.
class PlanetBall : public engine::Component {
public:
    // Radius of the planet's model at full size, world units.
    float radius = 1.0f;
    // How close (world units, from the planet's surface to a stone's top) a stone of the path may come.
    float clearance = 0.6f;

    // The planet's size now: 1 at full size, 0 once it has gone (it stays, at no size, for a retry).
    float Size() const { return size; }

protected:
    void LateUpdate() override;

private:
    // True when a shown stone beyond the first ones comes within the clearance of the full-sized planet.
    bool StoneComesNear() const;

    // Stones at the start of the path sit on the planet by design.
    static constexpr int firstStonesOnThePlanet = 3;
    // Stones ahead of the player that can already be shown.
    static constexpr int stonesAhead = 16;
    static constexpr float shrinkSeconds = 0.4f;

    bool leaving = false;
    float size = 1.0f;
};

} // namespace orbeat
