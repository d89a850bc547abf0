/*
 * Checks the bytes of a chart in one forward pass and reports the first departure from the layout.
 * A cursor hands out bytes and signals the end of the data with nullopt, so reads need no bounds
 * checks of their own. The checks must run in file order, because each one starts where the one
 * before stopped.
 */
#include "ChartLayout.h"

#include <optional>

namespace orbeat::songs {

namespace {

// The position moves past each byte read, even when a multi-byte read then fails, so a caller that
// wants to try something else has to restore it.
struct Cursor {
    std::span<const uint8_t> bytes;
    std::size_t position = 0;

    std::optional<uint8_t> Byte() {
        if (position >= bytes.size()) {
            return std::nullopt;
        }
        return bytes[position++];
    }
    // A count of up to 4 fits the result. The tempo bytes 07 A1 20 give 500000.
    std::optional<uint32_t> BigEndian(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::optional<uint8_t> b = Byte();
            if (!b) {
                return std::nullopt;
            }
            value = (value << 8) | *b;
        }
        return value;
    }
    // Seven bits a byte, high bit set on all but the last: 87 40 gives 7 * 128 + 64 = 960. A
    // fourth byte that still has its high bit set is refused.
    std::optional<uint32_t> VariableLength() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::optional<uint8_t> b = Byte();
            if (!b) {
                return std::nullopt;
            }
            value = (value << 7) | (*b & 0x7F);
            if ((*b & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
    // A mismatching byte is consumed as well, so a position reported after a failure lies one past
    // that byte.
    bool Expect(std::initializer_list<uint8_t> expected) {
        for (uint8_t e : expected) {
            const std::optional<uint8_t> b = Byte();
            if (!b || *b != e) {
                return false;
            }
        }
        return true;
    }
};

std::string At(const std::string& what, std::size_t position) {
    return what + " at byte " + std::to_string(position);
}

} // namespace

std::string ChartLayout::Problem(std::span<const uint8_t> bytes) {
    Cursor c{bytes};
    if (!c.Expect({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0})) {
        return At("header is not format 0, one track, 960 ticks per quarter note", c.position);
    }
    if (!c.Expect({'M', 'T', 'r', 'k'})) {
        return At("missing track chunk", c.position);
    }
    const std::optional<uint32_t> length = c.BigEndian(4);
    // The position is 22 here, after 14 header bytes and 8 of chunk start, so a file of 100 bytes
    // must state 78.
    if (!length || *length != bytes.size() - c.position) {
        return At("track length does not match the rest of the file", c.position);
    }
    std::optional<uint32_t> delta = c.VariableLength();
    if (!delta || *delta != 0) {
        return At("the track must start with a zero delta time", c.position);
    }
    const std::size_t metaStart = c.position;
    if (c.Expect({0xFF, 0x58})) {
        if (!c.Expect({0x04}) || !c.BigEndian(4)) {
            return At("malformed time signature", metaStart);
        }
        // Read as a plain byte because a variable-length read would also accept a longer spelling
        // of zero, such as 80 00.
        const std::optional<uint8_t> oneByteDelta = c.Byte();
        if (!oneByteDelta || *oneByteDelta != 0) {
            return At("the time signature must be followed by a one-byte zero delta", c.position);
        }
    } else {
        // The time signature is optional, so the bytes tried for it are given back and the tempo
        // check starts from the same place.
        c.position = metaStart;
    }
    if (!c.Expect({0xFF, 0x51, 0x03}) || !c.BigEndian(3)) {
        return At("missing tempo event", metaStart);
    }
    if (!c.VariableLength()) {
        return At("bad delta time before the first note", c.position);
    }
    const std::optional<uint8_t> status = c.Byte();
    // The low four bits are the channel, and any channel is accepted.
    if (!status || (*status & 0xF0) != 0x90) {
        return At("the first note event must carry status byte 0x9n", c.position);
    }
    int noteOns = 0;
    while (true) {
        const std::size_t eventStart = c.position;
        const std::optional<uint8_t> key = c.Byte();
        const std::optional<uint8_t> velocity = c.Byte();
        if (!key || !velocity) {
            return At("chart ends inside a note event", eventStart);
        }
        // In running status both bytes are data below 0x80. A high bit here means a status byte
        // was written again or another kind of event begins.
        if (*key > 0x7F || *velocity > 0x7F) {
            return At("a status byte or meta event stands among the note events", eventStart);
        }
        // A note-on with velocity 0 is a note-off by the MIDI convention, so it is not counted.
        noteOns += *velocity > 0 ? 1 : 0;
        if (!c.VariableLength()) {
            return At("bad delta time after a note event", c.position);
        }
        // The delta just read belongs to the event at this position. If the data stops here
        // without an end of track, the next round reports a chart that ends inside a note event.
        if (c.position < bytes.size() && bytes[c.position] == 0xFF) {
            const std::size_t endStart = c.position;
            if (!c.Expect({0xFF, 0x2F, 0x00})) {
                return At("a meta event other than end of track stands among the note events", endStart);
            }
            if (c.position != bytes.size()) {
                return At("bytes after the end of track", c.position);
            }
            break;
        }
    }
    if (noteOns == 0) {
        return "chart has no notes";
    }
    return {};
}

} // namespace orbeat::songs
