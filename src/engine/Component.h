#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a game object. The engine calls its steps:
//   Awake      creation step: when the object is instantiated active, or at its first activation
//   OnEnable   on every activation (object becomes active in the hierarchy, or the component is enabled)
//   Start      first-frame step: once, before the first Update
//   FixedUpdate every fixed step (0.02 s of scaled time)
//   Update     frame step, every frame while active and enabled
//   LateUpdate late frame step, after the routines of the frame
//   OnDisable  when deactivated or disabled
//   OnDestroy  destruction step, at the end of the frame in which the object or component was destroyed
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return owner; }
    Transform* GetTransform() const;
    // The component's own switch; Update runs only while enabled and the object is active.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Starts routine on this component: runs it up to its first wait now. A routine started on an inactive
    // object does not run and the handle is empty. Routines started with a name can be stopped by name.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    // Stops every running routine started under name.
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    // Number of routines that are still running.
    size_t RunningRoutineCount() const;

    // A component whose fixed or frame step has nothing to do for a while (a resting kinematic body, a
    // note whose stone is hidden) leaves those steps with false and takes them again with true: from the
    // next such step on, or later in the walk under way when it comes after the component running it.
    // It starts, takes its other steps and runs its routines as before.
    void SetTakesFixedSteps(bool value);
    void SetTakesFrameSteps(bool value);

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    // The base class's steps do nothing. The first time one runs, the component notes that its class has no
    // such step, and the engine stops calling it (a class that has the step never reaches these); the
    // components of that class made after it never join that step's list.
    virtual void Start() { NoteMissingStep(&ClassSteps::noStart); }
    virtual void FixedUpdate() { NoteMissingStep(&ClassSteps::noFixedUpdate); }
    virtual void Update() { NoteMissingStep(&ClassSteps::noUpdate); }
    virtual void LateUpdate() { NoteMissingStep(&ClassSteps::noLateUpdate); }
    virtual void OnDisable() {}
    // The base class's destruction step does nothing; like the steps above, it notes that its class has
    // none, and the destruction of that class's later components passes them by.
    virtual void OnDestroy() { NoteMissingStep(&ClassSteps::noOnDestroy); }

private:
    friend class GameObject;
    friend class Engine;
    friend class StepList;

    // The steps a class of component was found not to have, learned from its first components: one record
    // per class (GameObject::AddComponent keeps it), shared by all its components.
    struct ClassSteps {
        bool noStart = false;
        bool noFixedUpdate = false;
        bool noUpdate = false;
        bool noLateUpdate = false;
        bool noOnDestroy = false;
    };
    template <class T>
    static ClassSteps& StepsOfClass() {
        static ClassSteps steps;
        return steps;
    }
    void NoteMissingStep(bool ClassSteps::*step);
    // Takes on what is known of its class's steps (before it joins any list).
    void AdoptClassSteps(ClassSteps& steps);
    // It has no step of any kind (Start, fixed, frame or late): no phase list ever needs it.
    bool TakesNoSteps() const { return hasNoStart && hasNoFixedUpdate && hasNoUpdate && hasNoLateUpdate; }
    // Its destruction step is due: it was awoken, and its class is not known to lack one.
    bool NeedsDestroyStep() const { return awoken && !hasNoOnDestroy && !(classSteps && classSteps->noOnDestroy); }

    // Active, enabled, and neither it nor its object is waiting to be destroyed.
    bool IsSteppable() const;
    void ResumeRoutines();
    void ReleaseFinishedRoutines();

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enableNotified = false;
    bool started = false;
    bool destroyRequested = false;
    bool pendingBuild = false; // attached during a build batch, creation step not yet due
    bool hasNoStart = false;
    bool hasNoFixedUpdate = false;
    bool hasNoUpdate = false;
    bool hasNoLateUpdate = false;
    bool fixedStepsPaused = false;
    bool frameStepsPaused = false;
    bool hasNoOnDestroy = false; // its class is known to have no destruction step
    uint8_t listed = 0; // the phase lists it is in, a bit for each (StepList)
    // What a component's destruction reads (its flags above and its routines) comes first, close together.
    std::vector<std::shared_ptr<RoutineState>> routines;
    uint64_t order = 0; // registration order, the order of every phase
    ClassSteps* classSteps = nullptr;
};

} // namespace engine
