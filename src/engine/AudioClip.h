#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioLoadState { Unloaded, Loading, Loaded, Failed };

// Decoded audio: interleaved float samples. A clip loads asynchronously on backends that decode in the
// background; read LoadState before using the samples. A clip loaded from its file's header alone (where
// nothing plays its samples) knows its format and length at once and decodes its samples when they are
// first read.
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
    long long Samples() const;
    // Length in seconds.
    double Length() const { return frequency > 0 ? static_cast<double>(Samples()) / frequency : 0.0; }
    // The samples; those of a clip loaded from its header are decoded now, the first time (none when the
    // file no longer decodes).
    const std::vector<float>& Data() const;

    void Finish(std::vector<float> samples, int channels, int frequency);
    // Loaded from a header: channels, frequency and frames, the samples to be decoded from file on demand.
    void FinishFromHeader(int channels, int frequency, long long frames, std::filesystem::path file);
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
    mutable std::vector<float> data;
    // Set while the samples are still in the file (a clip loaded from its header).
    mutable std::filesystem::path deferredFile;
    long long headerFrames = 0;
};

} // namespace engine
