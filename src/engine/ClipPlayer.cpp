/*
 * Holds a list of clips and plays one at a time by passing a time to its sample function along
 * with the object's transform. Play picks the clip by index and Update advances it; an index of -1
 * means nothing plays.
 */
#include "engine/ClipPlayer.h"

#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace engine {

void ClipPlayer::AddClip(AnimationClip clip) {
    if (defaultClip.empty()) defaultClip = clip.name;
    clips.push_back(std::move(clip));
}

bool ClipPlayer::Play() { return Play(defaultClip); }

bool ClipPlayer::Play(const std::string& name) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        playing = static_cast<int>(i);
        time = 0.0f;
        // Applies the opening pose at once instead of leaving the old one until the next Update.
        if (clips[i].sample) clips[i].sample(*GetTransform(), 0.0f);
        return true;
    }
    // An unknown name leaves the current clip playing.
    return false;
}

void ClipPlayer::Stop() { playing = -1; }

bool ClipPlayer::IsPlaying(const std::string& name) const {
    return playing >= 0 && clips[static_cast<size_t>(playing)].name == name;
}

void ClipPlayer::OnEnable() {
    if (playAutomatically) Play();
}

void ClipPlayer::Update() {
    if (playing < 0) return;
    const AnimationClip& clip = clips[static_cast<size_t>(playing)];
    time += Time::DeltaTime();
    float at = time;
    if (time >= clip.length) {
        switch (clip.wrapMode) {
        // A clip of length 2 at time 5 samples at 1; the length check keeps fmod from dividing by
        // zero.
        case WrapMode::Loop: at = clip.length > 0.0f ? std::fmod(time, clip.length) : 0.0f; break;
        case WrapMode::Once:
        case WrapMode::ClampForever: at = clip.length; break;
        }
    }
    if (clip.sample) clip.sample(*GetTransform(), at);
    // Stops only after the end pose was sampled above, so the object rests in it.
    if (clip.wrapMode == WrapMode::Once && time >= clip.length) playing = -1;
}

} // namespace engine
