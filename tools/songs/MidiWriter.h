#pragma once

#include "Arrangement.h"
#include "ComposedChart.h"

#include <cstdint>
#include <vector>

namespace orbeat::songs {

// Writes Standard MIDI Files: charts in the game's fixed layout and arrangements as format 1 files.
class MidiWriter {
public:
    // A format-0 chart: time signature (numerator beatsPerBar), one tempo event, the first note-on with
    // status 0x90, every further note event in running status (note-offs as velocity 0), end of track.
    // Throws std::runtime_error if the header bytes would read as a meta event the game looks for.
    static std::vector<uint8_t> WriteChart(const ComposedChart& chart);

    // A format-1 file: a conductor track with meter, tempo and the song's end, then one track per part.
    static std::vector<uint8_t> WriteArrangement(const Arrangement& arrangement);

    // Appends a MIDI variable-length quantity.
    static void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value);
};

} // namespace orbeat::songs
