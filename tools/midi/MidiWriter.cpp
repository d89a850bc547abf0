/*
 * Assembles finished track bytes into a complete MIDI file. File adds up the exact size first,
 * then fills the buffer through a FieldWriter, whose position moves on with each write. Chart
 * builds its track with MidiTrackWriter and passes it to ChartFile, which pads the track until its
 * length is acceptable and wraps it with File.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cstddef>

namespace orbeat {

namespace {

constexpr std::size_t HeaderChunkSize = 14;
constexpr std::size_t ChunkHeaderSize = 8;

// Writes big-endian fields into a buffer sized beforehand (no growth, so no reallocation to reason about).
class FieldWriter {
public:
    explicit FieldWriter(std::vector<uint8_t>& out) : out(out) {}

    void BigEndian(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            // Writes at the current position without a bounds check, so the size computed in File
            // must match what is written, field for field.
            out[at++] = static_cast<uint8_t>(value >> (8 * i));
        }
    }
    void Bytes(const std::vector<uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += bytes.size();
    }

private:
    std::vector<uint8_t>& out;
    std::size_t at = 0;
};

} // namespace

std::vector<uint8_t> MidiWriter::File(uint16_t format, uint16_t division, std::span<const MidiTrackWriter> tracks) {
    std::size_t size = HeaderChunkSize;
    for (const MidiTrackWriter& track : tracks) {
        size += ChunkHeaderSize + track.bytes.size();
    }
    std::vector<uint8_t> out(size);
    FieldWriter writer(out);
    writer.BigEndian(0x4D546864, 4); // "MThd"
    writer.BigEndian(6, 4);
    writer.BigEndian(format, 2);
    writer.BigEndian(static_cast<uint32_t>(tracks.size()), 2);
    writer.BigEndian(division, 2);
    for (const MidiTrackWriter& track : tracks) {
        writer.BigEndian(0x4D54726B, 4); // "MTrk"
        writer.BigEndian(static_cast<uint32_t>(track.bytes.size()), 4);
        writer.Bytes(track.bytes);
    }
    return out;
}

std::vector<uint8_t> MidiWriter::File(uint16_t format, uint16_t division, std::initializer_list<MidiTrackWriter> tracks) {
    // An initializer list stores its elements contiguously, so a span can view them without
    // another copy.
    return File(format, division, std::span<const MidiTrackWriter>(tracks.begin(), tracks.size()));
}

bool MidiWriter::LengthLooksLikeMeta(uint32_t length) {
    const uint8_t b[4] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                          static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    // Stops at the third byte because each test also looks at the one after it.
    for (int i = 0; i < 3; ++i) {
        if (b[i] == 0xFF && (b[i + 1] == 0x51 || b[i + 1] == 0x58 || b[i + 1] == 0x2F)) {
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> MidiWriter::Chart(const std::vector<ChartEvent>& events, uint32_t microSecond,
                                       const std::optional<MidiTimeSignature>& signature) {
    return ChartFile(MidiTrackWriter::Chart(events, microSecond, signature));
}

std::vector<uint8_t> MidiWriter::ChartFile(MidiTrackWriter track) {
    // An empty text event before the tempo changes the length; the reader skips it.
    constexpr uint8_t padding[] = {0x00, 0xFF, 0x01, 0x00};
    // Each pass adds 4 bytes and tests again: a length of 0xFF2F becomes 0xFF33, which passes. The
    // padding goes in front with a delta of 0, so no event changes its tick.
    while (LengthLooksLikeMeta(static_cast<uint32_t>(track.bytes.size()))) {
        track.bytes.insert(track.bytes.begin(), std::begin(padding), std::end(padding));
    }
    return File(0, ChartDivision, {track});
}

} // namespace orbeat
