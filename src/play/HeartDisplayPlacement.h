#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <vector>

namespace orbeat {

// Keeps the row of hearts where it covers neither the path nor the character, wherever the path turns.
// Sits on the row, a child of the judge's heart display (which the judge places beside the character and
// moves in the end sequences). Every few late steps it looks through the play camera at the stones still to
// come (where they are, where they will stand and, for the next few, the way between), the stones just
// played with their marks, the character, and the row at each of its places. The row stays at its place
// while that is clear; otherwise it hops (shrinks away, moves, grows back) to the clearest place, so that
// it never slides across the path. Once the last note is taken it hops to the display's own origin, where
// the success sequence brings the hearts in front of the character.
class HeartDisplayPlacement : public engine::Component {
public:
    // The camera the player looks through.
    engine::Ref<engine::Camera> playCamera;
    // The row's places in the heart display's frame; the first one is preferred while several are clear.
    std::vector<engine::Vector3> places;
    // The row's box about its origin in its own plane (x to the right, y up), world units, without the text.
    engine::Vector2 boxMin;
    engine::Vector2 boxMax;
    // The "+{0}" text of the row: while it shows, the box reaches textReach further to the right.
    engine::Ref<engine::TextLabel> text;
    float textReach = 0.0f;
    // A place whose gap to the path, the character or the screen's edge falls below this (viewport units)
    // is left for a clearer one.
    float margin = 0.015f;
    // Length of each half of a hop, seconds of scaled time.
    float hopSeconds = 0.1f;
    // How long a knocked-off monster is seen flying before it is gone, seconds of scaled time: the row keeps
    // clear of the way the throw carries it over that time.
    float monsterFlightSeconds = 0.3f;

    // The index in places of the place the row stands at, or −1 for the display's origin.
    int Place() const { return place; }
    // The place the row is hopping to (the place it stands at when it is not hopping).
    int Goal() const { return goal; }

    // Notes scanned ahead of the judge's next note, and the first few of them whose whole remaining way in
    // is kept clear.
    static constexpr int lookAhead = 32;
    static constexpr int sweptNotes = 3;
    // The row looks again at what the camera shows every this many seconds of scaled time (the path moves
    // slowly against that, and a look costs a projection of every stone in sight): ten times a second at
    // normal speed, and as often per second of song at any speed.
    static constexpr float secondsBetweenLooks = 0.1f;

protected:
    void LateUpdate() override;

private:
    // The place to stand at or hop to for what the camera shows now: −1 once the last note is taken.
    int ChooseGoal() const;
    engine::Vector3 PositionOf(int index) const;

    int place = 0;
    int goal = 0;
    float shown = 1.0f;
    bool placed = false;
    float sinceLook = 0.0f;
};

} // namespace orbeat
