#pragma once

#include "engine/Component.h"

#include <string>

namespace orbeat {

// One of the world map's four on-screen arrow buttons (the settings screen's "MobileCursorCanvas"): its
// press walks the map one step the way of its key, as the arrow keys do. Sits on the button's object.
class MobileCursor : public engine::Component {
public:
    // Set in the template: "F" (forward, +z), "B" (back), "L" (left, −x) or "R" (right).
    std::string key;

    // The world map's move for key; nothing without a map, while its input is off or for another key.
    void OnMobileCursorClick(const std::string& key);

protected:
    // Binds the press of the button on this object.
    void Awake() override;
};

} // namespace orbeat
