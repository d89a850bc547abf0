/*
 * Runs the virtual sound card: Advance moves the clock first, then hands the new time to the live
 * voices, then counts down delayed clip loads. The caller owns the voices it creates; the device
 * holds raw pointers that TrackedVoice adds and removes itself, so the device must outlive its
 * voices.
 */
#include "engine/headless/HeadlessAudioDevice.h"

#include "engine/AudioDecoder.h"

#include <algorithm>

namespace engine {

// A voice that leaves the device's list when its player goes.
class HeadlessAudioDevice::TrackedVoice : public HeadlessVoice {
public:
    TrackedVoice(HeadlessAudioDevice& device)
        : HeadlessVoice([&device](const std::shared_ptr<AudioClip>& clip, float volume) {
              // A null clip is recorded too, under an empty name.
              device.oneShots.push_back({clip ? clip->Name() : std::string(), volume});
          }, device.now),
          device(device) {
        device.voices.push_back(this);
    }
    ~TrackedVoice() override { std::erase(device.voices, static_cast<HeadlessVoice*>(this)); }

private:
    HeadlessAudioDevice& device;
};

std::unique_ptr<AudioVoice> HeadlessAudioDevice::CreateVoice() { return std::make_unique<TrackedVoice>(*this); }

std::shared_ptr<AudioClip> HeadlessAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name) {
    auto clip = AudioClip::Pending(name);
    if (loadDelayFrames <= 0) {
        AudioDecoder::ReadHeaderInto(file, *clip);
    } else {
        // With a delay of 2 the header is read in the second Advance from now, as each one takes a
        // frame off.
        pendingLoads.push_back({file, clip, loadDelayFrames});
    }
    return clip;
}

void HeadlessAudioDevice::Advance(double realSeconds) {
    now += realSeconds;
    for (HeadlessVoice* voice : voices) voice->Advance(realSeconds, now);
    for (PendingLoad& load : pendingLoads)
        if (--load.framesLeft <= 0) AudioDecoder::ReadHeaderInto(load.file, *load.clip);
    std::erase_if(pendingLoads, [](const PendingLoad& load) { return load.framesLeft <= 0; });
}

} // namespace engine
