#pragma once

#include "engine/Component.h"

namespace engine {

// A soft round shadow on the ground under a character or monster: a dark disc of radius (world units)
// at offset below the object along its down direction, drawn at quality levels 1 and up within the quality
// settings' shadow distance of the camera.
class GroundShadow : public Component {
public:
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    float Offset() const { return offset; }
    void SetOffset(float value) { offset = value; }
    // Darkness at the centre, 0 to 1.
    float Strength() const { return strength; }
    void SetStrength(float value) { strength = value; }

private:
    float radius = 0.5f;
    float offset = 0.0f;
    float strength = 0.5f;
};

} // namespace engine
