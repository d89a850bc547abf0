#pragma once

#include "engine/Component.h"
#include "engine/GroundShadow.h"
#include "engine/Ref.h"

namespace orbeat {

// The soft round shadow of the character on the stone it stands on. Sits with an engine GroundShadow on a
// node of the character's template. In every late step it lays the shadow on the top face of the stone the
// character has landed on (the judge's last taken note; the first stone before the first hit), straight
// under the feet: it stays on the stone through the hit jump, smaller and fainter the higher the feet are,
// rides up under the feet on a rising hold, fades with the stone at a defeat and is gone once that stone is
// hidden or the feet have dropped below its top (the fall). Without a judge in the scene it stays at the
// feet.
class CharacterShadow : public engine::Component {
public:
    // Size and darkness at the centre with the feet on the stone; world units, 0 to 1.
    float radius = 0.34f;
    float strength = 0.5f;
    // Height of the feet above the stone, world units, at which the shadow has shrunk to half and faded out.
    float fadeHeight = 0.8f;

    // The shadow drawn, found on the same object at the first frame.
    engine::GroundShadow* Shadow() const { return shadow.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GroundShadow> shadow;
};

} // namespace orbeat
