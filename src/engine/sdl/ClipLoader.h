#pragma once

#include "engine/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Decodes clips on a worker thread, and there also hands the samples to the sound device, so that
// neither the decoding nor the copy of a whole song stalls a frame. The clips handed out stay Loading
// until FinishReady, called on the main thread, moves each decoded result into its clip: the game only
// ever sees a clip change state between two frames, on its own thread.
class ClipLoader {
public:
    // The device's side of a load. upload runs on the worker with a decoded clip and returns the device's
    // buffer of its samples (0 for none); release frees such a buffer that no clip took. Either may be
    // empty.
    struct DeviceHooks {
        std::function<unsigned int(const AudioClip&)> upload;
        std::function<void(unsigned int)> release;
    };
    // Called on the main thread for a clip that has just loaded, with its device buffer.
    using Uploaded = std::function<void(const std::shared_ptr<AudioClip>& clip, unsigned int buffer)>;

    explicit ClipLoader(DeviceHooks hooks = {});
    // Drops loads not started yet and waits for the one being decoded.
    ~ClipLoader();
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;

    // A Loading clip that file decodes into. A clip let go before its turn comes is never decoded.
    std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& name);
    // Hands over every finished decode (main thread), telling uploaded of each buffer made. Returns how
    // many clips changed state.
    int FinishReady(const Uploaded& uploaded = {});
    // Loads queued or being decoded (not counting decoded ones waiting for FinishReady).
    size_t Decoding() const;

private:
    struct Job {
        std::filesystem::path file;
        std::shared_ptr<AudioClip> target;
        std::shared_ptr<AudioClip> decoded;
        unsigned int buffer = 0;
    };
    void Work();

    DeviceHooks hooks;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queued;
    std::vector<Job> done;
    size_t decoding = 0;
    bool stopping = false;
    std::thread worker;
};

} // namespace engine
