#pragma once

// A general Standard MIDI File: header, every chunk, running status, channel, meta and system-exclusive
// events, formats 0 to 2, ticks-per-quarter and SMPTE divisions. Used by the chart tool to check and
// convert charts; the game itself reads charts with ChartReader.

#include "MidiRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbeat {

class MidiFile {
public:
    // Parses a whole file. Throws MidiParseError for anything that is not a well-formed file: a
    // missing or short header, a chunk running past the end, an event running past its chunk, a data
    // byte without a status, a data byte of 0x80 or above, a delta time or length longer than 4 bytes,
    // a tempo not of 3 bytes or of 0, a time signature not of 4 bytes, or fewer or more track chunks
    // than the header announces, or a track longer than 2^40 ticks. Running status carries across meta and system-exclusive events.
    // A track without an end-of-track event is accepted (MidiTrack::hasEndOfTrack is false).
    static MidiFile Parse(std::span<const uint8_t> bytes);

    // 0, 1 or 2.
    uint16_t Format() const { return format; }
    // The raw division field of the header.
    uint16_t Division() const { return division; }
    // True when the division counts SMPTE frames instead of ticks per quarter note.
    bool IsSmpteDivision() const { return (division & 0x8000) != 0; }
    const std::vector<MidiTrack>& Tracks() const { return tracks; }

    // Every note-on and note-off of every track, by tick; events at one tick keep track order, then
    // file order.
    std::vector<MidiNote> Notes() const;
    // Every tempo event of every track, in the same order.
    std::vector<MidiTempo> Tempos() const;
    // Every time-signature event of every track, in the same order.
    std::vector<MidiTimeSignature> TimeSignatures() const;

    // Positions in chart ticks go up to this; later ones read as this (2^62).
    static constexpr int64_t MaxChartTicks = int64_t{1} << 62;

    // The position of `tick` (in this file's division, 0 or more) in chart ticks of 960 per quarter note,
    // rounded to the nearest tick, at most MaxChartTicks. With an SMPTE division the time in seconds is
    // converted at `microSecond` per quarter note (above 0).
    int64_t ChartTicks(int64_t tick, uint32_t microSecond) const;

private:
    uint16_t format = 0;
    uint16_t division = 960;
    std::vector<MidiTrack> tracks;
};

} // namespace orbeat
