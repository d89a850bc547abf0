#pragma once

// Builds small MIDI files byte by byte for the chart tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orbeat::test {

inline std::vector<uint8_t> DeltaTime(uint32_t value) {
    std::vector<uint8_t> groups{static_cast<uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0) {
        groups.insert(groups.begin(), static_cast<uint8_t>((value & 0x7F) | 0x80));
    }
    return groups;
}

// The events of one track chunk; every event is preceded by its delta time.
class TrackBytes {
public:
    // Appends raw bytes (an event, or a delta time written by hand).
    TrackBytes& Raw(std::initializer_list<uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    TrackBytes& Delta(uint32_t ticks) {
        const std::vector<uint8_t> d = DeltaTime(ticks);
        bytes.insert(bytes.end(), d.begin(), d.end());
        return *this;
    }
    TrackBytes& Tempo(uint32_t microSecond) {
        return Raw({0xFF, 0x51, 0x03, static_cast<uint8_t>(microSecond >> 16), static_cast<uint8_t>(microSecond >> 8),
                    static_cast<uint8_t>(microSecond)});
    }
    TrackBytes& TimeSignature(uint8_t numerator) { return Raw({0xFF, 0x58, 0x04, numerator, 0x02, 0x18, 0x08}); }
    TrackBytes& EndOfTrack() { return Raw({0xFF, 0x2F, 0x00}); }

    std::vector<uint8_t> bytes;
};

// A whole file: header chunk and one track chunk per track. The file is sized first and written in place.
inline std::vector<uint8_t> MidiFileBytes(uint16_t format, uint16_t division, std::initializer_list<TrackBytes> tracks) {
    std::size_t size = 14;
    for (const TrackBytes& track : tracks) size += 8 + track.bytes.size();
    std::vector<uint8_t> out(size);
    std::size_t at = 0;
    auto put = [&out, &at](uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) out[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0x4D546864, 4); // "MThd"
    put(6, 4);
    put(format, 2);
    put(static_cast<uint32_t>(tracks.size()), 2);
    put(division, 2);
    for (const TrackBytes& track : tracks) {
        put(0x4D54726B, 4); // "MTrk"
        put(static_cast<uint32_t>(track.bytes.size()), 4);
        std::copy(track.bytes.begin(), track.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += track.bytes.size();
    }
    return out;
}

// One note event of a chart: the delta time before it, its key and velocity (0 = note-off).
struct ChartEvent {
    uint32_t delta;
    uint8_t key;
    uint8_t velocity;
};

// The events of a chart in the game's layout: tempo at tick 0, then the first note with status byte
// 0x90 and the rest in running status, then the end of track.
inline TrackBytes ChartTrack(const std::vector<ChartEvent>& events, uint32_t microSecond = 500000) {
    TrackBytes track;
    track.Delta(0).Tempo(microSecond);
    bool first = true;
    for (const ChartEvent& event : events) {
        track.Delta(event.delta);
        if (first) {
            track.Raw({0x90});
            first = false;
        }
        track.Raw({event.key, event.velocity});
    }
    track.Delta(0).EndOfTrack();
    return track;
}

inline std::vector<uint8_t> ChartBytes(const std::vector<ChartEvent>& events, uint32_t microSecond = 500000) {
    return MidiFileBytes(0, 960, {ChartTrack(events, microSecond)});
}

} // namespace orbeat::test
