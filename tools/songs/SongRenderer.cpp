/*
 * Renders a song in two passes over one FluidSynth instance, then adds the results together. The
 * first pass turns each distinct lead note into a dry recording, a stamp; after a reset, the
 * second plays the remaining tracks with effects, alternating between sending events and writing
 * audio up to the next one. The stamps are then added into separate lead buffers, which supply the
 * lead output and are summed into the mix. Both passes change the same synthesizer, so their order
 * and the resets matter, and one object can run only one render at a time.
 */
#include "SongRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace orbeat::songs {

namespace {

// FluidSynth computes audio in blocks of 64 frames and notes start on block boundaries, so writes
// are kept to multiples of this.
constexpr int BlockFrames = 64;

// Swallows FluidSynth's log messages; the failures checked here surface as exceptions instead.
void Quiet(int, const char*, void*) {}

// The lead part's notes with their start and length.
struct LeadNote {
    double seconds = 0;
    int64_t durationBlocks = 1;
    int key = 0;
    int velocity = 0;
};

} // namespace

// Owns the FluidSynth handles and the scratch buffers for rendering.
struct SongRenderer::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<float> left;
    std::vector<float> right;

    // The synthesizer uses the settings, so it must be deleted first. The null checks cover a
    // constructor that threw halfway.
    ~Synth() {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }

    // Renders `frames` (a multiple of the block size) and appends them to out.
    void Write(int64_t frames, std::vector<float>& outLeft, std::vector<float>& outRight) {
        // A whole number of blocks, so splitting a long write keeps to block boundaries: 9600
        // frames go out as 4096, 4096 and 1408.
        constexpr int Chunk = BlockFrames * 64;
        left.resize(Chunk);
        right.resize(Chunk);
        while (frames > 0) {
            const int n = static_cast<int>(std::min<int64_t>(frames, Chunk));
            if (fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK) {
                throw std::runtime_error("FluidSynth failed to render");
            }
            outLeft.insert(outLeft.end(), left.begin(), left.begin() + n);
            outRight.insert(outRight.end(), right.begin(), right.begin() + n);
            frames -= n;
        }
    }

    // Applies one channel event at the current render position, to be heard from the next Write
    // on. Statuses outside 0x80 to 0xEF are ignored.
    void Dispatch(const MidiEvent& e) {
        const int channel = e.Channel();
        switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, e.data1);
            break;
        case 0x90:
            if (e.data2 == 0) {
                fluid_synth_noteoff(synth, channel, e.data1);
            } else {
                fluid_synth_noteon(synth, channel, e.data1, e.data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, e.data1);
            break;
        case 0xE0:
            // Joins two 7-bit halves, low half first: data bytes 0 and 64 give 8192, the centre
            // position.
            fluid_synth_pitch_bend(synth, channel, e.data1 | (e.data2 << 7));
            break;
        default:
            break;
        }
    }
};

SongRenderer::SongRenderer(const std::string& soundFontPath, int sampleRate)
    : synth(std::make_unique<Synth>()), sampleRate(sampleRate) {
    // FluidSynth's log handlers are process-wide, so this silences every instance in the program.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, Quiet, nullptr);
    }
    synth->settings = new_fluid_settings();
    if (synth->settings == nullptr) {
        throw std::runtime_error("FluidSynth settings could not be created");
    }
    // The settings must be in place before new_fluid_synth, which reads them when it builds the
    // synthesizer.
    fluid_settings_setnum(synth->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(synth->settings, "synth.gain", 0.45);
    fluid_settings_setint(synth->settings, "synth.polyphony", 512);
    fluid_settings_setint(synth->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(synth->settings, "synth.reverb.active", 1);
    fluid_settings_setint(synth->settings, "synth.chorus.active", 1);
    synth->synth = new_fluid_synth(synth->settings);
    if (synth->synth == nullptr) {
        throw std::runtime_error("FluidSynth synthesizer could not be created");
    }
    // The final 1 makes the channels pick their presets again from the newly loaded font.
    if (fluid_synth_sfload(synth->synth, soundFontPath.c_str(), 1) == FLUID_FAILED) {
        throw std::runtime_error(soundFontPath + ": sound font could not be loaded");
    }
}

// Defined here because unique_ptr needs the complete Synth type to delete it.
SongRenderer::~SongRenderer() = default;

SongRenderer::Result SongRenderer::Render(const MidiSong& song, bool loop) {
    fluid_synth_t* fs = synth->synth;
    const int leadTrack = song.TrackIndex(LeadTrackName);
    const auto frameOf = [this](double seconds) { return static_cast<int64_t>(std::llround(seconds * sampleRate)); };
    // Rounds to the nearest block: 0.5 s at 44.1 kHz is 22050 frames, or 344.5 blocks, and becomes
    // 345 blocks or 22080 frames.
    const auto blockOf = [&](double seconds) {
        return static_cast<int64_t>(std::llround(seconds * sampleRate / BlockFrames)) * BlockFrames;
    };

    // The lead part: its settings and its notes paired with their note-offs.
    std::vector<MidiEvent> leadSetup;
    std::vector<LeadNote> leadNotes;
    int leadChannel = 0;
    // Sounding notes by key, oldest first, held as indexes because leadNotes may move its elements
    // as it grows.
    std::map<int, std::vector<std::size_t>> open;
    for (const MidiEvent& e : song.events) {
        if (e.track != leadTrack) {
            continue;
        }
        // The last lead event decides the channel, so the lead part has to stay on one.
        leadChannel = e.Channel();
        if (e.IsNoteOn()) {
            open[e.data1].push_back(leadNotes.size());
            // The length of 1 block stands unless a matching note-off replaces it.
            leadNotes.push_back({e.seconds, 1, e.data1, e.data2});
        } else if (e.IsNoteOff()) {
            std::vector<std::size_t>& starts = open[e.data1];
            if (!starts.empty()) {
                LeadNote& note = leadNotes[starts.front()];
                // Whole blocks let the stamp be rendered to its exact length, and notes of nearly
                // equal length share one. The minimum of 1 keeps some sound between note-on and
                // note-off.
                note.durationBlocks = std::max<int64_t>(1, blockOf(e.seconds - note.seconds) / BlockFrames);
                starts.erase(starts.begin());
            }
        } else {
            // Replayed once before the stamps, whatever its time, so the last value of a
            // controller or program holds for every lead note.
            leadSetup.push_back(e);
        }
    }

    // One rendering per distinct lead note, dry, from a silent synthesizer.
    struct Stamp {
        std::vector<float> left;
        std::vector<float> right;
        int64_t attack = 0; // frames before the note's attack point
    };
    std::map<std::tuple<int, int, int64_t>, Stamp> stamps;
    fluid_synth_system_reset(fs);
    fluid_synth_reverb_on(fs, -1, 0);
    fluid_synth_chorus_on(fs, -1, 0);
    for (const MidiEvent& e : leadSetup) {
        synth->Dispatch(e);
    }
    for (const LeadNote& note : leadNotes) {
        // Notes that agree in key, velocity and length in blocks share one stamp.
        const auto key = std::make_tuple(note.key, note.velocity, note.durationBlocks);
        if (stamps.count(key) > 0) {
            continue;
        }
        std::vector<float> l;
        std::vector<float> r;
        fluid_synth_noteon(fs, leadChannel, note.key, note.velocity);
        synth->Write(note.durationBlocks * BlockFrames, l, r);
        fluid_synth_noteoff(fs, leadChannel, note.key);
        const int64_t maxTail = static_cast<int64_t>(4 * sampleRate);
        int64_t rendered = 0;
        // Records the release in steps of 1024 frames until a step peaks below 1e-5 (-100 dB of
        // full scale), or for about 4 seconds at most.
        while (rendered < maxTail) {
            const std::size_t from = l.size();
            synth->Write(BlockFrames * 16, l, r);
            rendered += BlockFrames * 16;
            float peak = 0.0f;
            for (std::size_t i = from; i < l.size(); ++i) {
                peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
            }
            if (peak < 1e-5f) {
                break;
            }
        }
        // Cuts whatever still rings, so it cannot leak into the next stamp.
        fluid_synth_all_sounds_off(fs, leadChannel);
        // Only the first tenth of a second sets the peak, so a note that swells later does not
        // push its attack point back.
        const std::size_t head = std::min<std::size_t>(l.size(), static_cast<std::size_t>(sampleRate / 10));
        float headPeak = 0.0f;
        for (std::size_t i = 0; i < head; ++i) {
            headPeak = std::max({headPeak, std::fabs(l[i]), std::fabs(r[i])});
        }
        int64_t attack = 0;
        // Stops at the first frame where either channel reaches the threshold: a peak of 0.5 gives
        // 0.05. If the head is silent the threshold is 0 and the attack stays at frame 0.
        while (static_cast<std::size_t>(attack) < head &&
               std::max(std::fabs(l[static_cast<std::size_t>(attack)]), std::fabs(r[static_cast<std::size_t>(attack)])) <
                   AttackLevel * headPeak) {
            ++attack;
        }
        stamps[key] = {std::move(l), std::move(r), attack};
    }

    // Every other part through the synthesizer, with effects.
    fluid_synth_system_reset(fs);
    fluid_synth_reverb_on(fs, -1, 1);
    fluid_synth_chorus_on(fs, -1, 1);
    const int64_t songFrames = frameOf(song.endSeconds);
    // Rounds up to a whole block: at 44.1 kHz a 10 s song with its 1.5 s tail needs 507150 frames
    // and gets 507200. A loop renders a longer tail because it is folded back, not cut.
    const int64_t renderFrames =
        (songFrames + frameOf(loop ? 4.0 : TailSeconds) + BlockFrames - 1) / BlockFrames * BlockFrames;
    std::vector<float> left;
    std::vector<float> right;
    left.reserve(static_cast<std::size_t>(renderFrames));
    right.reserve(static_cast<std::size_t>(renderFrames));
    int64_t position = 0;
    std::vector<const MidiEvent*> others;
    for (const MidiEvent& e : song.events) {
        if (e.track != leadTrack) {
            others.push_back(&e);
        }
    }
    for (const MidiEvent* e : others) {
        // Events past the end of the render are pulled back to it, so they cannot lengthen the
        // audio. Events that round to the same block are sent together, in their order in the
        // song.
        const int64_t at = std::min(blockOf(e->seconds), renderFrames);
        if (at > position) {
            synth->Write(at - position, left, right);
            position = at;
        }
        synth->Dispatch(*e);
    }
    if (renderFrames > position) {
        synth->Write(renderFrames - position, left, right);
    }

    Result result;
    std::vector<float> leadLeft(left.size(), 0.0f);
    std::vector<float> leadRight(right.size(), 0.0f);
    for (const LeadNote& note : leadNotes) {
        const Stamp& stamp = stamps.at(std::make_tuple(note.key, note.velocity, note.durationBlocks));
        const std::vector<float>& l = stamp.left;
        const std::vector<float>& r = stamp.right;
        // Starts the stamp early by its lead-in: with an attack at frame 300, a note at 1 s begins
        // at frame 43800 and its attack lands on 44100.
        const int64_t start = frameOf(note.seconds) - stamp.attack;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const int64_t at = start + static_cast<int64_t>(i);
            if (at >= static_cast<int64_t>(leadLeft.size())) {
                break;
            }
            // A note near time 0 can start before the first sample; that part of its lead-in is
            // dropped.
            if (at < 0) {
                continue;
            }
            // Added, not assigned, because stamps overlap when one note's release runs into the
            // next.
            leadLeft[static_cast<std::size_t>(at)] += l[i];
            leadRight[static_cast<std::size_t>(at)] += r[i];
        }
    }

    int64_t outFrames = static_cast<int64_t>(left.size());
    if (loop) {
        outFrames = songFrames;
        for (std::vector<float>* channel : {&left, &right, &leadLeft, &leadRight}) {
            std::vector<float>& samples = *channel;
            // In a 1000-frame song, frame 1000 is added to frame 0 and frame 1001 to frame 1. The
            // remainder also wraps a tail longer than the song several times round.
            for (std::size_t i = static_cast<std::size_t>(outFrames); i < samples.size(); ++i) {
                samples[i % static_cast<std::size_t>(outFrames)] += samples[i];
            }
            samples.resize(static_cast<std::size_t>(outFrames));
        }
    }
    for (AudioData* audio : {&result.mix, &result.lead}) {
        audio->sampleRate = sampleRate;
        audio->channels = 2;
        audio->samples.resize(static_cast<std::size_t>(outFrames) * 2);
    }
    // Interleaves left and right. The sums are not clipped, so the mix may exceed full scale.
    for (int64_t i = 0; i < outFrames; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        result.mix.samples[2 * k] = left[k] + leadLeft[k];
        result.mix.samples[2 * k + 1] = right[k] + leadRight[k];
        result.lead.samples[2 * k] = leadLeft[k];
        result.lead.samples[2 * k + 1] = leadRight[k];
    }
    return result;
}

} // namespace orbeat::songs
