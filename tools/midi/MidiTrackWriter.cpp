/*
 * Appends MIDI events as bytes to one growing buffer. The methods return the writer itself, so a
 * delta time and its event can be chained, and nothing checks that they alternate. Chart uses
 * these same calls to write a whole track, from the optional time signature to the end of track.
 */
#include "MidiTrackWriter.h"

namespace orbeat {

namespace {

constexpr uint8_t NoteOnStatus = 0x90;

} // namespace

void MidiTrackWriter::AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    // 32 bits in groups of 7 need at most 5 groups.
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // The groups were collected lowest first and go out highest first, with the high bit set on
    // all but the last: 480 is split into 0x60 and 0x03 and written as 83 60.
    while (count > 1) {
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

MidiTrackWriter& MidiTrackWriter::Raw(std::initializer_list<uint8_t> values) {
    bytes.insert(bytes.end(), values.begin(), values.end());
    return *this;
}

MidiTrackWriter& MidiTrackWriter::Raw(std::span<const uint8_t> values) {
    bytes.insert(bytes.end(), values.begin(), values.end());
    return *this;
}

MidiTrackWriter& MidiTrackWriter::Delta(uint32_t ticks) {
    AppendVariableLength(bytes, ticks);
    return *this;
}

MidiTrackWriter& MidiTrackWriter::Tempo(uint32_t microSecond) {
    return Raw({0xFF, 0x51, 0x03, static_cast<uint8_t>(microSecond >> 16), static_cast<uint8_t>(microSecond >> 8),
                static_cast<uint8_t>(microSecond)});
}

MidiTrackWriter& MidiTrackWriter::TimeSignature(const MidiTimeSignature& signature) {
    return Raw({0xFF, 0x58, 0x04, signature.numerator, signature.denominatorPower, signature.clocksPerClick,
                signature.thirtySecondsPerQuarter});
}

MidiTrackWriter& MidiTrackWriter::TimeSignature(uint8_t numerator) {
    MidiTimeSignature signature;
    signature.numerator = numerator;
    return TimeSignature(signature);
}

MidiTrackWriter& MidiTrackWriter::Meta(uint8_t type, std::span<const uint8_t> data) {
    Raw({0xFF, type});
    AppendVariableLength(bytes, static_cast<uint32_t>(data.size()));
    return Raw(data);
}

MidiTrackWriter& MidiTrackWriter::EndOfTrack() { return Raw({0xFF, 0x2F, 0x00}); }

MidiTrackWriter& MidiTrackWriter::Channel(uint8_t status, uint8_t data1, uint8_t data2) {
    const uint8_t type = status & 0xF0;
    // These two types carry one data byte; a second would be read as the next delta time.
    if (type == 0xC0 || type == 0xD0) {
        return Raw({status, data1});
    }
    return Raw({status, data1, data2});
}

MidiTrackWriter MidiTrackWriter::Chart(const std::vector<ChartEvent>& events, uint32_t microSecond,
                                       const std::optional<MidiTimeSignature>& signature) {
    MidiTrackWriter track;
    if (signature) {
        track.Delta(0).TimeSignature(*signature);
    }
    track.Delta(0).Tempo(microSecond);
    bool first = true;
    for (const ChartEvent& event : events) {
        track.Delta(event.delta);
        // Later notes rely on running status, so the status byte goes out once, after the first
        // delta. With no events none is written.
        if (first) {
            track.Raw({NoteOnStatus});
            first = false;
        }
        track.Raw({event.key, event.velocity});
    }
    track.Delta(0).EndOfTrack();
    return track;
}

} // namespace orbeat
