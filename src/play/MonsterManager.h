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
    // generator, throws its rigid body along its throw axis (ThrowAxis) turned by that angle about its up
    // axis (plus its up axis × velocityUp) and starts its fall. A monster without a rigid body is hidden at
    // once.
    void MonsterDieAction(engine::GameObject* monster);
    // The level axis, in the monster's own frame, that the knock-off throws it along: of its four level
    // axes (backwards first), the one that leads farthest from the stones where the path goes next
    // (pathAhead notes: where they will stand and the side they come in from) and from the play camera, so that the monster never flies over the path ahead nor
    // across the camera's view of the stone it stood on and that stone's mark. Straight backwards for a
    // monster that stands on no note.
    engine::Vector3 ThrowAxis(const engine::GameObject& monster) const;
    // Stops every running fall (a retry does so before the old notes go).
    void StopAll();

    static constexpr const char* monsterFallingName = "MonsterFalling";
    // Length of a fall, seconds of scaled time; the monster is hidden at its end.
    static constexpr float fallSeconds = 5.0f;
    // Notes after the monster's own whose stones the throw keeps away from.
    static constexpr int pathAhead = 5;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine MonsterFalling(engine::Ref<engine::GameObject> monster, engine::Ref<engine::Rigidbody> body,
                                   engine::Vector3 up);
};

} // namespace orbeat
