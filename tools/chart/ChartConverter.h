#pragma once

// Writes any readable MIDI file as a chart in the layout the game's reader relies on.

#include "MidiFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbeat {

struct ConvertedChart {
    std::vector<uint8_t> bytes;        // the chart file
    std::vector<std::string> warnings; // what was dropped or assumed, one sentence each
};

class ChartConverter {
public:
    // A format-0 chart at 960 ticks per quarter note: the first time signature if any, the first tempo
    // (500000 when the file has none), then every note event of every track by time, rescaled to 960
    // per quarter note (rounded to the nearest tick): one 0x90 status byte, then running status, note-ons
    // with their velocities, note-offs as velocity 0; then the end of track. Other events are left out.
    // The result is read back with the game's reader before it is returned. Throws ChartConvertError
    // when the file has no note-on, when a time passes 2^31 - 1 chart ticks (an SMPTE time far out
    // included) or a gap 2^28 - 1, when the track would not fit a chunk's 32-bit length, or when the
    // reader would not read back the file's notes.
    static ConvertedChart Convert(const MidiFile& file);
};

} // namespace orbeat
