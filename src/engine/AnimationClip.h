#pragma once

#include <functional>
#include <string>

namespace engine {

class Transform;

enum class WrapMode { Once, Loop, ClampForever };

// A procedural animation: a curve over time that poses the node it plays on.
struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    WrapMode wrapMode = WrapMode::Once;
    // Poses node at time seconds into the clip (0 ≤ time ≤ length).
    std::function<void(Transform& node, float time)> sample;
};

} // namespace engine
