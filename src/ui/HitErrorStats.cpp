/*
 * Collects the presses of one attempt and derives the figures for the hit-error readouts. Add
 * sorts out what counts as a hit; mean, spread, histogram and proposal are then computed from hits
 * on each call, so no stored result can go stale. The histogram lays all hits across the window of
 * the latest press that carried a valid one.
 */
#include "ui/HitErrorStats.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

void HitErrorStats::Add(const JudgedPress& press) {
    // A press with an unusable window leaves the previous window in place, but the press itself
    // can still count.
    if (std::isfinite(press.hitWindowMs) && press.hitWindowMs > 0.0f) {
        hitWindowMs = press.hitWindowMs;
        perfectWindowMs = std::isfinite(press.perfectWindowMs) ? press.perfectWindowMs : 0.0f;
    }
    if (press.judgement == PressJudgement::TooEarly) {
        ++tooEarlyCount;
        return;
    }
    // One NaN or infinite offset would spoil the mean and the spread, and could not be turned into
    // a bin number.
    if (!std::isfinite(press.offsetMs)) return;
    hits.push_back({press.offsetMs, press.isAutoPlay});
}

void HitErrorStats::Clear() {
    hits.clear();
    tooEarlyCount = 0;
    hitWindowMs = 0.0f;
    perfectWindowMs = 0.0f;
}

float HitErrorStats::MeanMs() const {
    if (hits.empty()) return 0.0f;
    double sum = 0.0;
    for (const Hit& hit : hits) sum += hit.offsetMs;
    return static_cast<float>(sum / static_cast<double>(hits.size()));
}

float HitErrorStats::SpreadMs() const {
    if (hits.empty()) return 0.0f;
    const double mean = MeanMs();
    double squares = 0.0;
    // The sum is divided by the number of hits, not by one less: offsets of 10 and 20 give a
    // spread of 5, and a single hit gives 0.
    for (const Hit& hit : hits) squares += (hit.offsetMs - mean) * (hit.offsetMs - mean);
    return static_cast<float>(std::sqrt(squares / static_cast<double>(hits.size())));
}

std::vector<int> HitErrorStats::Histogram(int binCount) const {
    if (binCount < 1) return {};
    std::vector<int> bins(static_cast<size_t>(binCount), 0);
    const float width = hitWindowMs > 0.0f ? 2.0f * hitWindowMs / static_cast<float>(binCount) : 0.0f;
    for (const Hit& hit : hits) {
        int bin = binCount / 2;
        // With a window of 100 ms and 20 bins, an offset of 23 gives 123 / 10 and lands in bin 12.
        // An offset of exactly 100 gives 20, which the clamp moves into the last bin, 19.
        if (width > 0.0f) bin = static_cast<int>(std::floor((hit.offsetMs + hitWindowMs) / width));
        ++bins[static_cast<size_t>(std::clamp(bin, 0, binCount - 1))];
    }
    return bins;
}

std::optional<int> HitErrorStats::ProposedLatencyChangeMs(float currentLatency) const {
    int count = 0;
    double sum = 0.0;
    for (const Hit& hit : hits) {
        if (hit.isAutoPlay) continue;
        ++count;
        sum += hit.offsetMs;
    }
    if (count < minPressesForProposal || !std::isfinite(currentLatency)) return std::nullopt;
    const double mean = sum / count;
    if (!(std::fabs(mean) > proposalThresholdMs)) return std::nullopt;
    // The change never takes the setting past a bound, nor further past one that a stored value already lies
    // beyond.
    const double latency = currentLatency;
    // The slack of 1e-3 keeps float error from costing a whole millisecond. A latency of 0.99
    // leaves slightly under 10 ms to the upper bound, which counts as 10, so a mean of 23 proposes
    // a change of 10.
    const double lowest = std::ceil((std::min<double>(minLatency, latency) - latency) * 1000.0 - 1e-3);
    const double highest = std::floor((std::max<double>(maxLatency, latency) - latency) * 1000.0 + 1e-3);
    const int change = static_cast<int>(std::clamp(std::round(mean), std::min(lowest, 0.0), std::max(highest, 0.0)));
    if (change == 0) return std::nullopt;
    return change;
}

} // namespace orbeat
