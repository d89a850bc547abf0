#include "engine/ClipPlayer.h"

#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace engine {

void ClipPlayer::AddClip(AnimationClip clip) {
    if (defaultClip.empty()) defaultClip = clip.name;
    if (sharedClips) {
        ownClips = *sharedClips;
        sharedClips = nullptr;
    }
    ownClips.push_back(std::move(clip));
}

void ClipPlayer::ShareClips(const Clips& shared) {
    sharedClips = &shared;
    ownClips.clear();
    playing = -1;
    if (defaultClip.empty() && !shared.empty()) defaultClip = shared.front().name;
}

bool ClipPlayer::Play() { return Play(defaultClip); }

bool ClipPlayer::Play(const std::string& name) {
    const Clips& list = List();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name != name) continue;
        playing = static_cast<int>(i);
        time = 0.0f;
        if (list[i].sample) list[i].sample(*GetTransform(), 0.0f);
        return true;
    }
    return false;
}

void ClipPlayer::Stop() { playing = -1; }

bool ClipPlayer::IsPlaying(const std::string& name) const {
    return playing >= 0 && List()[static_cast<size_t>(playing)].name == name;
}

void ClipPlayer::OnEnable() {
    if (playAutomatically) Play();
}

void ClipPlayer::Update() {
    if (playing < 0) return;
    const AnimationClip& clip = List()[static_cast<size_t>(playing)];
    time += Time::DeltaTime();
    float at = time;
    if (time >= clip.length) {
        switch (clip.wrapMode) {
        case WrapMode::Loop: at = clip.length > 0.0f ? std::fmod(time, clip.length) : 0.0f; break;
        case WrapMode::Once:
        case WrapMode::ClampForever: at = clip.length; break;
        }
    }
    if (clip.sample) clip.sample(*GetTransform(), at);
    if (clip.wrapMode == WrapMode::Once && time >= clip.length) playing = -1;
}

} // namespace engine
