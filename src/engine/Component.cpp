#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const { return owner ? owner->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

bool Component::IsSteppable() const {
    return !destroyRequested && owner && !owner->IsDestroyRequested() && IsActiveAndEnabled();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (enabled && Engine::Exists()) Engine::Current().Enlist(this);
    if (!owner || !owner->ActiveInHierarchy() || !awoken || destroyRequested) return;
    if (enabled && !enableNotified) {
        enableNotified = true;
        OnEnable();
    } else if (!enabled && enableNotified) {
        enableNotified = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner || !owner->ActiveInHierarchy() || destroyRequested) {
        handle.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>(handle, std::move(name));
    routines.push_back(state);
    if (routines.size() == 1) Engine::Current().routineOwners.Add(this);
    state->Resume();
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (auto state = handle.State().lock()) state->Stop();
}

void Component::StopRoutine(const std::string& name) {
    for (const auto& state : routines)
        if (state->Name() == name) state->Stop();
}

void Component::StopAllRoutines() {
    for (const auto& state : routines) state->Stop();
}

size_t Component::RunningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& s) { return !s->IsDone(); }));
}

// A component that pauses a step leaves that step's list at once (a walk under way passes it by, as it would
// pass a paused one), so that the walks never visit the many that were paused as they were made.
void Component::SetTakesFixedSteps(bool value) {
    if (fixedStepsPaused == !value) return;
    fixedStepsPaused = !value;
    if (!Engine::Exists()) return;
    if (value) Engine::Current().Enlist(this);
    else Engine::Current().fixedSteppers.Remove(this);
}

void Component::SetTakesFrameSteps(bool value) {
    if (frameStepsPaused == !value) return;
    frameStepsPaused = !value;
    if (!Engine::Exists()) return;
    if (value) Engine::Current().Enlist(this);
    else Engine::Current().steppers.Remove(this);
}

void Component::NoteMissingStep(bool ClassSteps::*step) {
    bool Component::*own = &Component::hasNoStart;
    if (step == &ClassSteps::noOnDestroy) own = &Component::hasNoOnDestroy;
    else if (step == &ClassSteps::noFixedUpdate) own = &Component::hasNoFixedUpdate;
    else if (step == &ClassSteps::noUpdate) own = &Component::hasNoUpdate;
    else if (step == &ClassSteps::noLateUpdate) own = &Component::hasNoLateUpdate;
    this->*own = true;
    if (classSteps) classSteps->*step = true;
}

void Component::AdoptClassSteps(ClassSteps& steps) {
    classSteps = &steps;
    hasNoStart = steps.noStart;
    hasNoFixedUpdate = steps.noFixedUpdate;
    hasNoUpdate = steps.noUpdate;
    hasNoLateUpdate = steps.noLateUpdate;
    hasNoOnDestroy = steps.noOnDestroy;
}

void Component::ResumeRoutines() {
    // Routines started while these run begin waiting from this frame; resume only the ones present now.
    const std::vector<std::shared_ptr<RoutineState>> snapshot = routines;
    for (const auto& state : snapshot) {
        if (destroyRequested) break;
        if (state->WaitIsOver()) state->Resume();
    }
}

void Component::ReleaseFinishedRoutines() {
    // Runs at the end of the frame, when no routine is in the middle of running.
    std::erase_if(routines, [](const auto& s) { return s->IsDone(); });
}

} // namespace engine
