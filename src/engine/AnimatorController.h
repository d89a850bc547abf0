#pragma once

#include <string>

namespace engine {

class Animator;

// What a trigger animator drives: procedural motion states of a model, supplied by content. The animator
// tells it about every parameter change and steps it every frame.
class AnimatorController {
public:
    virtual ~AnimatorController() = default;
    virtual void OnTrigger(Animator& animator, const std::string& name) = 0;
    virtual void OnParameterChanged(Animator& animator, const std::string& name) = 0;
    // Advances the motion by dt seconds of scaled time × the animator's speed.
    virtual void Update(Animator& animator, float dt) = 0;
};

} // namespace engine
