#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace orbeat {

// Turns its object about an axis at a steady speed (degrees per scaled second).
class Spinner : public engine::Component {
public:
    engine::Vector3 axis = engine::Vector3::Up();
    float degreesPerSecond = 30.0f;

protected:
    void Update() override;
};

} // namespace orbeat
