/*
 * Reads a MIDI file from bytes into tracks of events, then derives time-ordered lists and chart
 * positions from them. Parse checks the header, walks the chunks and hands each "MTrk" chunk to a
 * TrackParser, which moves one read position through it and resolves running status. The first
 * fault throws MidiParseError, so a caller gets a complete file or none. Notes, Tempos and
 * TimeSignatures index event payloads without checking sizes, because the parser has already
 * enforced them. ChartTicks needs only the division, not the events.
 */
#include "MidiFile.h"

#include "MidiParseError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace orbeat {

namespace {

constexpr std::size_t HeaderChunkSize = 14;
constexpr std::size_t ChunkHeaderSize = 8;
// Four bytes of 7 bits give at most 2^28 - 1, so a quantity fits uint32_t with room to spare.
constexpr std::size_t MaxQuantityBytes = 4;
constexpr int64_t ChartTicksPerQuarter = 960;
// Longer than any song: about 36 years at 960 ticks per quarter note and 120 beats per minute.
constexpr int64_t MaxTrackTicks = int64_t{1} << 40;

// Does no bounds check: the caller must have made sure that at + count lies within bytes, and
// count may be at most 4. The bytes 07 A1 20 give 500000.
uint32_t BigEndian(std::span<const uint8_t> bytes, std::size_t at, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Number of data bytes after a channel status byte.
std::size_t ChannelDataLength(uint8_t status) {
    // The low four bits are the channel and do not affect the length. Only statuses 0x80 to 0xEF
    // may come here; ReadEvent sorts out the others first.
    const uint8_t type = status & 0xF0;
    return type == 0xC0 || type == 0xD0 ? 1 : 2;
}

// Reads the events of one track chunk, bytes [begin, end).
class TrackParser {
public:
    TrackParser(std::span<const uint8_t> bytes, std::size_t begin, std::size_t end)
        : bytes(bytes), pointer(begin), end(end) {}

    // Stops at the end-of-track event, so bytes left in the chunk after it are not parsed. If the
    // bytes run out first, the loop ends normally and hasEndOfTrack stays false.
    void Run(MidiTrack& track) {
        int64_t tick = 0;
        while (pointer < end) {
            MidiEvent event;
            event.deltaOffset = pointer;
            event.delta = ReadQuantity("delta time");
            event.deltaLength = pointer - event.deltaOffset;
            tick += event.delta;
            // Tested after every addition: one delta is below 2^28, so the sum cannot overflow 64
            // bits before it is caught. Exactly 2^40 still passes.
            if (tick > MaxTrackTicks) {
                throw MidiParseError("track longer than 2^40 ticks", event.deltaOffset);
            }
            event.tick = tick;
            event.offset = pointer;
            ReadEvent(event);
            // Read before the event is moved into the track.
            const bool isEnd = event.kind == MidiEventKind::Meta && event.metaType == 0x2F;
            track.events.push_back(std::move(event));
            if (isEnd) {
                track.hasEndOfTrack = true;
                return;
            }
        }
    }

private:
    uint8_t Next(const char* what) {
        // The limit is the end of the chunk, not of the file, so a truncated event cannot take
        // bytes from the next chunk.
        if (pointer >= end) {
            throw MidiParseError(std::string("track chunk ends inside ") + what, pointer);
        }
        return bytes[pointer++];
    }

    // Takes 7 bits per byte, highest first, until a byte below 0x80 ends the quantity: 0x83 0x60
    // gives 3 * 128 + 96 = 480. A fourth byte with its high bit set is refused.
    uint32_t ReadQuantity(const char* what) {
        const std::size_t start = pointer;
        uint32_t value = 0;
        for (std::size_t i = 0; i < MaxQuantityBytes; ++i) {
            const uint8_t b = Next(what);
            value = (value << 7) | (b & 0x7Fu);
            if (b < 0x80) {
                return value;
            }
        }
        throw MidiParseError(std::string(what) + " longer than 4 bytes", start);
    }

    void ReadEvent(MidiEvent& event) {
        uint8_t first = Next("an event");
        // 0xFF, 0xF0 and 0xF7 must be picked out before the test for 0xF1 and above, which would
        // otherwise refuse 0xFF and 0xF7.
        if (first == 0xFF) {
            event.kind = MidiEventKind::Meta;
            event.status = first;
            event.metaType = Next("a meta event");
            ReadPayload(event, "a meta event");
            CheckMeta(event);
        } else if (first == 0xF0 || first == 0xF7) {
            event.kind = MidiEventKind::SysEx;
            event.status = first;
            ReadPayload(event, "a system-exclusive event");
        } else if (first >= 0xF1) {
            throw MidiParseError("system message " + std::to_string(first) + " cannot stand in a file", event.offset);
        } else {
            event.kind = MidiEventKind::Channel;
            if (first < 0x80) {
                // 0 can mean "no status yet" because a real status byte is at least 0x80.
                if (runningStatus == 0) {
                    throw MidiParseError("data byte without a status byte", event.offset);
                }
                event.isRunningStatus = true;
                event.status = runningStatus;
                // The byte just read is the first data byte, so it is put back for the loop below
                // to read.
                --pointer;
            } else {
                event.status = first;
                runningStatus = first;
            }
            const std::size_t count = ChannelDataLength(event.status);
            for (std::size_t i = 0; i < count; ++i) {
                const uint8_t b = Next("a channel event");
                if (b >= 0x80) {
                    throw MidiParseError("channel event data byte of 0x80 or above", pointer - 1);
                }
                event.data.push_back(b);
            }
        }
    }

    void ReadPayload(MidiEvent& event, const char* what) {
        const uint32_t length = ReadQuantity("an event length");
        // Compares with the bytes that remain instead of adding length to pointer, so a huge
        // length cannot wrap around.
        if (length > end - pointer) {
            throw MidiParseError(std::string("track chunk ends inside ") + what, event.offset);
        }
        event.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pointer),
                          bytes.begin() + static_cast<std::ptrdiff_t>(pointer + length));
        pointer += length;
    }

    // Tempos reads three payload bytes and TimeSignatures indexes four, both unchecked, so these
    // sizes must be refused here. Other meta types pass with any length.
    static void CheckMeta(const MidiEvent& event) {
        if (event.metaType == 0x51) {
            if (event.data.size() != 3) {
                throw MidiParseError("tempo event must hold 3 bytes", event.offset);
            }
            if (BigEndian(event.data, 0, 3) == 0) {
                throw MidiParseError("tempo of 0 microseconds per quarter note", event.offset);
            }
        } else if (event.metaType == 0x58 && event.data.size() != 4) {
            throw MidiParseError("time-signature event must hold 4 bytes", event.offset);
        }
    }

    std::span<const uint8_t> bytes;
    std::size_t pointer;
    std::size_t end;
    uint8_t runningStatus = 0;
};

// Orders timed records by tick, then track, keeping file order within a track (stable sort).
template <typename T>
void SortByTime(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
    });
}

} // namespace

MidiFile MidiFile::Parse(std::span<const uint8_t> bytes) {
    // The size test comes first: it covers the memcmp and all the fixed header fields read below.
    if (bytes.size() < HeaderChunkSize || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        throw MidiParseError("not a MIDI file: no \"MThd\" header", 0);
    }
    const uint32_t headerLength = BigEndian(bytes, 4, 4);
    // A header longer than 6 bytes is accepted; its extra bytes are skipped when the chunk walk
    // starts.
    if (headerLength < 6 || headerLength > bytes.size() - ChunkHeaderSize) {
        throw MidiParseError("header chunk length " + std::to_string(headerLength) + " is not valid", 4);
    }
    MidiFile file;
    file.format = static_cast<uint16_t>(BigEndian(bytes, 8, 2));
    const uint32_t trackCount = BigEndian(bytes, 10, 2);
    file.division = static_cast<uint16_t>(BigEndian(bytes, 12, 2));
    if (file.format > 2) {
        throw MidiParseError("unknown format " + std::to_string(file.format), 8);
    }
    if (file.IsSmpteDivision()) {
        // The high byte holds the frame rate as a negative number and the low byte the ticks per
        // frame: 0xE728 is 25 frames of 40 ticks.
        const int framesPerSecond = -static_cast<int8_t>(file.division >> 8);
        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) ||
            (file.division & 0xFF) == 0) {
            throw MidiParseError("SMPTE division is not valid", 12);
        }
    } else if (file.division == 0) {
        throw MidiParseError("division of 0 ticks per quarter note", 12);
    }

    std::size_t pointer = ChunkHeaderSize + headerLength;
    // pointer never passes the end, since each chunk length is checked against the bytes left, so
    // the unsigned subtractions below cannot wrap.
    while (pointer < bytes.size()) {
        if (bytes.size() - pointer < ChunkHeaderSize) {
            throw MidiParseError("file ends inside a chunk header", pointer);
        }
        const uint32_t length = BigEndian(bytes, pointer + 4, 4);
        const std::size_t begin = pointer + ChunkHeaderSize;
        if (length > bytes.size() - begin) {
            throw MidiParseError("chunk of " + std::to_string(length) + " bytes runs past the end of the file", pointer);
        }
        // Chunks of other types are stepped over, and they do not count as tracks in the
        // comparison with the header.
        if (std::memcmp(bytes.data() + pointer, "MTrk", 4) == 0) {
            MidiTrack track;
            track.chunkOffset = pointer;
            track.chunkEnd = begin + length;
            TrackParser(bytes, begin, begin + length).Run(track);
            file.tracks.push_back(std::move(track));
        }
        pointer = begin + length;
    }
    if (file.tracks.size() != trackCount) {
        throw MidiParseError("header announces " + std::to_string(trackCount) + " tracks, the file holds " +
                                 std::to_string(file.tracks.size()),
                             10);
    }
    return file;
}

std::vector<MidiNote> MidiFile::Notes() const {
    std::vector<MidiNote> notes;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        for (const MidiEvent& event : tracks[t].events) {
            const uint8_t type = event.status & 0xF0;
            if (event.kind != MidiEventKind::Channel || (type != 0x80 && type != 0x90)) {
                continue;
            }
            MidiNote note;
            note.tick = event.tick;
            note.track = static_cast<int32_t>(t);
            note.offset = event.offset;
            note.channel = event.status & 0x0F;
            note.key = event.data[0];
            // A note-on with velocity 0 is a note-off by the MIDI standard. Both data bytes exist,
            // as the parser reads two for these types.
            note.isNoteOn = type == 0x90 && event.data[1] > 0;
            note.velocity = note.isNoteOn ? event.data[1] : 0;
            notes.push_back(note);
        }
    }
    SortByTime(notes);
    return notes;
}

std::vector<MidiTempo> MidiFile::Tempos() const {
    std::vector<MidiTempo> tempos;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        for (const MidiEvent& event : tracks[t].events) {
            if (event.kind == MidiEventKind::Meta && event.metaType == 0x51) {
                tempos.push_back(MidiTempo{event.tick, static_cast<int32_t>(t), event.offset, BigEndian(event.data, 0, 3)});
            }
        }
    }
    SortByTime(tempos);
    return tempos;
}

std::vector<MidiTimeSignature> MidiFile::TimeSignatures() const {
    std::vector<MidiTimeSignature> signatures;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        for (const MidiEvent& event : tracks[t].events) {
            if (event.kind == MidiEventKind::Meta && event.metaType == 0x58) {
                signatures.push_back(MidiTimeSignature{event.tick, static_cast<int32_t>(t), event.offset, event.data[0],
                                                       event.data[1], event.data[2], event.data[3]});
            }
        }
    }
    SortByTime(signatures);
    return signatures;
}

int64_t MidiFile::ChartTicks(int64_t tick, uint32_t microSecond) const {
    if (!IsSmpteDivision()) {
        // Whole quarter notes and the rest apart, so that no product can pass 64 bits.
        const int64_t perQuarter = division;
        // With division 480, tick 1000 is 2 quarters and a rest of 40, giving 1920 + 80 = 2000.
        // Doubling the rest's numerator and denominator lets half a tick be added in whole
        // numbers, so halves round up.
        const int64_t quarters = std::max<int64_t>(tick, 0) / perQuarter;
        const int64_t rest = std::max<int64_t>(tick, 0) % perQuarter;
        if (quarters >= MaxChartTicks / ChartTicksPerQuarter) {
            return MaxChartTicks;
        }
        return quarters * ChartTicksPerQuarter + (rest * ChartTicksPerQuarter * 2 + perQuarter) / (perQuarter * 2);
    }
    const int frames = -static_cast<int8_t>(division >> 8);
    // 29 stands for the 29.97 frames per second of drop-frame time code.
    const long double framesPerSecond = frames == 29 ? 30000.0L / 1001.0L : static_cast<long double>(frames);
    // At 25 frames of 40 ticks a second has 1000 ticks, so tick 500 is half a second: one quarter
    // note at 500000 microseconds, or 960 chart ticks.
    const long double ticksPerSecond = framesPerSecond * static_cast<long double>(division & 0xFF);
    const long double quarters =
        static_cast<long double>(std::max<int64_t>(tick, 0)) / ticksPerSecond * 1000000.0L /
        static_cast<long double>(std::max<uint32_t>(microSecond, 1));
    // At 24 frames of 1 tick and 1 microsecond per quarter, 2^40 ticks are about 4.4e19 chart ticks: more
    // than 64 bits hold, so the position is bounded before it becomes an integer.
    const long double chartTicks = std::floor(quarters * ChartTicksPerQuarter + 0.5L);
    // Written as a negated "less than" so that a value that is not a number would also take this
    // branch and not reach the cast.
    if (!(chartTicks < static_cast<long double>(MaxChartTicks))) {
        return MaxChartTicks;
    }
    return static_cast<int64_t>(chartTicks);
}

} // namespace orbeat
