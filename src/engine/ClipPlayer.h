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
    using Clips = std::vector<AnimationClip, PoolAllocator<AnimationClip>>;

    // Adds a clip (to its own copy of the clips when they were shared).
    void AddClip(AnimationClip clip);
    // Takes clips made once for every player of a kind (a path makes the players of its stones and marks by the
    // thousand) in place of its own, as if they had been added one by one. They are not copied and must outlive
    // the player: a template's clips, made once for the program. (Not counted references either: their counts'
    // locked instructions would hold up a path's destruction, which waits on the memory of thousands.)
    void ShareClips(const Clips& shared);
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
    const Clips& List() const { return sharedClips ? *sharedClips : ownClips; }

    Clips ownClips;
    const Clips* sharedClips = nullptr; // in place of its own when set
    std::string defaultClip;
    bool playAutomatically = false;
    int playing = -1;
    float time = 0.0f;
};

} // namespace engine
