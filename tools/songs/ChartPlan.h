#pragma once

// The chart plan: what every packaged chart is meant to hold. The generator composes each chart from
// its row and the content tests read the finished chart back against the same row.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orbeat::songs {

// One row of the plan: a track's tempo, meter and feel, and the exact figures its chart must show.
struct ChartPlanEntry {
    std::string track;      // "Stage12", "Tutorial3", "StageSpecial0"; also the song's file name
    std::string genre;      // the catalogue genre name: "Rock", "Acoustic_Easy", ...
    int bpm = 0;            // beats per minute; the chart's tempo is round(60000000 / bpm)
    int beatsPerBar = 4;    // the time signature's numerator
    bool swing = false;     // swung eighths (off-beat at tick 640 of the beat)
    int notes = 0;          // exact number of notes (note-ons)
    int holds = 0;          // notes on keys 24 to 35 that start a hold
    int corners = 0;        // notes on an E key (forced corners)
    int freezes = 0;        // gaps of 1680 ticks or more, each one an empty bar after a phrase
    int phraseBars = 4;     // bars per phrase; freezes come only between phrases
    std::vector<std::pair<std::string, int>> cells; // rhythm cells with their weights ("Q", 3)
    std::set<std::string> gaps; // the gap kinds the chart uses, every one of them at least once
};

class ChartPlan {
public:
    // Reads the plan file (one header row, then one row per track). Throws std::runtime_error naming
    // the file and line for a missing file or a malformed row.
    static std::vector<ChartPlanEntry> Load(const std::string& path);

    // The kind of a gap between two consecutive notes, in chart ticks: "240", "320", "480", "640",
    // "720" for those exact gaps, "960+" for 960 to 1679, "freeze" for 1680 or more, "other" otherwise.
    static std::string GapKind(int32_t gapTicks);

    // Microseconds per quarter note for a tempo in beats per minute: round(60000000 / bpm).
    static int32_t TempoMicroseconds(int bpm);

    // The track type and number of a plan track name: ("Stage", 12), ("Tutorial", 3), ("StageSpecial", 0).
    static std::pair<std::string, int> SplitTrackName(const std::string& track);
};

} // namespace orbeat::songs
