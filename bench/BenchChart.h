#pragma once

// The chart both path benchmarks play: `notes` note-ons in the game's chart layout at 120 beats per minute,
// whose gaps cycle through sixteenth, eighth, triplet, dotted eighth, quarter and freeze lengths, with a
// connected pair, a forced corner and a forced hold now and then: 7,240 ticks (about 3.8 song seconds) per
// 12 notes.

#include <cstdint>
#include <iterator>
#include <vector>

namespace bench {

// Appends a MIDI variable-length quantity.
inline void Delta(std::vector<uint8_t>& out, uint32_t value) {
    std::vector<uint8_t> groups{static_cast<uint8_t>(value & 0x7F)};
    for (value >>= 7; value > 0; value >>= 7) groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

inline std::vector<uint8_t> MakeChart(int64_t notes) {
    static constexpr uint32_t gaps[] = {480, 240, 480, 640, 480, 720, 960, 480, 1680, 480, 120, 480};
    static constexpr uint8_t keys[] = {60, 62, 64, 60, 25, 62, 60, 62, 60, 64, 60, 62};
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0, 'M', 'T', 'r', 'k', 0, 0, 0, 0,
                              0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90};
    for (int64_t i = 0; i < notes; ++i) {
        const size_t k = static_cast<size_t>(i) % std::size(gaps);
        file.insert(file.end(), {keys[k], 100});
        Delta(file, gaps[k]);
    }
    file.insert(file.end(), {0xFF, 0x2F, 0x00});
    return file;
}

} // namespace bench
