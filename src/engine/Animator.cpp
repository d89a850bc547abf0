/*
 * Keeps named floats and bools, logs each change with its frame number, and drives the controller,
 * if one is set. Setters store and log first, then call the controller, so a callback that reads
 * the animator back sees the new value. Triggers are never stored as state: they exist as log
 * records and as the call to the controller.
 */
#include "engine/Animator.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Animator::Record(AnimatorRecord::Kind kind, const std::string& name, float value) {
    log.push_back({kind, name, value, Time::FrameCount()});
}

void Animator::SetTrigger(const std::string& name) {
    Record(AnimatorRecord::Kind::Trigger, name, 1.0f);
    if (controller) controller->OnTrigger(*this, name);
}

void Animator::ResetTrigger(const std::string& name) { Record(AnimatorRecord::Kind::ResetTrigger, name, 0.0f); }

void Animator::SetFloat(const std::string& name, float value) {
    floats[name] = value;
    Record(AnimatorRecord::Kind::Float, name, value);
    if (controller) controller->OnParameterChanged(*this, name);
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    bools[name] = value;
    Record(AnimatorRecord::Kind::Bool, name, value ? 1.0f : 0.0f);
    if (controller) controller->OnParameterChanged(*this, name);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

// Counts Trigger records only, so a later ResetTrigger does not lower the number.
int Animator::TriggerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&name](const AnimatorRecord& r) {
        return r.kind == AnimatorRecord::Kind::Trigger && r.name == name;
    }));
}

std::string Animator::LastTrigger() const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->kind == AnimatorRecord::Kind::Trigger) return it->name;
    return {};
}

// With speed 2, a 0.01 s frame steps the controller by 0.02 s.
void Animator::Update() {
    if (controller) controller->Update(*this, Time::DeltaTime() * speed);
}

} // namespace engine
