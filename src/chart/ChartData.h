#pragma once

// What the game's chart reader makes of a chart's bytes, and the kinds of chart it refuses.

#include "core/GameTypes.h"

#include <cstdint>
#include <vector>

namespace orbeat {

// The tempo, bar length, swing and notes of one chart, as read by ChartReader.
struct ChartData {
    int32_t microSecond = 0;          // tempo in microseconds per quarter note, always > 0 after a read
    float tickFactor = 0.0020833334f; // distance units per chart tick (1/480)
    float speedFactor = 0.0f;         // distance units per second of song time: 2000000 / microSecond
    float bPM = 0.0f;                 // hundreds of beats per minute: 600000 / microSecond (1.2 at 120)
    bool isFourBeats = false;         // the last time signature read had numerator 4; false without one
    bool isEighthBounce = false;      // swung: more than 2 of the first 30 notes at tick 640 of a beat
    std::vector<NoteInfo> noteInfoList; // notes in file order, ticks counted from the tempo event
    int32_t noteCount = 0;            // number of entries of noteInfoList
};

// Why a chart could not be read.
enum class ChartErrorKind : int32_t {
    Truncated = 0,         // the bytes end inside an event or inside a delta time
    DeltaTimeTooLong = 1,  // a delta time longer than 4 bytes
    BadTempo = 2,          // a tempo of 0, or one that does not fit 31 bits
    TickOverflow = 3,      // the tick count passes 2^31 - 1
    MissingTempo = 4,      // the end of track comes before any tempo event
    MissingEndOfTrack = 5, // the bytes end without an end-of-track event
};

} // namespace orbeat
