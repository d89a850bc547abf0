/*
 * Keeps a mixer position that runs on in Advance, and a heard position made from it, which
 * Position gives while a clip is playing or paused. Steady progress is reported to the heard
 * position, while a seek, a loop, a pause or a resume restarts it.
 */
#include "engine/headless/HeadlessVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HeadlessVoice::Play(std::shared_ptr<AudioClip> value, double fromSeconds) {
    clip = std::move(value);
    playing = true;
    paused = false;
    position = 0.0;
    // Clip and paused must be set by now: the start is clamped to the clip's length, and the heard
    // position restarts at a speed that depends on paused.
    SetPosition(fromSeconds);
}

void HeadlessVoice::Stop() {
    playing = false;
    paused = false;
    position = 0.0;
}

void HeadlessVoice::Pause() {
    if (!playing || paused) return;
    paused = true;
    RestartHeard();
}

void HeadlessVoice::Resume() {
    if (!paused) return;
    paused = false;
    RestartHeard();
}

void HeadlessVoice::SetPitch(float value) {
    pitch = value < 0.0f ? 0.0f : value;
    // While paused the heard position stays at speed 0; Resume's restart picks up the new pitch.
    if (!paused) heard.SetPitch(pitch, now);
}

void HeadlessVoice::RestartHeard() { heard.Restart(position, now, paused ? 0.0 : pitch); }

double HeadlessVoice::Position() const {
    return playing ? heard.At(now) : position;
}

void HeadlessVoice::SetPosition(double seconds) {
    const double length = clip ? clip->Length() : 0.0;
    position = std::clamp(seconds, 0.0, length);
    RestartHeard();
}

void HeadlessVoice::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShotSink) oneShotSink(oneShot, volumeScale);
}

void HeadlessVoice::Advance(double realSeconds, double deviceNow) {
    // Taken even when nothing plays, since a later Play restarts the heard position at this time.
    now = deviceNow;
    if (!playing || paused || !clip) return;
    position += realSeconds * pitch;
    const double length = clip->Length();
    if (position >= length) {
        if (loop && length > 0.0) {
            // The overshoot carries over: a 2 s clip that reaches 2.25 s goes on from 0.25 s.
            position = std::fmod(position, length);
            RestartHeard();
        } else {
            Stop();
        }
        return;
    }
    heard.Report(position, now, 0.0);
}

} // namespace engine
