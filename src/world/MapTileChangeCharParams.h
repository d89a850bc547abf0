#pragma once

#include "world/MapTileParams.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"

#include <vector>

namespace orbeat {

// The character-change tile: a board of the four characters turns behind it. While the player stands on
// the tile their model stands on the board in its character's slot; left and right presses (no tile to
// either side) turn the board to the previous or next character, which is saved at once, or nudge it when
// that character is still locked by the yellow stars it needs. The board turns on real time, so it turns
// the same whatever the time scale.
class MapTileChangeCharParams : public MapTileParams {
public:
    // Set in the scene.
    engine::Template lockPrefab;                 // lock sign with a text label among its children
    engine::Ref<engine::GameObject> rightArrow;  // arrow signs of the board, each with a clip player
    engine::Ref<engine::GameObject> leftArrow;
    engine::Ref<engine::Transform> charBoardAxisTrans; // turns about the vertical axis
    // One slot per character, indexed by Character value; each holds its model as child 0.
    std::vector<engine::Ref<engine::Transform>> charBoardTransforms;

    // True while the board turns or nudges.
    bool IsRotating() const { return isRotating; }

    // A press toward direction found no tile. Left turns toward the previous character and Right toward
    // the next one (the arrow on the other side plays); false, changing nothing, while the board turns or
    // for any other direction.
    bool ChangeTileAction(engine::Vector3Int direction);
    // Puts the player's model on the board, in the slot of the chosen character, facing the camera.
    void CharOnChangeTileAction(engine::Transform* currentChar);
    // Takes the model of the chosen character off the board, under charParent, keeping its world pose.
    engine::Transform* CharOffChangeTileAction(engine::Transform* charParent);

    // Seconds of real time that a turn by one character takes.
    static constexpr float turnSeconds = 0.5f;
    // Share of a quarter turn that a nudge swings toward a locked character.
    static constexpr float nudgeFactor = 0.15f;

protected:
    void Start() override;

private:
    // Turns the board so that the character of rotY / -90 faces the camera; the slots keep facing it.
    void SetBoardRotation(float rotY);
    bool CheckTargetCharacterPossible(bool isNext) const;
    engine::Animator* SlotAnimator(int slot) const;
    static void PlayArrow(engine::Ref<engine::ClipPlayer>& anim, const engine::Ref<engine::GameObject>& arrow);
    // One frame of a swing of the board about the pose of theta: t moves on by the real frame time over
    // turnSeconds and the board stands at theta + t × s × 90°, or at theta + end × s × 90° once t has
    // reached end, which this then reports.
    bool SwingStep(float theta, float s, float& t, float end);
    engine::Routine SmoothSetBoardRotation(int targetChar, bool isNext);
    engine::Routine SmoothReturnBoardRotation(int targetChar, bool isNext);

    bool isRotating = false;
    engine::Ref<engine::ClipPlayer> rightArrowAnim;
    engine::Ref<engine::ClipPlayer> leftArrowAnim;
};

} // namespace orbeat
