#include "ChartConverter.h"

#include "ChartConvertError.h"
#include "ChartLayoutCheck.h"
#include "chart/ChartReader.h"

#include <limits>

namespace orbeat {

namespace {

constexpr uint32_t DefaultMicroSecond = 500000;
constexpr int64_t MaxChartTicks = std::numeric_limits<int32_t>::max();
constexpr uint32_t MaxDeltaTime = 0x0FFFFFFF;
// A track chunk's length field holds 32 bits; the padding before the tempo adds at most a few bytes.
constexpr std::size_t MaxTrackBytes = std::numeric_limits<uint32_t>::max() - 64;
constexpr uint8_t NoteOnStatus = 0x90;

void AppendDeltaTime(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The reader scans the track length too: a 0xFF in it followed by 0x51, 0x58 or 0x2F would look like
// a tempo, time signature or end of track.
bool LengthLooksLikeMeta(uint32_t length) {
    const uint8_t b[4] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                          static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    for (int i = 0; i < 3; ++i) {
        if (b[i] == 0xFF && (b[i + 1] == 0x51 || b[i + 1] == 0x58 || b[i + 1] == 0x2F)) {
            return true;
        }
    }
    return false;
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void VerifyReadBack(const std::vector<uint8_t>& bytes, uint32_t microSecond, const std::vector<ChartNote>& expected) {
    ChartData data;
    try {
        data = ChartReader::Read(bytes, "converted chart");
    } catch (const ChartReadError& error) {
        throw ChartConvertError(std::string("the converted chart does not read back: ") + error.what());
    }
    bool same = static_cast<uint32_t>(data.microSecond) == microSecond && data.noteInfoList.size() == expected.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        same = data.noteInfoList[i].ticks == expected[i].ticks &&
               data.noteInfoList[i].noteEvent == ChartReader::KeyMarks(expected[i].key);
    }
    if (!same) {
        throw ChartConvertError("the converted chart does not read back the file's notes");
    }
}

} // namespace

ConvertedChart ChartConverter::Convert(const MidiFile& file) {
    ConvertedChart result;
    const std::vector<MidiTempo> tempos = file.Tempos();
    const uint32_t microSecond = tempos.empty() ? DefaultMicroSecond : tempos.front().microSecond;
    if (tempos.empty()) {
        result.warnings.push_back("the file has no tempo event; wrote 500000 microseconds per quarter note");
    } else if (tempos.size() > 1) {
        result.warnings.push_back("kept the first tempo (" + std::to_string(microSecond) +
                                  " microseconds per quarter note) and dropped " +
                                  Plural(tempos.size() - 1, "later tempo event", "later tempo events"));
    }
    const std::vector<MidiTimeSignature> signatures = file.TimeSignatures();
    if (signatures.size() > 1) {
        result.warnings.push_back("kept the first time signature and dropped " +
                                  Plural(signatures.size() - 1, "later one", "later ones"));
    }
    if (file.IsSmpteDivision()) {
        result.warnings.push_back("converted SMPTE times to quarter notes at the first tempo");
    }

    std::vector<uint8_t> events;
    if (!signatures.empty()) {
        const MidiTimeSignature& signature = signatures.front();
        events.insert(events.end(), {0x00, 0xFF, 0x58, 0x04, signature.numerator, signature.denominatorPower,
                                     signature.clocksPerClick, signature.thirtySecondsPerQuarter});
    }
    events.insert(events.end(), {0x00, 0xFF, 0x51, 0x03});
    AppendBigEndian(events, microSecond, 3);

    const std::vector<MidiNote> notes = file.Notes();
    bool hasNoteOn = false;
    int64_t previous = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const MidiNote& note = notes[i];
        const int64_t ticks = file.ChartTicks(note.tick, microSecond);
        if (ticks > MaxChartTicks) {
            throw ChartConvertError("a note lies beyond 2147483647 chart ticks");
        }
        if (ticks - previous > MaxDeltaTime) {
            throw ChartConvertError("a gap between notes is longer than 268435455 chart ticks");
        }
        AppendDeltaTime(events, static_cast<uint32_t>(ticks - previous));
        if (i == 0) {
            events.push_back(NoteOnStatus);
        }
        events.push_back(note.key);
        events.push_back(note.velocity);
        previous = ticks;
        hasNoteOn = hasNoteOn || note.isNoteOn;
    }
    if (!hasNoteOn) {
        throw ChartConvertError("the file has no note-on event");
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    if (events.size() > MaxTrackBytes) {
        throw ChartConvertError("the chart's track would pass 4294967295 bytes");
    }

    // An empty text event before the tempo changes the length when the length alone would mislead the
    // reader; the reader skips it.
    const std::vector<uint8_t> padding = {0x00, 0xFF, 0x01, 0x00};
    while (LengthLooksLikeMeta(static_cast<uint32_t>(events.size()))) {
        events.insert(events.begin(), padding.begin(), padding.end());
    }

    std::vector<uint8_t>& out = result.bytes;
    out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0, 'M', 'T', 'r', 'k'};
    AppendBigEndian(out, static_cast<uint32_t>(events.size()), 4);
    out.insert(out.end(), events.begin(), events.end());

    VerifyReadBack(out, microSecond, ChartLayoutCheck::FileNotes(file, microSecond));
    return result;
}

} // namespace orbeat
