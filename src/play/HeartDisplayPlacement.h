#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <vector>

namespace orbeat {

// Keeps the row of hearts where it covers neither the path nor the character, wherever the path turns.
// Sits on the row, a child of the judge's heart display (which the judge places beside the character and
// moves in the end sequences). Every late step it looks through the play camera at what the row must not
// cover now (the stones still to come, where they are, where they will stand and, for the next few, the way
// between; the stones just played with their marks; the monsters thrown off and the next one's throw; the
// character) and at what it will have to keep clear of once the character stands on each of the next notes:
// the rig, and the row and the lens with it, take each stone's resting place and turn in turn, so the stones
// ahead will stand elsewhere on the screen than they do now. The row stays at its place while nothing comes
// under it there and the place stays clear at the next stance; otherwise it hops (shrinks away, moves, grows
// back) to the place that stays clear for the most stances, so that it hops as seldom as it can and never
// slides across the path. When no place is clear it stays away until one is. Once the last note is taken it
// hops to the display's own origin, where the success sequence brings the hearts in front of the character.
class HeartDisplayPlacement : public engine::Component {
public:
    // The camera the player looks through.
    engine::Ref<engine::Camera> playCamera;
    // The row's places in the heart display's frame; the first one is preferred while several are clear.
    std::vector<engine::Vector3> places;
    // The row's box about its origin in its own plane (x to the right, y up), world units, without the text.
    engine::Vector2 boxMin;
    engine::Vector2 boxMax;
    // The overlay's boxes the row keeps clear of as it keeps clear of the path (the info box, the hint, the
    // pause button, the hit-error bar; absent or hidden ones are left out); set on the play scene.
    std::vector<engine::Ref<engine::RectTransform>> keepOuts;
    // The "+{0}" text of the row: while it shows, the box reaches textReach further to the right.
    engine::Ref<engine::TextLabel> text;
    float textReach = 0.0f;
    // The gap to the path, the character and the screen's edge that a place needs for the row to hop there
    // (viewport units); the row leaves its place only once something comes under it.
    float margin = 0.03f;
    // Length of each half of a hop, seconds of scaled time.
    float hopSeconds = 0.1f;
    // How long a knocked-off monster is seen flying before it is gone, seconds of scaled time: the row keeps
    // clear of the way the throw carries it over that time.
    float monsterFlightSeconds = 0.3f;

    // Song seconds of stones ahead that the row keeps clear of wherever the character stands, and the fewest
    // stones: a little more than the player must see.
    float clearSeconds = 1.6f;
    int fewestStones = 3;
    // Song seconds ahead over which the row foresees the stances of the character (and at least its next two):
    // the rig, and the row with it, will take each stone's resting place and turn, so the stones ahead will
    // stand elsewhere on the screen than they do now.
    float foreseeSeconds = 2.0f;

    // The place of a row that stays away because no place is clear.
    static constexpr int nowhere = -2;
    // The index in places of the place the row stands at, or −1 for the display's origin.
    int Place() const { return place; }
    // The place the row is hopping to (the place it stands at when it is not hopping), or nowhere.
    int Goal() const { return goal; }

    // Notes scanned ahead of the judge's next note, and the first few of them whose whole remaining way in
    // is kept clear.
    static constexpr int lookAhead = 32;
    static constexpr int sweptNotes = 3;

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
};

} // namespace orbeat
