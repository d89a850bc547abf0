#pragma once

#include "play/JudgedPress.h"

#include <optional>
#include <vector>

namespace orbeat {

// The presses of one attempt as the hit-error readouts see them: the offsets of the hits (Perfect, Early,
// Late) from their notes, their mean and spread, a histogram of them, and the latency change that would
// centre the player's hits. Too Early presses are counted but left out of the figures: they aimed at no
// note in its window. Milliseconds are heard time.
class HitErrorStats {
public:
    // A latency change is proposed only after this many of the player's hits...
    static constexpr int minPressesForProposal = 20;
    // ...whose mean lies more than this many milliseconds off the notes.
    static constexpr float proposalThresholdMs = 10.0f;
    // A proposal keeps the latency setting within these bounds, seconds (as the settings row does).
    static constexpr float minLatency = 0.0f;
    static constexpr float maxLatency = 1.0f;

    void Add(const JudgedPress& press);
    void Clear();

    // Hits of the attempt, auto-play's included.
    int HitCount() const { return static_cast<int>(hits.size()); }
    int TooEarlyCount() const { return tooEarlyCount; }
    // Mean and standard deviation of the hits' offsets, milliseconds; 0 without hits.
    float MeanMs() const;
    float SpreadMs() const;
    // The half-width of the hit window of the last press, milliseconds (0 before any press).
    float HitWindowMs() const { return hitWindowMs; }
    float PerfectWindowMs() const { return perfectWindowMs; }
    // Counts of the hits in binCount equal bins across the hit window, earliest first; an offset outside
    // the window counts in the bin at its end. All zero without hits; empty when binCount < 1.
    std::vector<int> Histogram(int binCount) const;

    // The change of the latency setting, in whole milliseconds, that moves the notes onto the mean of the
    // player's own hits (auto-play's are left out), never taking the setting past minLatency or maxLatency
    // (nor further past one that a stored value lies beyond): presses that come late ask for a larger
    // latency. None with fewer than minPressesForProposal of them, with their mean
    // within proposalThresholdMs, or when the bounds leave no change. currentLatency is the setting, seconds.
    std::optional<int> ProposedLatencyChangeMs(float currentLatency) const;

private:
    struct Hit {
        float offsetMs;
        bool isAutoPlay;
    };
    std::vector<Hit> hits;
    int tooEarlyCount = 0;
    float hitWindowMs = 0.0f;
    float perfectWindowMs = 0.0f;
};

} // namespace orbeat
