/*
 * Plays named motion states on a set of parts. A trigger looks up a state index and Enter restarts
 * the phase there; Update advances the phase and decides what follows its end, and Apply writes
 * the pose to the parts. The states are read through motions, which may be shared between
 * controllers, so additions go through OwnMotions.
 */
#include "content/TriggerMotionController.h"

#include "core/StaticVariables.h"

#include "engine/Animator.h"

#include <algorithm>

namespace orbeat {

namespace {

// CurrentState returns a reference, so the empty name has to outlive the call.
const std::string noState;

} // namespace

int TriggerMotionController::AddPart(engine::Transform* part) {
    // Room for the few parts a model has.
    if (parts.empty()) {
        parts.reserve(4);
        applied.reserve(4);
    }
    parts.push_back({part, part->LocalPosition(), part->LocalRotation(), part->LocalScale()});
    // Kept in step with parts: one index serves both.
    applied.emplace_back();
    return static_cast<int>(parts.size()) - 1;
}

// The state must already be added, since the trigger stores its index; an unknown state name
// changes nothing.
void TriggerMotionController::Motions::MapTrigger(const std::string& trigger, const std::string& state) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) triggers[trigger] = static_cast<int>(i);
}

const std::shared_ptr<const TriggerMotionController::Motions>& TriggerMotionController::NoMotions() {
    static const auto none = std::make_shared<const Motions>();
    return none;
}

// Copies on the first write, so that other controllers sharing the set don't see the addition.
// Afterwards both pointers refer to the same copy.
TriggerMotionController::Motions& TriggerMotionController::OwnMotions() {
    if (!ownMotions) {
        ownMotions = std::make_shared<Motions>(*motions);
        motions = ownMotions;
    }
    return *ownMotions;
}

void TriggerMotionController::AddState(State state) {
    Motions& own = OwnMotions();
    own.AddState(std::move(state));
    if (current < 0 && own.states.back().ending == Ending::Loop) Enter(static_cast<int>(own.states.size()) - 1);
}

void TriggerMotionController::MapTrigger(const std::string& trigger, const std::string& state) {
    OwnMotions().MapTrigger(trigger, state);
}

void TriggerMotionController::ShareMotions(std::shared_ptr<const Motions> shared) {
    motions = std::move(shared);
    ownMotions.reset();
    // The old indices belong to the previous states.
    current = -1;
    lastLoop = -1;
    for (size_t i = 0; i < motions->states.size(); ++i) {
        if (motions->states[i].ending != Ending::Loop) continue;
        Enter(static_cast<int>(i));
        break;
    }
}

const std::string& TriggerMotionController::CurrentState() const {
    return current < 0 ? noState : StateAt(current).name;
}

void TriggerMotionController::OnTrigger(engine::Animator&, const std::string& name) {
    // Triggering the current state again restarts it from phase 0.
    if (auto it = motions->triggers.find(name); it != motions->triggers.end()) Enter(it->second);
}

void TriggerMotionController::OnParameterChanged(engine::Animator& animator, const std::string& name) {
    if (name != StaticVariables::bPMString) return;
    const float value = animator.GetFloat(name);
    tempo = value > 0.0f ? value : 1.0f;
}

void TriggerMotionController::Update(engine::Animator&, float dt) {
    if (current < 0) return;
    const State& state = StateAt(current);
    // Two beats at a tempo of 1.5 last 2 * 0.6 / 1.5 = 0.8 s.
    const float seconds = state.timing == Timing::Beats ? state.length * beatSeconds / tempo : state.length;
    if (seconds > 0.0f && dt > 0.0f) phase += dt / seconds;
    if (phase >= 1.0f) {
        switch (state.ending) {
        // Keeps the fraction, so 1.25 goes on at 0.25 and the loop stays in time.
        case Ending::Loop: phase -= static_cast<float>(static_cast<int>(phase)); break;
        case Ending::Hold: phase = 1.0f; break;
        case Ending::ReturnToLoop:
            if (lastLoop >= 0) {
                Enter(lastLoop);
                // Enter has already applied the loop's first pose.
                return;
            }
            phase = 1.0f;
            break;
        }
    }
    Apply();
}

void TriggerMotionController::Enter(int state) {
    current = state;
    phase = 0.0f;
    if (StateAt(state).ending == Ending::Loop) lastLoop = state;
    Apply();
}

void TriggerMotionController::Apply() {
    // Clearing first stops offsets of the previous state from lingering in parts this pose doesn't
    // touch.
    std::fill(applied.begin(), applied.end(), PartPose{});
    const State& state = StateAt(current);
    if (state.pose) state.pose(applied, std::clamp(phase, 0.0f, 1.0f));
    for (size_t i = 0; i < parts.size(); ++i) {
        engine::Transform* node = parts[i].node.Get();
        if (!node) continue;
        const PartPose& pose = applied[i];
        // Built from the rest placement each time, so offsets don't add up over frames.
        node->SetLocalPosition(parts[i].restPosition + pose.offset);
        node->SetLocalRotation(parts[i].restRotation * engine::Quaternion::Euler(pose.euler));
        node->SetLocalScale(engine::Vector3::Scale(parts[i].restScale, pose.scale));
    }
}

} // namespace orbeat
