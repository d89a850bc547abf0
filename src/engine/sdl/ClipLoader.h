#pragma once

#include "engine/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Decodes clips on a worker thread. The clips handed out stay Loading until FinishReady, called on the
// main thread, moves each decoded result into its clip: the game only ever sees a clip change state
// between two frames, on its own thread.
class ClipLoader {
public:
    ClipLoader();
    // Drops loads not started yet and waits for the one being decoded.
    ~ClipLoader();
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;

    // A Loading clip that file decodes into.
    std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& name);
    // Hands over every finished decode (main thread). Returns how many clips changed state.
    int FinishReady();
    // Loads queued or being decoded (not counting decoded ones waiting for FinishReady).
    size_t Decoding() const;

private:
    struct Job {
        std::filesystem::path file;
        std::shared_ptr<AudioClip> target;
        std::shared_ptr<AudioClip> decoded;
    };
    void Work();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queued;
    std::vector<Job> done;
    size_t decoding = 0;
    bool stopping = false;
    std::thread worker;
};

} // namespace engine
