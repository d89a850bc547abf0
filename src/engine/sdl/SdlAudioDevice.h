#pragma once

#include "engine/AudioDevice.h"
#include "engine/sdl/AudioOutput.h"
#include "engine/sdl/ClipLoader.h"
#include "engine/sdl/LoopbackMixer.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct SdlAudioOptions {
    // Open a sound output (SDL2, or the silent pump where none opens). Off: nothing mixes unless
    // RenderManually is called, as tests of the mixing arithmetic do.
    bool openOutput = true;
    int frequency = 48000;
    // Frames per output buffer (256 to 512 keeps the latency low).
    int bufferFrames = 512;
    // Clips to start decoding as the device opens, before anything asks for them (the song of a play that
    // the run starts in, decoded while the window and the scene are made): the first LoadClip of the same
    // file and name takes the clip already on its way.
    struct Preload {
        std::filesystem::path file;
        std::string name;
    };
    std::vector<Preload> preload = {};
};

// The real sound device: OpenAL Soft sources mixed on its loopback device, played through SDL2's audio
// output, or through a silent real-time pump where no output device opens (said once on standard error).
// Clips decode on a worker thread, which also copies their samples into the device's buffers, and change
// state on the main thread in BeginFrame.
class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(SdlAudioOptions options = {});
    ~SdlAudioDevice() override;

    std::unique_ptr<AudioVoice> CreateVoice() override;
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;

    // Main thread, once a frame: hands over decoded clips, releases buffers of clips nothing holds.
    // frameTime is the moment the frame stands for: voices report where they are heard then.
    void BeginFrame(std::chrono::steady_clock::time_point frameTime = std::chrono::steady_clock::now());
    // The moment of the current frame; now, before the first frame.
    std::chrono::steady_clock::time_point FrameTime() const;
    // A moment of the steady clock in seconds, the clock of the voices' heard positions.
    static double Seconds(std::chrono::steady_clock::time_point at) {
        return std::chrono::duration<double>(at.time_since_epoch()).count();
    }
    // True when the mix reaches a sound output device.
    bool SoundOn() const { return output.DeviceOpen(); }
    int Frequency() const { return mixer->Frequency(); }
    int BufferFrames() const { return output.BufferFrames(); }
    // SDL's audio driver, empty when the sound is off; why no output device opened, empty when one did.
    std::string DriverName() const { return output.DriverName(); }
    const std::string& OutputFailure() const { return output.FailureReason(); }
    // Seconds from the end of a mix to hearing its first frame: the output's buffers (AudioOutput), 0 when
    // nothing mixes but RenderManually.
    double OutputLatency() const { return options.openOutput ? output.LatencySeconds() : 0.0; }
    // Mixes frames on the calling thread (only without an output).
    void RenderManually(int frames);
    // Clip loads queued or being decoded on the worker.
    size_t LoadsDecoding() const { return loader.Decoding(); }

    LoopbackMixer& Mixer() { return *mixer; }
    const LoopbackMixer& Mixer() const { return *mixer; }
    // The OpenAL buffer holding clip's samples: made by the loader's worker for the clips it loads, on first
    // use for others; 0 for a clip that is not loaded or has no samples.
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
    // Plays clip once on a source of the effect pool (the one free longest, or the oldest playing one).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, float pitch);

    static constexpr int OneShotPoolSize = 12;

private:
    // A new device buffer holding clip's samples (the first two channels of more); 0 when it fails.
    // Any thread.
    static unsigned int Upload(const AudioClip& clip);
    static void ReleaseBuffer(unsigned int id);

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned int id = 0;
    };
    struct OneShotSource {
        unsigned int source = 0;
        std::shared_ptr<AudioClip> clip;
        uint64_t startedAt = 0;
    };

    SdlAudioOptions options;
    AudioOutput output;
    std::unique_ptr<LoopbackMixer> mixer;
    ClipLoader loader{{Upload, ReleaseBuffer}};
    std::map<const AudioClip*, Buffer> buffers;
    // Preloaded clips not asked for yet, by file and name.
    std::map<std::pair<std::filesystem::path, std::string>, std::shared_ptr<AudioClip>> preloaded;
    std::vector<OneShotSource> oneShots;
    uint64_t oneShotCount = 0;
    std::vector<float> manualScratch;
    std::chrono::steady_clock::time_point frameTime{};
    bool frameBegun = false;
};

} // namespace engine
