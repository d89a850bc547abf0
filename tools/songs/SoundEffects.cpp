/*
 * Builds short mono sounds from formulas: a zeroed buffer sets the length, generators add their
 * tones into it, and the loudness is set at the end. Bells and buzzes add to what is already
 * there, so notes can overlap, and they stop at the buffer's end, cutting off whatever still
 * rings. The drum is computed in place, with noise from a fixed seed so that its samples repeat on
 * every call.
 */
#include "SoundEffects.h"

#include "LoudnessNormaliser.h"
#include "SplitMix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orbeat::songs {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Adds a bell-like tone (a sine with an inharmonic upper partial) starting at `start` seconds.
void Bell(std::vector<float>& out, int rate, double start, double frequency, double decay, double level) {
    const std::size_t first = static_cast<std::size_t>(start * rate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        // Ramps up over 2 ms, since a sudden start would click.
        const double attack = std::min(1.0, t / 0.002);
        const double envelope = attack * std::exp(-t / decay);
        // The upper partial is damped by its own decay and by the shared envelope, so it fades 3.5
        // times as fast as the fundamental and leaves a purer tone.
        const double tone = std::sin(2 * Pi * frequency * t) + 0.35 * std::sin(2 * Pi * frequency * 2.76 * t) *
                                                                   std::exp(-t / (decay * 0.4));
        out[i] += static_cast<float>(level * envelope * tone);
    }
}

// Adds a buzzy tone of a few odd and even harmonics at `start` for `length` seconds.
void Buzz(std::vector<float>& out, int rate, double start, double length, double from, double to, double level) {
    const std::size_t first = static_cast<std::size_t>(start * rate);
    const std::size_t count = static_cast<std::size_t>(length * rate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double frequency = from + (to - from) * (t / length);
        // The phase is accumulated because the pitch glides; taking the sine of frequency times t
        // would bend the pitch too far.
        phase += 2 * Pi * frequency / rate;
        double tone = 0;
        for (int h = 1; h <= 6; ++h) {
            tone += std::sin(phase * h) / h;
        }
        // Fades in over 4 ms and out over the last 30 ms, reaching zero at `length`.
        const double envelope = std::min(1.0, t / 0.004) * std::min(1.0, (length - t) / 0.03);
        out[first + i] += static_cast<float>(level * envelope * tone);
    }
}

} // namespace

const std::vector<std::string>& SoundEffects::Names() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{"Button", "Enter", "Wrong", "Secret", "Kick"};
    return names;
}

AudioData SoundEffects::Make(const std::string& name, int sampleRate) {
    const auto frames = [sampleRate](double seconds) { return static_cast<std::size_t>(seconds * sampleRate); };
    std::vector<float> out;
    if (name == "Button") {
        out.assign(frames(0.09), 0.0f);
        Bell(out, sampleRate, 0.0, 1760.0, 0.018, 0.8);
        Bell(out, sampleRate, 0.0, 2637.0, 0.010, 0.4);
    } else if (name == "Enter") {
        out.assign(frames(0.6), 0.0f);
        Bell(out, sampleRate, 0.0, 880.0, 0.16, 0.6);
        // Enters at 90 ms, while the first note still rings at a little over half its level.
        Bell(out, sampleRate, 0.09, 1318.5, 0.20, 0.6);
    } else if (name == "Wrong") {
        out.assign(frames(0.45), 0.0f);
        Buzz(out, sampleRate, 0.0, 0.14, 210.0, 200.0, 0.5);
        // The first buzz ends at 0.14 s, which leaves 30 ms of silence before this lower one.
        Buzz(out, sampleRate, 0.17, 0.26, 160.0, 120.0, 0.5);
    } else if (name == "Secret") {
        out.assign(frames(0.95), 0.0f);
        const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
        for (int i = 0; i < 4; ++i) {
            // The notes start 75 ms apart, at 0, 75, 150 and 225 ms, and ring over one another.
            Bell(out, sampleRate, 0.075 * i, notes[i], 0.25, 0.45);
        }
    } else if (name == "Kick") {
        out.assign(frames(0.35), 0.0f);
        SplitMix noise(0x4B49434Bull);
        double phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // The pitch drops from 160 Hz towards 45 Hz and passes about 87 Hz after 35 ms.
            const double frequency = 45.0 + 115.0 * std::exp(-t / 0.035);
            phase += 2 * Pi * frequency / sampleRate;
            const double body = std::sin(phase) * std::exp(-t / 0.11) * std::min(1.0, t / 0.001);
            // A noise burst that fades to nothing within 4 ms sharpens the strike; Unit's [0, 1)
            // is stretched to [-1, 1) first.
            const double click = t < 0.004 ? (noise.Unit() * 2 - 1) * (1 - t / 0.004) * 0.5 : 0.0;
            out[i] = static_cast<float>(0.9 * body + click);
        }
    } else {
        throw std::runtime_error("unknown sound effect '" + name + "'");
    }
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = 1;
    audio.samples = std::move(out);
    // Written as 16-bit samples, whose rounding moves a peak by far less than the 0.1 dB kept.
    LoudnessNormaliser::Normalise(audio, LoudnessNormaliser::Measure::MaxMomentary, LoudnessNormaliser::EffectLoudness,
                                  LoudnessNormaliser::TruePeakLimit - 0.1, nullptr, LoudnessNormaliser::Peaks::Untouched);
    return audio;
}

} // namespace orbeat::songs
