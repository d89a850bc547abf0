#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <memory>
#include <vector>

namespace orbeat {

// The ending hall's lights in time with its song: the bulbs flash on every beat impulse of the music clock
// and dim until the next one; the spotlights' beams sway slowly from side to side, each the other way from
// its neighbour.
class EndingLightShow : public engine::Component {
public:
    // Set by the scene builder.
    std::shared_ptr<engine::Material> bulbs;           // the bulbs' material, whose colour pulses
    std::vector<engine::Ref<engine::Transform>> beams; // the lamps; each swings about its rotation at the start
    float dimmedBrightness = 0.7f;  // the bulbs' brightness once a flash has passed (1 on the beat)
    float flashSeconds = 0.4f;      // scaled seconds from the flash to dimmed
    float swingDegrees = 6.0f;
    float swingSeconds = 4.95f;     // one sway there and back: eight beats at 97 per minute

    // The bulbs' brightness now, 0 to 1.
    float Brightness() const;
    // The beat impulse: the bulbs flash.
    void OnBeat() { sinceFlash = 0.0f; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::Quaternion> restRotations;
    float sinceFlash = 1e6f;
    float swingTime = 0.0f;
};

} // namespace orbeat
