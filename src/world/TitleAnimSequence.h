#pragma once

#include "engine/ClipPlayer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

#include <vector>

namespace orbeat {

// The title lettering of the intro: big letters that pop in one after another, then rocks and small
// letters that fly in along their local x axis and land on their places at set times. The lettering is
// finished once the last small letter's clip has started and played out. Times are scaled seconds from
// IntroAnimationStart().
class TitleAnimSequence : public engine::Component {
public:
    // Set in the template.
    std::vector<engine::Ref<engine::ClipPlayer>> bigLetterAnims;      // started in order; their default clips
    std::vector<engine::Ref<engine::Transform>> smallLetterTransforms; // fly in; the last one ends the title
    std::vector<engine::Ref<engine::Transform>> rockTransforms;       // fly in; their clip is on their parent
    float smallLetterAnimStartTimeGapBetweenArrival = 0.3f; // a small letter's clip starts this long before it lands
    float rockAnimStartTimeGapBetweenArrival = 0.3f;        // a rock's clip starts this long before it lands
    float firstSmallLetterArrivalTime = 2.0f;               // when the first small letter lands
    float firstRockArrivalTime = 1.0f;                      // when the first rock lands
    float speed = 20.0f;                                    // flying speed, units per second along local x
    float bigLetterSeconds = 0.2f;                          // between two big letters
    float smallLetterSeconds = 0.1f;                        // between two small letters' landings
    float rocksSeconds = 0.15f;                             // between two rocks' landings

    // Starts the big letters, the rocks' and the small letters' flights.
    void IntroAnimationStart();
    // The last small letter's clip has started and is no longer playing.
    bool IsFinished() const;

protected:
    void Start() override;

private:
    // Plays each clip player's default clip in order, spacing seconds apart; one without a clip is skipped.
    engine::Routine AnimSequence(std::vector<engine::Ref<engine::ClipPlayer>> anims, float spacing);
    // Flies trans along its local x to its place, landing arrivalTime after the start; its clip (or its
    // parent's) starts timeGap before the landing.
    engine::Routine PosAndAnim(engine::Ref<engine::Transform> trans, float arrivalTime, float timeGap, bool isParentAnim);
    void StartElementAnim(engine::Transform* trans, bool isParentAnim);

    bool isLastElementStartAnim = false;
    engine::Ref<engine::ClipPlayer> lastElementAnim;
};

} // namespace orbeat
