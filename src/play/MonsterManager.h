#pragma once

#include "core/SceneSingleton.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace orbeat {

// The play scene's monster service: knocks a monster off the path when its note is taken (death motion,
// a throw backwards with a little random sideways spread, five seconds of fall) and owns the pull that
// the falls use (the character's defeat fall and the falling countdown number read it too).
class MonsterManager : public SceneSingleton<MonsterManager> {
public:
    // Speed of the knock-off throw, world units per second of scaled time; set on the scene object.
    float flyingVelocity = 6.0f;
    // Signed pull along a falling body's own up axis (negative pulls down); set on the scene object and
    // negated at the first frame on hanging stages. A fall adds up × gravity × scaled frame time as a
    // force every frame.
    float gravity = -600.0f;
    // Share of the monster's up axis in the throw: 1 on standing stages, 0 on hanging ones.
    float velocityUp = 0.0f;

    // Knocks monster off: fires its die trigger, draws the sideways angle in [−30°, 30°] from the shared
    // generator, throws its rigid body backwards along the monster's own axes turned by that angle (plus
    // its up axis × velocityUp) and starts its fall. A monster without a rigid body is hidden at once.
    void MonsterDieAction(engine::GameObject* monster);
    // Stops every running fall (a retry does so before the old notes go).
    void StopAll();

    static constexpr const char* monsterFallingName = "MonsterFalling";
    // Length of a fall, seconds of scaled time; the monster is hidden at its end.
    static constexpr float fallSeconds = 5.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine MonsterFalling(engine::Ref<engine::GameObject> monster, engine::Ref<engine::Rigidbody> body,
                                   engine::Vector3 up);
};

} // namespace orbeat
