#pragma once

#include "Arrangement.h"
#include "ComposedChart.h"

#include <cstdint>
#include <vector>

namespace orbeat::songs {

// The generator's charts and arrangements as Standard MIDI Files, written with the MIDI library's writer.
class SongMidi {
public:
    // A chart in the game's layout (MidiWriter::Chart): a time signature of beatsPerBar, the tempo, each
    // note's note-on (velocity 100) and note-off (velocity 0), note-offs before note-ons at one tick.
    static std::vector<uint8_t> ChartBytes(const ComposedChart& chart);

    // A format-1 file: a conductor track with meter, tempo and the song's end, then one track per part.
    static std::vector<uint8_t> ArrangementBytes(const Arrangement& arrangement);
};

} // namespace orbeat::songs
