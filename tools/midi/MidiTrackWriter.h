#pragma once

// The events of one track chunk, written byte by byte: every event is preceded by its delta time. Writes
// what it is told, well-formed or not (the tests write broken files with it on purpose).

#include "MidiRecords.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace orbeat {

// One note event of a chart: the delta time before it, its key and velocity (0 = note-off).
struct ChartEvent {
    uint32_t delta = 0;
    uint8_t key = 0;
    uint8_t velocity = 0;
};

class MidiTrackWriter {
public:
    // Appends raw bytes (an event, or a delta time written by hand).
    MidiTrackWriter& Raw(std::initializer_list<uint8_t> values);
    MidiTrackWriter& Raw(std::span<const uint8_t> values);
    // A delta time as a variable-length quantity of as many bytes as it needs.
    MidiTrackWriter& Delta(uint32_t ticks);
    // A tempo meta event of 3 bytes (microseconds per quarter note, the low 24 bits).
    MidiTrackWriter& Tempo(uint32_t microSecond);
    MidiTrackWriter& TimeSignature(const MidiTimeSignature& signature);
    // A time signature of `numerator` quarter notes, 24 clocks a click, 8 thirty-seconds a quarter.
    MidiTrackWriter& TimeSignature(uint8_t numerator);
    // A meta event of any type with its length and payload.
    MidiTrackWriter& Meta(uint8_t type, std::span<const uint8_t> data);
    MidiTrackWriter& EndOfTrack();
    // A channel event with its status byte; data2 is left out for program and channel-pressure events.
    MidiTrackWriter& Channel(uint8_t status, uint8_t data1, uint8_t data2 = 0);

    // The events of a chart in the game's layout: the time signature if given, the tempo at tick 0, then
    // the first note with status byte 0x90 and the rest in running status, then the end of track.
    static MidiTrackWriter Chart(const std::vector<ChartEvent>& events, uint32_t microSecond = 500000,
                                 const std::optional<MidiTimeSignature>& signature = std::nullopt);

    // The bytes of the events written so far, without the chunk header.
    std::vector<uint8_t> bytes;

private:
    // Appends a MIDI variable-length quantity.
    static void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value);
};

} // namespace orbeat
