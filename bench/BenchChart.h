#pragma once

// The chart both path benchmarks play: `notes` note-ons in the game's chart layout at 120 beats per minute,
// whose gaps cycle through sixteenth, eighth, triplet, dotted eighth, quarter and freeze lengths, with a
// connected pair, a forced corner and a forced hold now and then: 7,240 ticks (about 3.8 song seconds) per
// 12 notes. A dense chart puts every note a triplet sixteenth (160 ticks) after the one before, so that every
// pair of neighbours is connected by a line.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// Appends a MIDI variable-length quantity.
inline void Delta(std::vector<uint8_t>& out, uint32_t value) {
    std::vector<uint8_t> groups{static_cast<uint8_t>(value & 0x7F)};
    for (value >>= 7; value > 0; value >>= 7) groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

// Notes whose gaps and keys cycle through the given lists.
template <size_t N>
std::vector<uint8_t> MakeChartOf(int64_t notes, const uint32_t (&gaps)[N], const uint8_t (&keys)[N]) {
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0, 'M', 'T', 'r', 'k', 0, 0, 0, 0,
                              0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90};
    for (int64_t i = 0; i < notes; ++i) {
        const size_t k = static_cast<size_t>(i) % N;
        file.insert(file.end(), {keys[k], 100});
        Delta(file, gaps[k]);
    }
    file.insert(file.end(), {0xFF, 0x2F, 0x00});
    return file;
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
