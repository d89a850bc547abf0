#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioLoadState { Unloaded, Loading, Loaded, Failed };

// Decoded audio: interleaved float samples. A clip loads asynchronously on backends that decode in the
// background; read LoadState before using the samples.
class AudioClip {
public:
    // A loaded clip from samples (interleaved, channels per frame).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);
    // A clip that is still loading; the loader fills it with Finish or Fail.
    static std::shared_ptr<AudioClip> Pending(std::string name);

    const std::string& Name() const { return name; }
    AudioLoadState LoadState() const { return state; }
    // Why the load failed (empty otherwise).
    const std::string& Error() const { return error; }
    int Channels() const { return channels; }
    // Sample frames per second.
    int Frequency() const { return frequency; }
    // Number of sample frames.
    long long Samples() const { return channels > 0 ? static_cast<long long>(data.size()) / channels : 0; }
    // Length in seconds.
    double Length() const { return frequency > 0 ? static_cast<double>(Samples()) / frequency : 0.0; }
    const std::vector<float>& Data() const { return data; }

    void Finish(std::vector<float> samples, int channels, int frequency);
    void Fail(std::string reason);
    // Takes the samples (or the failure) of a clip decoded elsewhere, which is left empty. Lets a loader
    // decode on a worker thread into its own clip and hand the result over on the main thread.
    void AdoptFrom(AudioClip& decoded);

private:
    explicit AudioClip(std::string name) : name(std::move(name)) {}

    std::string name;
    AudioLoadState state = AudioLoadState::Unloaded;
    std::string error;
    int channels = 0;
    int frequency = 0;
    std::vector<float> data;
};

} // namespace engine
