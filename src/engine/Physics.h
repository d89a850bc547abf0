#pragma once

#include "engine/Vector3.h"

namespace engine {

// World-wide physics settings.
class Physics {
public:
    // Acceleration of gravity in world units per second squared (default (0, -9.81, 0)).
    static Vector3 Gravity() { return gravity; }
    static void SetGravity(Vector3 value) { gravity = value; }

private:
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
};

} // namespace engine
