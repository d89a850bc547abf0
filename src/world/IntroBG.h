#pragma once

#include "world/TitleAnimSequence.h"

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"

#include <vector>

namespace orbeat {

// The background of the title, far behind the map: planets that spin and bounce, monsters that dance to
// the map music and the title lettering. Its first-frame step combines the still scenery and places the
// monsters, each template at most once.
class IntroBG : public engine::Component {
public:
    // Set in the template.
    std::vector<engine::Template> monsterPrefabList; // monsters to choose from; used up as they are placed
    engine::Ref<TitleAnimSequence> titleAnimSequence;
    engine::Ref<engine::GameObject> staticObjsParent;                // the still scenery, combined at the start
    std::vector<engine::Ref<engine::Transform>> monsterPosTransforms; // one place per monster
    std::vector<engine::Ref<engine::Animator>> spinningPlanets;       // "isSpinning" at their own "varFactor"
    std::vector<engine::Ref<engine::Animator>> dungDungPlanets;       // "isDungDung" at their own "varFactor"

    // The placed monsters' animators, one per place (absent where no template was left).
    const std::vector<engine::Ref<engine::Animator>>& MonsterAnimators() const { return monsterAnimators; }

    // Sets the planets going at random factors, has the monsters dance and starts the lettering.
    void StartAnimation();
    // The lettering is finished (false without one).
    bool IsFinished() const;

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::Animator>> monsterAnimators;
};

} // namespace orbeat
