#include "engine/headless/HeadlessVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HeadlessVoice::Play(std::shared_ptr<AudioClip> value, double fromSeconds) {
    clip = std::move(value);
    playing = true;
    paused = false;
    position = 0.0;
    SetPosition(fromSeconds);
}

void HeadlessVoice::Stop() {
    playing = false;
    paused = false;
    position = 0.0;
}

double HeadlessVoice::Position() const {
    return std::floor(position * ReportRate / ReportStep) * ReportStep / ReportRate;
}

void HeadlessVoice::SetPosition(double seconds) {
    const double length = clip ? clip->Length() : 0.0;
    position = std::clamp(seconds, 0.0, length);
}

void HeadlessVoice::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShotSink) oneShotSink(oneShot, volumeScale);
}

void HeadlessVoice::Advance(double realSeconds) {
    if (!playing || paused || !clip) return;
    position += realSeconds * pitch;
    const double length = clip->Length();
    if (position < length) return;
    if (loop && length > 0.0) {
        position = std::fmod(position, length);
    } else {
        Stop();
    }
}

} // namespace engine
