#pragma once

namespace orbeat {

// The template "Managers/UICanvas": the overlay laid over every scene, for a phone held in landscape and
// laid out on a 1920 × 1080 reference that follows the screen's height. It holds UIManager (fade, hint,
// pause button, miss flash), the play info box, the two result panels, the confetti and the pause menu.
class UICanvasTemplate {
public:
    static void Register();
};

} // namespace orbeat
