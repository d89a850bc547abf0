// How closely the music clock follows what the player hears. On the headless backend a 120-second song
// at 120 beats per minute plays through at several pitches and frame-time patterns; for each case this
// prints, in real milliseconds (song seconds / pitch, what the player perceives):
//   - beat impulses: the audio position of the frame in which impulse k fires minus beat k's position
//     (k × 0.5 s of song; beat 0, which can only come in the first frame, left out): the smallest signed
//     value (negative = early), the largest and the 99th percentile of the absolute value, and the mean;
//     and how many impulses fired in the frame whose audio position is nearest to the beat, with the
//     largest distance in frames from that frame, and how many came earlier than half a mean frame before
//     their beat (the look-ahead is half the mean frame: an impulse is never earlier than that);
//   - song time: the clock's song time minus the exact audio position in every playing frame, largest
//     and 99th percentile of the absolute value, and the mean;
//   - judging: presses scripted at random moments between frames (about three a second); the song time
//     the judge takes for each press minus the song position at the moment it was made: largest, 99th
//     percentile of the absolute value, and the mean.
// The audio position is the virtual voice's exact position, read by the bench itself.
//
// Then the real backend (SDL2 output where a sound card opens, the silent pump otherwise): its buffers, the
// output latency the heard position takes off, what OpenAL reports, and how the heard position read once a
// frame (60 a second, and jittery) keeps to a straight line of real time × pitch: the largest and 99th
// percentile distance from the line fitted through the readings, its rate against the pitch, and the
// readings that went backwards.

#include "core/InputManager.h"
#include "music/MusicManager.h"

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessVoice.h"
#include "engine/sdl/SdlAudioDevice.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double songSeconds = 120.0;
constexpr double quarterSecond = 0.5;
constexpr int quarterMicroseconds = 500000;
constexpr float speedFactor = 4.0f;

// The virtual sound card, keeping hold of the last voice it made so the true position can be read.
class RecordingDevice : public engine::AudioDevice {
public:
    explicit RecordingDevice(engine::HeadlessAudioDevice& inner) : inner(inner) {}
    std::unique_ptr<engine::AudioVoice> CreateVoice() override {
        auto voice = inner.CreateVoice();
        lastVoice = dynamic_cast<engine::HeadlessVoice*>(voice.get());
        return voice;
    }
    std::shared_ptr<engine::AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override {
        return inner.LoadClip(file, name);
    }
    engine::HeadlessVoice* lastVoice = nullptr;

private:
    engine::HeadlessAudioDevice& inner;
};

class RecordingBackend : public engine::HeadlessBackend {
public:
    engine::AudioDevice& Audio() override { return recorder; }
    RecordingDevice recorder{VirtualAudio()};
};

struct Figures {
    double earliest = 0.0; // the smallest signed value
    double largest = 0.0;
    double p99 = 0.0;
    double mean = 0.0;
};

Figures Summarize(const std::vector<double>& errors) {
    Figures f;
    if (errors.empty()) return f;
    std::vector<double> magnitudes;
    for (double e : errors) {
        magnitudes.push_back(std::abs(e));
        f.mean += e;
    }
    f.mean /= static_cast<double>(errors.size());
    f.earliest = *std::min_element(errors.begin(), errors.end());
    std::sort(magnitudes.begin(), magnitudes.end());
    f.largest = magnitudes.back();
    f.p99 = magnitudes[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(magnitudes.size()))) - 1];
    return f;
}

// Reads the presses of every frame after the clock has stepped, as the judge does, and keeps the song time
// it would judge each of them at.
class PressReader : public engine::Component {
public:
    std::vector<double> judgedSongTimes;

protected:
    void Update() override {
        const orbeat::MusicManager* music = orbeat::MusicManager::Ins();
        if (!music || !music->IsPlaying()) return;
        for (const double age : orbeat::InputManager::PressAges()) judgedSongTimes.push_back(music->SongTimeAgo(age));
    }
};

struct Pattern {
    const char* name;
    std::function<std::function<float(int64_t)>()> make;
};

struct Result {
    Figures impulse;
    Figures songTime;
    Figures judging;
    size_t earlyByHalfFrame = 0;
    size_t impulses = 0;
    size_t inNearestFrame = 0;
    long worstFramesOff = 0;
    size_t presses = 0;
};

Result RunCase(float pitch, const std::function<float(int64_t)>& frameTime) {
    RecordingBackend backend;
    backend.SetFrameTimeFunction(frameTime);
    engine::Engine engine(backend);

    engine::GameObject* object = engine::GameObject::Create("Music");
    object->AddComponent<engine::AudioSource>();
    auto* music = object->AddComponent<orbeat::MusicManager>();
    auto* reader = object->AddComponent<PressReader>();
    music->ManualStart(1, static_cast<int>(std::lround(pitch * 10.0f)), 0.0f, quarterMicroseconds, speedFactor,
                       orbeat::TrackType::Stage);

    std::vector<double> positions;     // exact audio position of every frame, from the first after Play
    std::vector<size_t> impulseFrames; // index into positions of the frame of each impulse
    music->OnBeatImpulseEvent.Add([&] { impulseFrames.push_back(positions.size()); });
    music->Play();
    const engine::HeadlessVoice* voice = backend.recorder.lastVoice;

    std::vector<double> songErrors;
    std::vector<double> frameLengths; // real seconds of every frame, as positions
    // The song starts with the first frame: the voice's position at real time r is r × pitch. Presses by
    // scene time count from the end of that first frame.
    engine.RunFrame();
    positions.push_back(voice->ExactPosition());
    frameLengths.push_back(backend.RealTime());
    const double sceneStart = backend.RealTime();
    std::vector<double> pressSongTimes;
    std::mt19937 pressRandom(7);
    for (double at = 0.25; at < songSeconds / pitch - 1.0; at += std::uniform_real_distribution<double>(0.2, 0.5)(pressRandom)) {
        backend.Script().KeyAtSceneTime(at, engine::KeyCode::Space);
        pressSongTimes.push_back((sceneStart + at) * pitch);
    }
    while (music->IsPlaying()) {
        const double before = backend.RealTime();
        const bool wasPlaying = voice->IsPlaying();
        // The voice advances at the start of the frame, before the clock reads it; its exact position then
        // is what the player hears during this frame. Read it after the frame (it has not moved since).
        engine.RunFrame();
        positions.push_back(voice->IsPlaying() ? voice->ExactPosition() : songSeconds);
        frameLengths.push_back(backend.RealTime() - before);
        if (wasPlaying && voice->IsPlaying())
            songErrors.push_back((music->SongModifiedTime() - positions.back()) / pitch * 1000.0);
    }

    Result result;
    std::vector<double> impulseErrors;
    double meanFrame = 0.0;
    for (double length : frameLengths) meanFrame += length / static_cast<double>(frameLengths.size());
    // Beat 0 is at the very start of the song and can only come in the first playing frame; it is left out.
    for (size_t k = 1; k < impulseFrames.size(); ++k) {
        const double beat = static_cast<double>(k) * quarterSecond;
        if (beat >= positions.back()) break;
        const size_t fired = impulseFrames[k];
        impulseErrors.push_back((positions[fired] - beat) / pitch * 1000.0);
        // The frame heard nearest to the beat (positions only increase).
        const auto after = std::lower_bound(positions.begin(), positions.end(), beat);
        size_t nearest = static_cast<size_t>(after - positions.begin());
        if (nearest > 0 && (nearest == positions.size() || beat - positions[nearest - 1] < positions[nearest] - beat))
            --nearest;
        const long off = static_cast<long>(fired) - static_cast<long>(nearest);
        if (off == 0) ++result.inNearestFrame;
        if (beat - positions[fired] > 0.5 * meanFrame * pitch + 1e-6) ++result.earlyByHalfFrame;
        if (std::abs(off) > std::abs(result.worstFramesOff)) result.worstFramesOff = off;
    }
    result.impulses = impulseErrors.size();
    result.impulse = Summarize(impulseErrors);
    result.songTime = Summarize(songErrors);
    std::vector<double> judgingErrors;
    for (size_t i = 0; i < reader->judgedSongTimes.size() && i < pressSongTimes.size(); ++i)
        judgingErrors.push_back((reader->judgedSongTimes[i] - pressSongTimes[i]) / pitch * 1000.0);
    result.judging = Summarize(judgingErrors);
    result.presses = judgingErrors.size();
    return result;
}

struct LineFit {
    double largest = 0.0;
    double p99 = 0.0;
    double rateError = 0.0; // fitted rate / pitch − 1
    int backwards = 0;
};

// Reads the heard position once a "frame" for seconds and fits a line through the readings.
LineFit ReadRealPosition(engine::SdlAudioDevice& device, float pitch, bool jittery, double seconds) {
    using Clock = std::chrono::steady_clock;
    auto voice = device.CreateVoice();
    voice->SetPitch(pitch);
    std::vector<float> tone(static_cast<size_t>(48000 * (seconds + 2.0) * pitch), 0.0f);
    voice->Play(engine::AudioClip::FromSamples("tone", std::move(tone), 1, 48000), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::mt19937 random(11);
    std::vector<double> times, positions;
    const auto start = Clock::now();
    auto next = start;
    LineFit fit;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        const double frame = jittery ? std::uniform_real_distribution<double>(1.0 / 144, 1.0 / 30)(random) : 1.0 / 60;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
        std::this_thread::sleep_until(next);
        const auto now = Clock::now();
        device.BeginFrame(now);
        const double position = voice->Position();
        if (!positions.empty() && position < positions.back()) ++fit.backwards;
        times.push_back(std::chrono::duration<double>(now - start).count());
        positions.push_back(position);
    }
    const double n = static_cast<double>(times.size());
    double mt = 0.0, mp = 0.0;
    for (size_t i = 0; i < times.size(); ++i) {
        mt += times[i] / n;
        mp += positions[i] / n;
    }
    double stt = 0.0, stp = 0.0;
    for (size_t i = 0; i < times.size(); ++i) {
        stt += (times[i] - mt) * (times[i] - mt);
        stp += (times[i] - mt) * (positions[i] - mp);
    }
    const double rate = stp / stt;
    fit.rateError = rate / pitch - 1.0;
    std::vector<double> errors;
    for (size_t i = 0; i < times.size(); ++i) errors.push_back((positions[i] - (mp + rate * (times[i] - mt))) / pitch * 1000.0);
    const Figures f = Summarize(errors);
    fit.largest = f.largest;
    fit.p99 = f.p99;
    voice->Stop();
    return fit;
}

void RealBackend() {
    engine::SdlAudioDevice device;
    std::printf("\nReal backend: %s", device.SoundOn() ? ("SDL2 output, driver " + device.DriverName()).c_str()
                                                        : ("silent pump (" + device.OutputFailure() + ")").c_str());
    std::printf(", %d Hz, %d frames a buffer (%.2f ms); output latency taken off %.2f ms; OpenAL reports %s\n",
                device.Frequency(), device.BufferFrames(), 1000.0 * device.BufferFrames() / device.Frequency(),
                device.OutputLatency() * 1000.0,
                device.Mixer().ReportedLatency() < 0.0
                    ? "no latency"
                    : (std::to_string(device.Mixer().ReportedLatency() * 1000.0) + " ms of latency").c_str());
    std::printf("%-5s %-8s | %-40s\n", "pitch", "frames", "heard position off the line  max    p99   rate ppm  backwards");
    for (float pitch : {1.0f, 1.5f}) {
        for (bool jittery : {false, true}) {
            const LineFit f = ReadRealPosition(device, pitch, jittery, 5.0);
            std::printf("%-5.1f %-8s |                             %6.3f %6.3f %9.1f %5d\n", pitch,
                        jittery ? "jittery" : "1/60 s", f.largest, f.p99, f.rateError * 1e6, f.backwards);
        }
    }
}

} // namespace

int main() {
    const support::TempFolder folder{"clock-accuracy"};
    const std::filesystem::path& dataDir = folder.Path();
    engine::Files::SetDataFolders(dataDir, dataDir);
    std::vector<float> silence(static_cast<size_t>(songSeconds * 1000), 0.0f);
    engine::Resources::AddAudioClip(orbeat::MusicManager::SongResourcePath(orbeat::TrackType::Stage, 1),
                                    engine::AudioClip::FromSamples("song", std::move(silence), 1, 1000));

    auto steady = [](float seconds) {
        return [seconds] { return std::function<float(int64_t)>([seconds](int64_t) { return seconds; }); };
    };
    // Frames between 1/144 and 1/30 s at random, and one hitch of 0.1 s in a hundred frames.
    auto jittery = [] {
        auto random = std::make_shared<std::mt19937>(2024);
        return std::function<float(int64_t)>([random](int64_t) {
            if (std::uniform_int_distribution<int>(0, 99)(*random) == 0) return 0.1f;
            return std::uniform_real_distribution<float>(1.0f / 144, 1.0f / 30)(*random);
        });
    };
    const Pattern patterns[] = {
        {"1/30 s", steady(1.0f / 30)},
        {"1/60 s", steady(1.0f / 60)},
        {"1/144 s", steady(1.0f / 144)},
        {"jittery", jittery},
    };
    const float pitches[] = {0.5f, 1.0f, 1.5f, 3.0f};

    std::printf("120 s song, 120 bpm, headless device (heard position exact at every frame).\nFigures in real milliseconds; impulse error = audio position heard in "
                "the impulse's frame minus the beat (positive: late), beats 1 to 239.\n\n");
    std::printf("%-5s %-8s | %-35s | %-30s | %-24s | %-28s\n", "pitch", "frames", "impulse  min    max    p99   mean",
                "in nearest frame   early>1/2fr", "song time  max   p99   mean", "judging    max   p99   mean");
    for (float pitch : pitches) {
        for (const Pattern& pattern : patterns) {
            const Result r = RunCase(pitch, pattern.make());
            std::printf("%-5.1f %-8s |      %+6.2f %6.2f %6.2f %6.2f | %4zu/%-4zu worst %+ld fr %5zu |", pitch,
                        pattern.name, r.impulse.earliest, r.impulse.largest, r.impulse.p99, r.impulse.mean,
                        r.inNearestFrame, r.impulses, r.worstFramesOff, r.earlyByHalfFrame);
            std::printf(" %10.2f %5.2f %6.2f |", r.songTime.largest, r.songTime.p99, r.songTime.mean);
            std::printf(" %4zu %6.2f %5.2f %6.2f\n", r.presses, r.judging.largest, r.judging.p99, r.judging.mean);
        }
    }
    RealBackend();
    return 0;
}
