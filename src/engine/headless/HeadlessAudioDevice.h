#pragma once

#include "engine/AudioDevice.h"
#include "engine/headless/HeadlessVoice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One one-shot effect that a voice played.
struct OneShotRecord {
    std::string clipName;
    float volume = 0.0f;
};

// The virtual sound card: voices advance when the headless backend begins a frame, and what they report is
// heard at once (no output latency); clips load at once, or after a set number of frames to stand for slow
// loading, from their files' headers (the samples, which nothing here plays, are decoded only if read).
class HeadlessAudioDevice : public AudioDevice {
public:
    std::unique_ptr<AudioVoice> CreateVoice() override;
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;

    // Clips loaded from now on stay Loading for this many frames.
    void SetLoadDelayFrames(int frames) { loadDelayFrames = frames; }
    // Advances every voice by realSeconds and finishes due clip loads.
    void Advance(double realSeconds);
    const std::vector<OneShotRecord>& OneShots() const { return oneShots; }

private:
    struct PendingLoad {
        std::filesystem::path file;
        std::shared_ptr<AudioClip> clip;
        int framesLeft;
    };
    class TrackedVoice;

    std::vector<HeadlessVoice*> voices;
    std::vector<PendingLoad> pendingLoads;
    std::vector<OneShotRecord> oneShots;
    int loadDelayFrames = 0;
    double now = 0.0; // virtual real seconds advanced so far
};

} // namespace engine
