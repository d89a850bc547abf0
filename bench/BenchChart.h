#pragma once

// The chart both path benchmarks play: `notes` note-ons in the game's chart layout at 120 beats per minute,
// whose gaps cycle through sixteenth, eighth, triplet, dotted eighth, quarter and freeze lengths, with a
// connected pair, a forced corner and a forced hold now and then: 7,240 ticks (about 3.8 song seconds) per
// 12 notes. A dense chart puts every note a triplet sixteenth (160 ticks) after the one before, so that every
// pair of neighbours is connected by a line.

#include "MidiWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// Notes whose gaps and keys cycle through the given lists.
template <size_t N>
std::vector<uint8_t> MakeChartOf(int64_t notes, const uint32_t (&gaps)[N], const uint8_t (&keys)[N]) {
    std::vector<orbeat::ChartEvent> events;
    events.reserve(static_cast<size_t>(notes));
    for (int64_t i = 0; i < notes; ++i) {
        const size_t k = static_cast<size_t>(i) % N;
        events.push_back({i == 0 ? 0 : gaps[(k + N - 1) % N], keys[k], 100});
    }
    return orbeat::MidiWriter::Chart(events);
}

inline std::vector<uint8_t> MakeChart(int64_t notes) {
    static constexpr uint32_t gaps[] = {480, 240, 480, 640, 480, 720, 960, 480, 1680, 480, 120, 480};
    static constexpr uint8_t keys[] = {60, 62, 64, 60, 25, 62, 60, 62, 60, 64, 60, 62};
    return MakeChartOf(notes, gaps, keys);
}

inline std::vector<uint8_t> MakeDenseChart(int64_t notes) {
    static constexpr uint32_t gaps[] = {160};
    static constexpr uint8_t keys[] = {60};
    return MakeChartOf(notes, gaps, keys);
}

} // namespace bench
