/*
 * Measures rendered audio, works out the gain that brings it to a target loudness and writes the
 * scaled samples back in place. With untouched peaks the gain is capped once by the highest true
 * peak. Otherwise up to ten passes each turn the scaled true-peak envelope into a limiter curve,
 * apply gain and curve to an unchanged copy, measure the result, and correct the gain and the
 * limiter's ceiling for the next pass. The companion audio is then written only from the pass that
 * met both conditions.
 */
#include "LoudnessNormaliser.h"

#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>

namespace orbeat::songs {

namespace {

constexpr double FallSeconds = 0.0015; // either side of a peak
// A time constant, not a full recovery time: after 80 ms about 37% of the dip is still left.
constexpr double RecoverySeconds = 0.08;
constexpr double LoudnessTolerance = 0.05;
// Aimed for below the ceiling, because a pass is accepted only when the measured peak is strictly
// under it.
constexpr double PeakMargin = 0.02; // dB
constexpr int Passes = 10;

double Read(const AudioData& audio, LoudnessNormaliser::Measure measure) {
    return measure == LoudnessNormaliser::Measure::Integrated ? LoudnessMeter::Integrated(audio)
                                                              : LoudnessMeter::MaxMomentary(audio);
}

// The curve holds one gain per frame while the samples are interleaved, so i / channels finds the
// frame and all its channels dip together. An empty curve means no limiter. Only the samples are
// written: the target must already have the source's rate and channel count.
void Apply(const AudioData& source, AudioData& target, float gain, const std::vector<float>& curve) {
    const std::size_t channels = static_cast<std::size_t>(source.channels);
    target.samples.resize(source.samples.size());
    for (std::size_t i = 0; i < source.samples.size(); ++i) {
        const float dip = curve.empty() ? 1.0f : curve[i / channels];
        target.samples[i] = source.samples[i] * gain * dip;
    }
}

} // namespace

// Works in three steps: the gain each frame needs, its minimum and then average over a window
// either side, and a slow recovery. Each step only lowers the gain, so envelope × gain stays under
// the ceiling. A peak of 2.0 under a ceiling of 1.0 wants 0.5; at 48 kHz the window is 72 frames
// either side, and the curve starts falling 144 frames ahead of the peak.
std::vector<float> LoudnessNormaliser::LimiterGain(const std::vector<float>& envelope, float ceiling, int sampleRate) {
    const std::size_t n = envelope.size();
    std::vector<float> wanted(n, 1.0f);
    bool over = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (envelope[i] > ceiling) {
            wanted[i] = ceiling / envelope[i];
            over = true;
        }
    }
    if (!over) {
        return wanted;
    }
    const std::size_t half = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(FallSeconds * sampleRate)));
    const auto at = [&](const std::vector<float>& values, std::ptrdiff_t i) {
        return i < 0 || i >= static_cast<std::ptrdiff_t>(n) ? 1.0f : values[static_cast<std::size_t>(i)];
    };
    // The lowest wanted gain within `half` frames either side: a sliding minimum.
    std::vector<float> lowest(n, 1.0f);
    // Holds frame indices whose wanted gains rise strictly from front to back, so the front is the
    // window's minimum and each frame is pushed and popped at most once.
    std::deque<std::ptrdiff_t> window;
    const std::ptrdiff_t h = static_cast<std::ptrdiff_t>(half);
    // Runs `half` frames past the end, because the window around a frame is complete only once the
    // frame `half` later has entered.
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(n) + h; ++i) {
        if (i < static_cast<std::ptrdiff_t>(n)) {
            while (!window.empty() && wanted[static_cast<std::size_t>(window.back())] >= wanted[static_cast<std::size_t>(i)]) {
                window.pop_back();
            }
            window.push_back(i);
        }
        const std::ptrdiff_t centre = i - h;
        while (!window.empty() && window.front() < centre - h) {
            window.pop_front();
        }
        if (centre >= 0) {
            lowest[static_cast<std::size_t>(centre)] = window.empty() ? 1.0f : wanted[static_cast<std::size_t>(window.front())];
        }
    }
    // Averaged over the same span: a smooth fall that is, everywhere, at most the gain wanted there,
    // since every minimum averaged around a frame already counts that frame.
    std::vector<float> smooth(n, 1.0f);
    double sum = 0;
    for (std::ptrdiff_t i = -h; i <= h; ++i) {
        sum += at(lowest, i);
    }
    const double span = static_cast<double>(2 * h + 1);
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(n); ++i) {
        // The minimum with the wanted gain keeps rounding in the running sum from lifting the
        // result above it.
        smooth[static_cast<std::size_t>(i)] = std::min(at(wanted, i), static_cast<float>(sum / span));
        sum += at(lowest, i + h + 1) - at(lowest, i - h);
    }
    // The recovery: the gain climbs back towards 1 no faster than the release allows.
    const float rise = static_cast<float>(1 - std::exp(-1.0 / (RecoverySeconds * sampleRate)));
    std::vector<float> gain(n, 1.0f);
    float previous = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // Falls are followed at once and only climbs are slowed, so the result never exceeds the
        // smoothed curve.
        previous = std::min(smooth[i], previous + (1.0f - previous) * rise);
        gain[i] = previous;
    }
    return gain;
}

LoudnessNormaliser::Report LoudnessNormaliser::Normalise(AudioData& audio, Measure measure, double targetLufs,
                                                         double ceilingDbtp, AudioData* alongside, Peaks peaks) {
    if (alongside != nullptr && (alongside->Frames() != audio.Frames() || alongside->channels != audio.channels)) {
        throw std::runtime_error("the companion audio has " + std::to_string(alongside->Frames()) + " frames, not " +
                                 std::to_string(audio.Frames()));
    }
    const double start = Read(audio, measure);
    if (start <= LoudnessMeter::Silence) {
        throw std::runtime_error("silent audio cannot be brought to a loudness");
    }
    // Each pass starts from this copy, so gains and dips do not pile up from one pass to the next.
    const AudioData source = audio;
    const std::vector<float> envelope = LoudnessMeter::TruePeakEnvelope(source);
    Report report;
    report.gainDb = targetLufs - start;
    if (peaks == Peaks::Untouched) {
        const float highest = *std::max_element(envelope.begin(), envelope.end());
        // A highest peak of 0.5 is -6.02 dB, so under a -1 dBTP ceiling the gain stops at 5.00 dB
        // even if the target asks for 8. The audio then ends up quieter than the target, and the
        // report shows it.
        report.gainDb = std::min(report.gainDb, ceilingDbtp - PeakMargin - LoudnessMeter::Decibels(highest));
        const float gain = static_cast<float>(std::pow(10.0, report.gainDb / 20));
        Apply(source, audio, gain, {});
        if (alongside != nullptr) {
            const AudioData companion = *alongside;
            Apply(companion, *alongside, gain, {});
        }
        report.loudness = Read(audio, measure);
        report.truePeak = LoudnessMeter::TruePeak(audio);
        return report;
    }
    double limiterCeiling = ceilingDbtp - PeakMargin;
    for (int pass = 0; pass < Passes; ++pass) {
        const float gain = static_cast<float>(std::pow(10.0, report.gainDb / 20));
        std::vector<float> scaled(envelope.size());
        // One gain scales the envelope as it scales the signal, so the oversampling is done once,
        // not in each pass.
        for (std::size_t i = 0; i < envelope.size(); ++i) {
            scaled[i] = envelope[i] * gain;
        }
        std::vector<float> curve =
            LimiterGain(scaled, static_cast<float>(std::pow(10.0, limiterCeiling / 20)), source.sampleRate);
        const float deepest = curve.empty() ? 1.0f : *std::min_element(curve.begin(), curve.end());
        if (deepest >= 1.0f) {
            curve.clear();
        }
        Apply(source, audio, gain, curve);
        report.loudness = Read(audio, measure);
        report.truePeak = LoudnessMeter::TruePeak(audio);
        report.limiterDipDb = deepest < 1.0f ? -LoudnessMeter::Decibels(deepest) : 0.0;
        // A dip past the limit ends the search. The throw below then leaves `audio` holding the
        // last attempt and `alongside` unchanged.
        if (report.limiterDipDb > MaxLimiterDip) {
            break;
        }
        const bool peakHolds = report.truePeak < ceilingDbtp;
        const bool loudnessHolds = std::fabs(report.loudness - targetLufs) <= LoudnessTolerance;
        if (peakHolds && loudnessHolds) {
            if (alongside != nullptr) {
                const AudioData companion = *alongside;
                Apply(companion, *alongside, gain, curve);
            }
            return report;
        }
        if (!peakHolds) {
            // The gain curve moves a little between the oversampled points: aim under the overshoot.
            limiterCeiling -= report.truePeak - ceilingDbtp + PeakMargin;
        }
        // Limiting takes loudness away, so the shortfall goes onto the gain: a reading of -16.4
        // against -16 adds 0.4 dB. More gain can also mean more limiting, hence the repeated
        // passes.
        report.gainDb += targetLufs - report.loudness;
    }
    throw std::runtime_error("cannot reach " + std::to_string(targetLufs) + " LUFS with the true peak under " +
                             std::to_string(ceilingDbtp) + " dBTP (reached " + std::to_string(report.loudness) +
                             " LUFS, " + std::to_string(report.truePeak) + " dBTP, the limiter cutting peaks by " +
                             std::to_string(report.limiterDipDb) + " dB)");
}

} // namespace orbeat::songs
