#pragma once

#include "engine/AnimatorController.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbeat {

// The motion states of a character or monster model, driven by its trigger animator. Each trigger enters
// a state; a state poses the model's parts (offsets from their rest placement) as a function of its phase.
// Looping states repeat until the next trigger; a one-shot plays once and then returns to the last looping
// state, or holds its last pose when it is a final state (a death). States measured in beats follow the
// animator's float "bPM" (hundreds of beats per minute): one beat lasts 0.6 s / bPM of scaled time, and
// 0.6 s while "bPM" is unset.
class TriggerMotionController : public engine::AnimatorController {
public:
    // One part's offset from its rest placement: position added, rotation (Euler degrees) applied after the
    // rest rotation, scale multiplied component by component.
    struct PartPose {
        engine::Vector3 offset;
        engine::Vector3 euler;
        engine::Vector3 scale = engine::Vector3::One();
    };
    // Fills the pose of every part (in AddPart order, all at rest when called) at phase in [0, 1].
    using PoseFunction = std::function<void(std::vector<PartPose>& parts, float phase)>;

    enum class Timing { Seconds, Beats };
    enum class Ending { Loop, ReturnToLoop, Hold };
    struct State {
        std::string name;
        float length = 1.0f; // in seconds or in beats, by timing
        Timing timing = Timing::Seconds;
        Ending ending = Ending::Loop;
        PoseFunction pose;
    };

    // The states and the triggers that enter them, which every model of a kind can share.
    struct Motions {
        std::vector<State> states;
        std::map<std::string, int> triggers;

        void AddState(State state) { states.push_back(std::move(state)); }
        // Trigger name enters the state named state.
        void MapTrigger(const std::string& trigger, const std::string& state);
    };

    // Adds a part whose current local placement is its rest placement; returns its index in the poses.
    int AddPart(engine::Transform* part);
    // Adds a state; the first looping state added is the one the model starts in.
    void AddState(State state);
    // Trigger name enters the state named state.
    void MapTrigger(const std::string& trigger, const std::string& state);
    // Takes motions made once for every model of a kind, in place of its own states and triggers; the
    // model starts in their first looping state, as if they had been added one by one.
    void ShareMotions(std::shared_ptr<const Motions> shared);

    // True when the trigger enters a state.
    bool Answers(const std::string& trigger) const { return motions->triggers.count(trigger) > 0; }
    const std::string& CurrentState() const;
    // Phase of the current state in [0, 1] (a held final state stays at 1).
    float Phase() const { return phase; }
    // Beats per second of scaled time at the current "bPM".
    float BeatsPerSecond() const { return tempo / beatSeconds; }
    // Pose of part index as last applied.
    const PartPose& AppliedPose(int index) const { return applied.at(static_cast<size_t>(index)); }

    void OnTrigger(engine::Animator& animator, const std::string& name) override;
    void OnParameterChanged(engine::Animator& animator, const std::string& name) override;
    void Update(engine::Animator& animator, float dt) override;

    // Length of one beat at "bPM" 1, seconds.
    static constexpr float beatSeconds = 0.6f;

private:
    struct Part {
        engine::Ref<engine::Transform> node;
        engine::Vector3 restPosition;
        engine::Quaternion restRotation;
        engine::Vector3 restScale;
    };

    void Enter(int state);
    void Apply();
    // The motions to add to: its own, copied first when they are shared.
    Motions& OwnMotions();
    const State& StateAt(int index) const { return motions->states[static_cast<size_t>(index)]; }

    std::vector<Part> parts;
    std::vector<PartPose> applied;
    static const std::shared_ptr<const Motions>& NoMotions();

    std::shared_ptr<const Motions> motions = NoMotions();
    std::shared_ptr<Motions> ownMotions; // motions, while they are its own
    int current = -1;
    int lastLoop = -1;
    float phase = 0.0f;
    float tempo = 1.0f;
};

} // namespace orbeat
