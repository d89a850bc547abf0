#pragma once

// A Standard MIDI File read back into timed channel events: what the song renderer plays and what the
// content checks compare with the charts. The bytes are read by the MIDI library's MidiFile.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbeat::songs {

struct MidiEvent {
    int32_t tick = 0;   // absolute tick in the file's division
    double seconds = 0; // song time of the tick under the file's tempo map
    int track = 0;      // index of the track chunk, from 0
    uint8_t status = 0; // channel message status byte (0x80 to 0xEF), with the channel in the low bits
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data2 > 0; }
    bool IsNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0); }
    int Channel() const { return status & 0x0F; }
};

struct MidiSong {
    int format = 0;
    int division = 960;                 // ticks per quarter note
    std::vector<std::string> trackNames; // one per track chunk, empty when it has none
    std::vector<MidiEvent> events;       // every channel event, sorted by tick (stable within a tick)
    int32_t endTick = 0;                 // the latest end-of-track tick of any track
    double endSeconds = 0;
    std::vector<std::pair<int32_t, int32_t>> tempos; // (tick, microseconds per quarter note)
    std::vector<std::pair<int32_t, int>> meters;     // (tick, time-signature numerator)

    // Song time of a tick under the tempo map (120 bpm before the first tempo event).
    double SecondsAt(int32_t tick) const;
    // Index of the track chunk with this name, or -1.
    int TrackIndex(const std::string& name) const;

    // Parses a whole file. Throws std::runtime_error naming `name` for anything MidiFile refuses, an
    // SMPTE division, a track without an end-of-track event or a tick past 2^31 - 1; never reads
    // outside `bytes`.
    static MidiSong Parse(std::span<const uint8_t> bytes, const std::string& name);
    // Reads and parses a file.
    static MidiSong Load(const std::string& path);
};

} // namespace orbeat::songs
