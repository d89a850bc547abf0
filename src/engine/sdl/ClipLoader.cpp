#include "engine/sdl/ClipLoader.h"

#include "engine/AudioDecoder.h"

namespace engine {

ClipLoader::ClipLoader(DeviceHooks deviceHooks) : hooks(std::move(deviceHooks)), worker([this] { Work(); }) {}

ClipLoader::~ClipLoader() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queued.clear();
    }
    wake.notify_all();
    worker.join();
    for (const Job& job : done)
        if (job.buffer != 0 && hooks.release) hooks.release(job.buffer);
}

std::shared_ptr<AudioClip> ClipLoader::Load(const std::filesystem::path& file, const std::string& name) {
    auto clip = AudioClip::Pending(name);
    {
        std::lock_guard lock(mutex);
        queued.push_back({file, clip, AudioClip::Pending(name)});
    }
    wake.notify_one();
    return clip;
}

int ClipLoader::FinishReady(const Uploaded& uploaded) {
    std::vector<Job> finished;
    {
        std::lock_guard lock(mutex);
        finished.swap(done);
    }
    for (Job& job : finished) {
        job.target->AdoptFrom(*job.decoded);
        if (job.buffer == 0) continue;
        if (uploaded && job.target->LoadState() == AudioLoadState::Loaded) uploaded(job.target, job.buffer);
        else if (hooks.release) hooks.release(job.buffer);
    }
    return static_cast<int>(finished.size());
}

size_t ClipLoader::Decoding() const {
    std::lock_guard lock(mutex);
    return queued.size() + decoding;
}

void ClipLoader::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queued.empty(); });
        if (stopping) return;
        Job job = std::move(queued.front());
        queued.pop_front();
        // A clip nobody holds any more (the map's preview of a gate the player has walked past) is not
        // decoded: its load would only keep the next ones, the play's song among them, waiting. Only this
        // job holds it then, and nothing can take it up again.
        if (job.target.use_count() == 1) continue;
        ++decoding;
        lock.unlock();
        // Only the worker touches job.decoded until it is handed to the main thread.
        AudioDecoder::DecodeInto(job.file, *job.decoded);
        if (hooks.upload && job.decoded->LoadState() == AudioLoadState::Loaded) job.buffer = hooks.upload(*job.decoded);
        lock.lock();
        --decoding;
        done.push_back(std::move(job));
    }
}

} // namespace engine
