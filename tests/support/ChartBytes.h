#pragma once

#include "core/GameTypes.h"

#include <cstdint>
#include <vector>

namespace support {

// Charts for the tests, in the game's layout at 120 beats per minute (4 distance units per song second,
// a note at tick t is due at t / 1920 song seconds), written with the MIDI library's writer.
class ChartBytes {
public:
    // A note-on at each note's tick whose key carries its marks (KeyFor); no time signature.
    static std::vector<uint8_t> Of(const std::vector<orbeat::NoteInfo>& notes);
    // A note-on of key 60 at each tick, after a time signature of `numerator` beats.
    static std::vector<uint8_t> AtTicks(const std::vector<int>& ticks, int numerator = 4);
    // A chart key that carries the marks: 60 for none, an E (64) for a forced corner, 25 (third octave)
    // for a forced hold, 28 for both.
    static uint8_t KeyFor(orbeat::NoteEvent marks);
};

} // namespace support
