/*
 * Runs OpenAL as a function called on demand: the constructor opens the loopback device and makes
 * its context current, and the sources then advance only inside Render. Each mix is bracketed by
 * two increments of the mark's sequence, so a reader that finds the same even number before and
 * after its own OpenAL queries knows that no mix ran in between.
 */
#include "engine/sdl/LoopbackMixer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <stdexcept>
#include <string>

namespace engine {

LoopbackMixer::LoopbackMixer(int frequency) : frequency(frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw std::runtime_error("OpenAL has no loopback device (ALC_SOFT_loopback)");
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) throw std::runtime_error("cannot open OpenAL's loopback device");
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    if (!alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        throw std::runtime_error("OpenAL's loopback device cannot mix stereo floats at " + std::to_string(frequency) +
                                 " Hz");
    }
    context = alcCreateContext(device, attributes);
    // The destructor does not run when a constructor throws, so what was opened so far is released
    // here by hand.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        throw std::runtime_error("cannot create an OpenAL context on the loopback device");
    }
}

LoopbackMixer::~LoopbackMixer() {
    // Goes from the inside out: the context must not be current when it is destroyed, and the
    // device closes only after its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void LoopbackMixer::Render(float* out, int frames) {
    {
        std::lock_guard lock(markMutex);
        ++mark.sequence;
    }
    // Mixes without the lock, so LastRender never waits for a whole block, only for the counters.
    alcRenderSamplesSOFT(device, out, frames);
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(markMutex);
    // A first render of 512 frames takes sequence from 0 to 1 to 2, renders to 1 and framesMixed
    // to 512.
    ++mark.sequence;
    ++mark.renders;
    mark.framesMixed += frames;
    mark.at = now;
    mark.blockFrames = frames;
}

double LoopbackMixer::ReportedLatency() const {
    if (!alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) return -1.0;
    ALCint64SOFT nanoseconds = -1;
    alcGetInteger64vSOFT(device, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
    return nanoseconds < 0 ? -1.0 : static_cast<double>(nanoseconds) * 1e-9;
}

LoopbackMixer::Mark LoopbackMixer::LastRender() const {
    std::lock_guard lock(markMutex);
    return mark;
}

} // namespace engine
