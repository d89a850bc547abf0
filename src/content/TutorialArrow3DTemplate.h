#pragma once

namespace orbeat {

// The template "StartPrefabs/TutorialArrow3D": a low-poly orange arrow about a tile high that hangs below
// its node and points down at the gate under it, bobbing and slowly turning about its upright axis. Its
// tip is at the node; the arrow rises from there.
class TutorialArrow3DTemplate {
public:
    static void Register();
};

} // namespace orbeat
