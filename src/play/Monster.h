#pragma once

#include "engine/Component.h"

namespace orbeat {

// A monster standing on a stone of the path: starts its dance loop on the first beat impulse of the music
// clock after it first steps, at the stage's tempo. Drives the trigger animator on its own object.
class Monster : public engine::Component {
public:
    // Beat-impulse callback: sets the animator's "bPM" to the chart's tempo (hundreds of beats per minute),
    // fires the dance trigger and unsubscribes itself.
    void DanceStartOnBeat();

protected:
    // Subscribes DanceStartOnBeat to the music clock's beat impulse when the scene has a clock.
    void Start() override;
    void OnDestroy() override;
};

} // namespace orbeat
