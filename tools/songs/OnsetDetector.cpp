/*
 * Locates attacks by comparing signal energy just after and just before each candidate point, and
 * aligns two signals by trying each lag in turn. The onset search first builds a running total of
 * energy per short frame, then scans the frames around each expected time with means read from
 * that total. Both functions keep no state between calls, so they may be used in any order.
 */
#include "OnsetDetector.h"

#include <algorithm>
#include <cmath>

namespace orbeat::songs {

namespace {

// Sets the time resolution of the search: at 44.1 kHz a frame lasts about 0.36 ms, so 8 ms becomes
// 22 frames and 25 ms becomes 69.
constexpr int FrameSamples = 16;

} // namespace

std::vector<OnsetDetector::Onset> OnsetDetector::Find(const std::vector<float>& mono, int sampleRate,
                                                      const std::vector<double>& expectedSeconds) {
    // Energy of the first difference per frame, summed up front so any span's mean is two lookups.
    const std::size_t frames = mono.size() / FrameSamples;
    // total[f] sums the frames before f, hence the extra entry for a span that ends at the last
    // frame. Samples after the last whole frame are not counted.
    std::vector<double> total(frames + 1, 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        double energy = 0.0;
        for (int i = 0; i < FrameSamples; ++i) {
            const std::size_t k = f * FrameSamples + static_cast<std::size_t>(i);
            const double d = mono[k] - (k > 0 ? mono[k - 1] : 0.0f);
            energy += d * d;
        }
        total[f + 1] = total[f] + energy / FrameSamples;
    }
    const double frameSeconds = static_cast<double>(FrameSamples) / sampleRate;
    const auto frameAt = [&](double seconds) { return static_cast<long>(std::llround(seconds / frameSeconds)); };
    // Averages [from, to) after clamping it to the audio and divides by the clamped length, so a
    // span cut off at an edge is not diluted. An empty span gives 0.
    const auto mean = [&](long from, long to) {
        from = std::clamp<long>(from, 0, static_cast<long>(frames));
        to = std::clamp<long>(to, 0, static_cast<long>(frames));
        return to > from ? (total[static_cast<std::size_t>(to)] - total[static_cast<std::size_t>(from)]) / (to - from)
                         : 0.0;
    };
    const long window = frameAt(0.025);
    const long span = frameAt(0.008);

    std::vector<Onset> onsets;
    for (double expected : expectedSeconds) {
        const long centre = frameAt(expected);
        // A floor 40 dB under the loudest stretch, so that near-silence before a note does not count
        // as quieter than it sounds.
        double loudest = 0.0;
        for (long f = centre - window; f <= centre + window; ++f) {
            loudest = std::max(loudest, mean(f, f + span));
        }
        // The 1e-15 keeps the divisor above zero in digital silence.
        const double floor = 1e-4 * loudest + 1e-15;
        long best = centre;
        double bestScore = -1.0;
        double bestRise = 0.0;
        // Before the first sample lies silence: the song may start with a note.
        for (long f = std::max(0L, centre - window); f <= centre + window; ++f) {
            const double before = mean(f - span, f);
            const double after = mean(f, f + span);
            const double score = after / (before + floor);
            // The strict comparison keeps the earliest frame when scores tie.
            if (score > bestScore) {
                bestScore = score;
                best = f;
                bestRise = std::sqrt(after) - std::sqrt(before);
            }
        }
        onsets.push_back({expected, static_cast<double>(best) * frameSeconds, bestRise, bestScore});
    }
    return onsets;
}

int OnsetDetector::BestLag(const std::vector<float>& a, const std::vector<float>& b, std::size_t start,
                           std::size_t length, int maxLag) {
    int best = 0;
    // Correlation can be negative, so the starting score lies far below any real one.
    double bestScore = -1e300;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double score = 0;
        for (std::size_t i = start; i < start + length; ++i) {
            const long j = static_cast<long>(i) + lag;
            // Pairs that fall outside either signal add nothing. An attack at a[100] and b[103]
            // lines up at lag 3.
            if (i < a.size() && j >= 0 && static_cast<std::size_t>(j) < b.size()) {
                score += static_cast<double>(a[i]) * b[static_cast<std::size_t>(j)];
            }
        }
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

} // namespace orbeat::songs
