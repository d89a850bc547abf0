#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

namespace orbeat {

// The star board of the world map: the green and yellow star totals over all stages and tutorials with a
// bar each. In its first-frame step, which runs before any tile's, it closes the bridges that the green
// stars have not opened yet, so that their tiles never register.
class StarCountTag : public engine::Component {
public:
    // Set in the scene; the bars are scaled along their x axis.
    engine::Ref<engine::Transform> greenBar;
    engine::Ref<engine::Transform> greenEmptyBar;
    engine::Ref<engine::Transform> yellowBar;
    engine::Ref<engine::Transform> yellowEmptyBar;
    engine::Ref<engine::TextLabel> greenText;
    engine::Ref<engine::TextLabel> yellowText;

protected:
    void Start() override;

private:
    // Bridge i stays open exactly when green > i.
    static void SetBridge(int green);
    void SetStarTag(int green, int yellow, int total);
};

} // namespace orbeat
