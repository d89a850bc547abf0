#pragma once

// Tells whether a MIDI file follows the chart layout the game's reader relies on, and where it does
// not, names the first departure and what the reader would make of it. The one layout check of the tools
// and tests: the chart tool, the song generator and the content tests run it.

#include "MidiFile.h"
#include "chart/ChartData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbeat {

// One note of a file as the chart means it: the tick in 960 per quarter note, and the key.
struct ChartNote {
    int64_t ticks = 0;
    uint8_t key = 0;
    bool operator==(const ChartNote&) const = default;
};

struct LayoutDeparture {
    std::size_t offset = 0; // byte index of the event or field that departs
    std::string what;       // what stands there, e.g. "a controller event (status 0xB0) among the notes"
    std::string readerEffect; // what the game's reader makes of it
};

struct LayoutReport {
    std::optional<LayoutDeparture> departure; // the first departure; empty when the file follows the layout
    std::vector<ChartNote> fileNotes;         // note-ons of every track by time, rescaled to 960 per quarter
    uint32_t fileMicroSecond = 0;             // the first tempo, 500000 when the file has none
    int32_t tempoCount = 0;                   // tempo events in the file
    std::optional<ChartData> readerData;      // what the game's reader reads, when it accepts the bytes
    std::string readerError;                  // why the reader refuses the bytes, otherwise
    std::size_t readerErrorOffset = 0;        // and where
};

class ChartLayoutCheck {
public:
    // Checks `file`, parsed from `bytes`, against the chart layout: division 960; before the tempo only
    // meta, system-exclusive and non-note events, a time signature followed by a one-byte delta time;
    // one tempo at tick 0; then a note-on with its status byte; then only note events in running
    // status and time signatures; the end of track of the first track; no notes in later tracks; format 0. Also
    // runs the game's reader on the bytes and compares its notes and tempo with the file's.
    static LayoutReport Check(const MidiFile& file, std::span<const uint8_t> bytes);

    // The note-ons of `file` as the chart means them; an SMPTE file's times are taken at microSecond
    // per quarter note.
    static std::vector<ChartNote> FileNotes(const MidiFile& file, uint32_t microSecond);
};

} // namespace orbeat
