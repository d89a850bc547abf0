#pragma once

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/PoolAllocator.h"

#include <string>
#include <vector>

namespace engine {

// Plays procedural animation clips on its own node, in scaled time.
class ClipPlayer : public Component {
public:
    void AddClip(AnimationClip clip);
    // The clip Play() plays; the first clip added unless set.
    void SetDefaultClip(const std::string& name) { defaultClip = name; }
    const std::string& DefaultClip() const { return defaultClip; }
    // Plays the clip automatically when the object is activated.
    void SetPlayAutomatically(bool value) { playAutomatically = value; }

    // Plays the default clip from its start; false when there is none.
    bool Play();
    // Plays clip name from its start; false when there is no such clip.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return playing >= 0; }
    bool IsPlaying(const std::string& name) const;
    // Seconds into the playing clip.
    float PlayTime() const { return time; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<AnimationClip, PoolAllocator<AnimationClip>> clips;
    std::string defaultClip;
    bool playAutomatically = false;
    int playing = -1;
    float time = 0.0f;
};

} // namespace engine
