#pragma once

// Writes Standard MIDI Files: a header and one chunk per track, and charts in the layout the game's
// reader relies on. The one writer of the tools, tests and benchmarks.

#include "MidiTrackWriter.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace orbeat {

class MidiWriter {
public:
    // Ticks per quarter note of every chart.
    static constexpr uint16_t ChartDivision = 960;

    // The header chunk (length 6, `format`, the number of tracks, `division` as it stands) and one
    // "MTrk" chunk per track, in order.
    static std::vector<uint8_t> File(uint16_t format, uint16_t division, std::span<const MidiTrackWriter> tracks);
    static std::vector<uint8_t> File(uint16_t format, uint16_t division, std::initializer_list<MidiTrackWriter> tracks);

    // A format-0 chart at 960 ticks per quarter note whose one track is MidiTrackWriter::Chart. The
    // reader scans the chunk length too: when a 0xFF in it followed by 0x51, 0x58 or 0x2F would read as
    // a tempo, time signature or end of track, empty text events before the tempo change the length.
    static std::vector<uint8_t> Chart(const std::vector<ChartEvent>& events, uint32_t microSecond = 500000,
                                      const std::optional<MidiTimeSignature>& signature = std::nullopt);
    // The same file around a chart track already written.
    static std::vector<uint8_t> ChartFile(MidiTrackWriter track);

    // True when the four bytes of a chunk length hold a 0xFF followed by 0x51, 0x58 or 0x2F.
    static bool LengthLooksLikeMeta(uint32_t length);
};

} // namespace orbeat
