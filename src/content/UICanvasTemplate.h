#pragma once

namespace orbeat {

// The template "Managers/UICanvas": the overlay laid over every scene, for a phone held in landscape and
// laid out on a 1920 × 1080 reference that follows the screen's height. It holds UIManager (fade, hint,
// pause button, miss flash), the play info box, the two result panels, the confetti and the pause menu.
// Where its boxes stand, their sizes, colours and font sizes are read from "Content/OverlayLayout"
// (OverlayLayout) when it is registered: a missing or broken file is a ResourceError naming the path and
// the entry.
class UICanvasTemplate {
public:
    static void Register();
};

} // namespace orbeat
