#include "content/TriggerMotionController.h"

#include "core/StaticVariables.h"

#include "engine/Animator.h"

#include <algorithm>

namespace orbeat {

namespace {

const std::string noState;

} // namespace

int TriggerMotionController::AddPart(engine::Transform* part) {
    parts.push_back({part, part->LocalPosition(), part->LocalRotation(), part->LocalScale()});
    applied.emplace_back();
    return static_cast<int>(parts.size()) - 1;
}

void TriggerMotionController::AddState(State state) {
    states.push_back(std::move(state));
    if (current < 0 && states.back().ending == Ending::Loop) Enter(static_cast<int>(states.size()) - 1);
}

void TriggerMotionController::MapTrigger(const std::string& trigger, const std::string& state) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) triggers[trigger] = static_cast<int>(i);
}

const std::string& TriggerMotionController::CurrentState() const {
    return current < 0 ? noState : states[static_cast<size_t>(current)].name;
}

void TriggerMotionController::OnTrigger(engine::Animator&, const std::string& name) {
    if (auto it = triggers.find(name); it != triggers.end()) Enter(it->second);
}

void TriggerMotionController::OnParameterChanged(engine::Animator& animator, const std::string& name) {
    if (name != StaticVariables::bPMString) return;
    const float value = animator.GetFloat(name);
    tempo = value > 0.0f ? value : 1.0f;
}

void TriggerMotionController::Update(engine::Animator&, float dt) {
    if (current < 0) return;
    const State& state = states[static_cast<size_t>(current)];
    const float seconds = state.timing == Timing::Beats ? state.length * beatSeconds / tempo : state.length;
    if (seconds > 0.0f && dt > 0.0f) phase += dt / seconds;
    if (phase >= 1.0f) {
        switch (state.ending) {
        case Ending::Loop: phase -= static_cast<float>(static_cast<int>(phase)); break;
        case Ending::Hold: phase = 1.0f; break;
        case Ending::ReturnToLoop:
            if (lastLoop >= 0) {
                Enter(lastLoop);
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
    if (states[static_cast<size_t>(state)].ending == Ending::Loop) lastLoop = state;
    Apply();
}

void TriggerMotionController::Apply() {
    std::fill(applied.begin(), applied.end(), PartPose{});
    const State& state = states[static_cast<size_t>(current)];
    if (state.pose) state.pose(applied, std::clamp(phase, 0.0f, 1.0f));
    for (size_t i = 0; i < parts.size(); ++i) {
        engine::Transform* node = parts[i].node.Get();
        if (!node) continue;
        const PartPose& pose = applied[i];
        node->SetLocalPosition(parts[i].restPosition + pose.offset);
        node->SetLocalRotation(parts[i].restRotation * engine::Quaternion::Euler(pose.euler));
        node->SetLocalScale(engine::Vector3::Scale(parts[i].restScale, pose.scale));
    }
}

} // namespace orbeat
