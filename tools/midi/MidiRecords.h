#pragma once

// Plain records of a general Standard MIDI File, as MidiFile parses it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbeat {

enum class MidiEventKind : int32_t { Channel = 0, Meta = 1, SysEx = 2 };

// One event of a track chunk, with where it stands in the file.
struct MidiEvent {
    MidiEventKind kind = MidiEventKind::Channel;
    std::size_t deltaOffset = 0; // byte index of the delta time before the event
    std::size_t deltaLength = 0; // bytes of that delta time (1 to 4)
    std::size_t offset = 0;      // byte index of the event's first byte after the delta time
    uint32_t delta = 0;          // ticks since the previous event of the track
    int64_t tick = 0;            // ticks since the start of the track, in the file's division
    uint8_t status = 0;          // channel status 0x80..0xEF (running status resolved), 0xFF meta, 0xF0/0xF7
    bool isRunningStatus = false; // a channel event written without its status byte
    uint8_t metaType = 0;        // meta events only
    std::vector<uint8_t> data;   // channel data bytes, or the meta / system-exclusive payload
};

struct MidiTrack {
    std::size_t chunkOffset = 0; // byte index of the "MTrk" chunk header
    std::size_t chunkEnd = 0;    // byte index just past the chunk
    std::vector<MidiEvent> events; // up to and including the end-of-track event
    bool hasEndOfTrack = false;
};

// A note-on or note-off of any track, placed on the file's common time line.
struct MidiNote {
    int64_t tick = 0;       // in the file's division
    int32_t track = 0;      // index of the track chunk
    std::size_t offset = 0; // byte index of the event
    uint8_t channel = 0;
    uint8_t key = 0;
    uint8_t velocity = 0;   // 0 for every note-off, whichever way it was written
    bool isNoteOn = false;  // 0x9n with velocity above 0
};

struct MidiTempo {
    int64_t tick = 0;
    int32_t track = 0;
    std::size_t offset = 0;
    uint32_t microSecond = 0; // per quarter note, above 0
};

struct MidiTimeSignature {
    int64_t tick = 0;
    int32_t track = 0;
    std::size_t offset = 0;
    uint8_t numerator = 4;
    uint8_t denominatorPower = 2;      // the denominator is 2 to this power
    uint8_t clocksPerClick = 24;
    uint8_t thirtySecondsPerQuarter = 8;
};

} // namespace orbeat
