#include "chart/ChartReader.h"

#include <cstddef>
#include <limits>
#include <utility>

namespace orbeat {

namespace {

constexpr float TickFactor = 0.0020833334f;
constexpr int32_t TicksPerQuarter = 960;
constexpr int32_t SwungEighthTick = 640;
constexpr std::size_t BounceCheckNotes = 30;
constexpr int32_t BounceNotesNeeded = 3;
// A MIDI delta time holds at most 28 bits in 4 bytes; a longer one is not a delta time.
constexpr std::size_t MaxDeltaTimeBytes = 4;
// A tempo takes 3 bytes in a MIDI file; 4 still fit our 32-bit tempo.
constexpr std::size_t MaxTempoBytes = 4;

struct DeltaTime {
    int32_t value = 0;
    std::size_t length = 0; // bytes taken
};

// One pass over a chart's bytes; holds the scan position and what has been read so far.
class ChartScan {
public:
    ChartScan(std::span<const uint8_t> bytes, const std::string& resourceName)
        : bytes(bytes), resourceName(resourceName) {}

    ChartData Run() {
        std::size_t pointer = 0;
        while (pointer < bytes.size()) {
            if (bytes[pointer] == 0xFF) {
                const uint8_t type = At(pointer + 1, pointer, "chart ends inside a meta event");
                if (type == 0x51) {
                    pointer = ReadTempo(pointer);
                } else if (type == 0x58) {
                    // The numerator decides the bar; the event's other bytes and one byte of the delta
                    // time after it are stepped over.
                    At(pointer + 7, pointer, "chart ends inside a time-signature event");
                    data.isFourBeats = bytes[pointer + 3] == 4;
                    pointer += 7;
                } else if (type == 0x2F) {
                    At(pointer + 2, pointer, "chart ends inside the end-of-track event");
                    return Finish(pointer);
                }
            } else if (isReadingNotes) {
                pointer += ReadNote(pointer);
            }
            ++pointer;
        }
        Fail(ChartErrorKind::MissingEndOfTrack, "chart has no end-of-track event", bytes.size());
    }

private:
    // The byte at index, or the Truncated error naming the event that starts at eventStart.
    uint8_t At(std::size_t index, std::size_t eventStart, const char* reason) const {
        if (index >= bytes.size()) {
            Fail(ChartErrorKind::Truncated, reason, eventStart);
        }
        return bytes[index];
    }

    [[noreturn]] void Fail(ChartErrorKind kind, const char* reason, std::size_t offset) const {
        throw ChartReadError(kind, reason, resourceName, offset);
    }

    // The MIDI variable-length quantity starting at start.
    DeltaTime ReadDeltaTime(std::size_t start) const {
        DeltaTime delta;
        for (std::size_t i = 0;; ++i) {
            if (i == MaxDeltaTimeBytes) {
                Fail(ChartErrorKind::DeltaTimeTooLong, "delta time longer than 4 bytes", start);
            }
            const uint8_t b = At(start + i, start, "chart ends inside a delta time");
            delta.value = delta.value * 128 + (b & 0x7F);
            if (b < 0x80) {
                delta.length = i + 1;
                return delta;
            }
        }
    }

    // Reads the tempo event at pointer and the delta time after it. Returns the index of the byte after
    // that delta time: the first note event's status byte, which the scan's increment steps over.
    std::size_t ReadTempo(std::size_t pointer) {
        const std::size_t length = At(pointer + 2, pointer, "chart ends inside the tempo event");
        if (length == 0 || length > MaxTempoBytes) {
            Fail(ChartErrorKind::BadTempo, "tempo event must hold 1 to 4 bytes", pointer);
        }
        uint32_t tempo = 0;
        for (std::size_t i = 0; i < length; ++i) {
            tempo = (tempo << 8) | At(pointer + 3 + i, pointer, "chart ends inside the tempo event");
        }
        if (tempo == 0 || tempo > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
            Fail(ChartErrorKind::BadTempo, "tempo must be between 1 and 2147483647 microseconds", pointer);
        }
        data.microSecond = static_cast<int32_t>(tempo);
        data.tickFactor = TickFactor;
        data.speedFactor = 2000000.0f / static_cast<float>(data.microSecond);
        data.bPM = 600000.0f / static_cast<float>(data.microSecond);

        const DeltaTime delta = ReadDeltaTime(pointer + 3 + length);
        globalTicks = delta.value;
        isReadingNotes = true;
        return pointer + length + 4 + (delta.length - 1);
    }

    // Reads a running-status note event (key, velocity, delta time) at p. Returns how far the scan
    // moves beyond p, less the scan's own increment, so that it lands on the next event.
    std::size_t ReadNote(std::size_t p) {
        const int32_t key = bytes[p];
        const uint8_t velocity = At(p + 1, p, "chart ends inside a note event");
        const DeltaTime delta = ReadDeltaTime(p + 2);
        const int32_t ticks = globalTicks;
        if (globalTicks > std::numeric_limits<int32_t>::max() - delta.value) {
            Fail(ChartErrorKind::TickOverflow, "tick count passes 2147483647", p);
        }
        globalTicks += delta.value;
        if (velocity != 0) {
            data.noteInfoList.push_back(NoteInfo{ticks, ChartReader::KeyMarks(key)});
        }
        return (delta.length - 1) + 2;
    }

    ChartData Finish(std::size_t endOfTrack) {
        if (!isReadingNotes) {
            Fail(ChartErrorKind::MissingTempo, "chart has no tempo event before its end of track", endOfTrack);
        }
        data.noteCount = static_cast<int32_t>(data.noteInfoList.size());
        data.isEighthBounce = ChartReader::EightBounceCheck(data.noteInfoList);
        return std::move(data);
    }

    std::span<const uint8_t> bytes;
    const std::string& resourceName;
    ChartData data;
    int32_t globalTicks = 0;
    bool isReadingNotes = false; // set by the tempo event
};

} // namespace

ChartData ChartReader::Read(std::span<const uint8_t> bytes, const std::string& resourceName) {
    return ChartScan(bytes, resourceName).Run();
}

bool ChartReader::EightBounceCheck(const std::vector<NoteInfo>& notes) {
    const std::size_t checked = notes.size() < BounceCheckNotes ? notes.size() : BounceCheckNotes;
    int32_t count = 0;
    for (std::size_t i = 0; i < checked; ++i) {
        if (notes[i].ticks % TicksPerQuarter == SwungEighthTick) {
            ++count;
        }
    }
    return count >= BounceNotesNeeded;
}

std::string ChartReader::ResourcePath(TrackType trackType, int32_t trackNumber) {
    const std::string number = std::to_string(trackNumber);
    switch (trackType) {
    case TrackType::Special:
        return "Tracks/StageSpecial" + number + "_mid";
    case TrackType::Tutorial:
        return "Tracks/Tutorial" + number + "_mid";
    default:
        return "Tracks/Stage" + number + "_mid";
    }
}

NoteEvent ChartReader::KeyMarks(int32_t key) {
    NoteEvent marks = NoteEvent::None;
    if (key % 12 == 4) {
        marks = marks | NoteEvent::ForcedCorner;
    }
    if (key / 12 == 2) {
        marks = marks | NoteEvent::ForcedElevUp;
    }
    return marks;
}

} // namespace orbeat
