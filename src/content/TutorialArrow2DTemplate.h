#pragma once

namespace orbeat {

// The template "StartPrefabs/TutorialArrow2D": the guide arrow at the screen's edge, on the on-screen
// button canvas. Anchored at the canvas's bottom left corner with its pivot at its centre, so that its
// anchored position is a point in canvas units from that corner; it points right at rotation 0.
class TutorialArrow2DTemplate {
public:
    static void Register();
};

} // namespace orbeat
