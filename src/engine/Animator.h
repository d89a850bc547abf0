#pragma once

#include "engine/AnimatorController.h"
#include "engine/Component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One change of an animator's parameters, as kept in its log.
struct AnimatorRecord {
    enum class Kind { Trigger, ResetTrigger, Float, Bool } kind = Kind::Trigger;
    std::string name;
    float value = 0.0f;
    int64_t frame = 0;
};

// A trigger animator: named triggers, floats and bools that drive a model's motion states through its
// controller. Keeps a log of every change so that tests can see what fired.
class Animator : public Component {
public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    // 0 for a float never set.
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Playback speed of the motion (1 = normal).
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    void SetController(std::unique_ptr<AnimatorController> value) { controller = std::move(value); }
    AnimatorController* Controller() const { return controller.get(); }

    const std::vector<AnimatorRecord>& Log() const { return log; }
    // Number of times trigger name was set.
    int TriggerCount(const std::string& name) const;
    // The last trigger set, or empty.
    std::string LastTrigger() const;

protected:
    void Update() override;

private:
    void Record(AnimatorRecord::Kind kind, const std::string& name, float value);

    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::vector<AnimatorRecord> log;
    std::unique_ptr<AnimatorController> controller;
    float speed = 1.0f;
};

} // namespace engine
