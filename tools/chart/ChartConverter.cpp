/*
 * Turns a parsed MIDI file into chart bytes: it settles on one tempo and one time signature,
 * rescales the note events to chart ticks, stores each as its distance from the one before, and
 * passes the list to the track and file writers. The tempo chosen first is used for rescaling, for
 * writing and for the final comparison, so all three agree. Dropped or assumed data becomes a
 * warning, while a broken limit ends the conversion with ChartConvertError. The finished bytes go
 * through ChartReader before they are returned.
 */
#include "ChartConverter.h"

#include "ChartConvertError.h"
#include "ChartLayoutCheck.h"
#include "MidiWriter.h"
#include "chart/ChartReader.h"

#include <limits>
#include <optional>
#include <utility>

namespace orbeat {

namespace {

// 60,000,000 / 500,000 = 120 quarter notes per minute, the tempo MIDI assumes when a file sets
// none.
constexpr uint32_t DefaultMicroSecond = 500000;
constexpr int64_t MaxChartTicks = std::numeric_limits<int32_t>::max();
// A MIDI delta time has at most four bytes of seven bits each: 2^28 - 1 = 268435455.
constexpr uint32_t MaxDeltaTime = 0x0FFFFFFF;
// A track chunk's length field holds 32 bits; the padding before the tempo adds at most a few bytes.
constexpr std::size_t MaxTrackBytes = std::numeric_limits<uint32_t>::max() - 64;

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
    // The sizes are compared first because the loop indexes both lists up to expected.size() and
    // runs only while same holds.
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

    std::optional<MidiTimeSignature> signature;
    if (!signatures.empty()) {
        signature = signatures.front();
    }
    const std::vector<MidiNote> notes = file.Notes();
    std::vector<ChartEvent> events;
    events.reserve(notes.size());
    bool hasNoteOn = false;
    int64_t previous = 0;
    for (const MidiNote& note : notes) {
        // Absolute times are rescaled and the gaps taken afterwards, so rounding errors do not add
        // up. At 1440 ticks per quarter note, ticks 1, 2 and 3 become 1, 1 and 2, giving gaps 1, 0
        // and 1; rounding each gap alone would end at 3.
        const int64_t ticks = file.ChartTicks(note.tick, microSecond);
        if (ticks > MaxChartTicks) {
            throw ChartConvertError("a note lies beyond 2147483647 chart ticks");
        }
        if (ticks - previous > MaxDeltaTime) {
            throw ChartConvertError("a gap between notes is longer than 268435455 chart ticks");
        }
        events.push_back(ChartEvent{static_cast<uint32_t>(ticks - previous), note.key, note.velocity});
        previous = ticks;
        hasNoteOn = hasNoteOn || note.isNoteOn;
    }
    // Note-offs also land in events, so a non-empty list does not prove that there is a note.
    if (!hasNoteOn) {
        throw ChartConvertError("the file has no note-on event");
    }
    MidiTrackWriter track = MidiTrackWriter::Chart(events, microSecond, signature);
    if (track.bytes.size() > MaxTrackBytes) {
        throw ChartConvertError("the chart's track would pass 4294967295 bytes");
    }
    result.bytes = MidiWriter::ChartFile(std::move(track));
    // The expected notes are computed afresh from the file, not from events, so a mistake in the
    // gaps above would show up here too.
    VerifyReadBack(result.bytes, microSecond, ChartLayoutCheck::FileNotes(file, microSecond));
    return result;
}

} // namespace orbeat
