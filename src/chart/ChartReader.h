#pragma once

// The game's chart reader. It is not a general MIDI parser: it scans the bytes for the tempo, time
// signature and end-of-track meta events and for note events in running status, and relies on the
// chart layout our chart tool writes (see tools/chart). Ticks are taken as 960 per quarter note; the
// division in the file header is never read.

#include "chart/ChartData.h"
#include "chart/ChartReadError.h"
#include "core/GameTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbeat {

class ChartReader {
public:
    // Reads a chart's bytes. resourceName only names the chart in errors. The result has isEighthBounce
    // already set by EightBounceCheck. Throws ChartReadError when the bytes end inside an event or
    // without an end-of-track event, when a delta time is longer than 4 bytes, when the tempo is 0 or
    // missing, or when the tick count would pass 2^31 - 1. Never reads outside bytes.
    static ChartData Read(std::span<const uint8_t> bytes, const std::string& resourceName);

    // True when more than 2 of the first min(notes.size(), 30) notes lie at tick 640 of a quarter note
    // (ticks mod 960 = 640), the off-beat eighth of a swung beat.
    static bool EightBounceCheck(const std::vector<NoteInfo>& notes);

    // The chart's resource path for a track: "Tracks/StageSpecial{n}_mid" for Special,
    // "Tracks/Tutorial{n}_mid" for Tutorial and "Tracks/Stage{n}_mid" for every other type.
    static std::string ResourcePath(TrackType trackType, int32_t trackNumber);

    // The marks a note of MIDI key `key` carries: ForcedCorner for every E (key mod 12 = 4),
    // ForcedElevUp for keys 24 to 35, both for key 28.
    static NoteEvent KeyMarks(int32_t key);
};

} // namespace orbeat
