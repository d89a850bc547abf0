/*
 * Tests a parsed MIDI file against the layout the chart reader depends on and reports at most one
 * departure, with its byte offset and its effect on the reader. Check collects the file's tempo
 * and notes, runs ChartReader on the raw bytes and then has LayoutWalk go through the header and
 * tracks. If the walk finds nothing, the reader's outcome decides: a refusal becomes the
 * departure, and a successful read is compared with the file's own tempo and notes. A file
 * therefore follows the layout only when the walk and the real read both agree with it.
 */
#include "ChartLayoutCheck.h"

#include "chart/ChartReader.h"

#include <algorithm>
#include <cstdio>

namespace orbeat {

namespace {

constexpr uint16_t ChartDivision = 960;
// Stands in for a missing tempo event; equals 120 quarter notes per minute.
constexpr uint32_t DefaultMicroSecond = 500000;

std::string Hex(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string ChannelEventName(uint8_t status) {
    // The mask drops the channel in the low four bits: 0x93 becomes 0x90. Channel status bytes run
    // from 0x80 to 0xEF, so the default case is left with 0xE0.
    switch (status & 0xF0) {
    case 0x80:
        return "a note-off";
    case 0x90:
        return "a note-on";
    case 0xA0:
        return "a key-pressure event";
    case 0xB0:
        return "a controller event";
    case 0xC0:
        return "a program change";
    case 0xD0:
        return "a channel-pressure event";
    default:
        return "a pitch-bend event";
    }
}

std::string EventName(const MidiEvent& event) {
    switch (event.kind) {
    case MidiEventKind::Channel:
        return ChannelEventName(event.status) + " (status " + Hex(event.status) + ")";
    case MidiEventKind::Meta:
        return "a meta event (type " + Hex(event.metaType) + ")";
    case MidiEventKind::SysEx:
        return "a system-exclusive event";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "an event";
}

// data[1] is the velocity. In MIDI a note-on with velocity 0 means a note-off, so it does not
// count as a note here.
bool IsNoteOn(const MidiEvent& event) {
    return event.kind == MidiEventKind::Channel && (event.status & 0xF0) == 0x90 && event.data[1] > 0;
}

bool IsMeta(const MidiEvent& event, uint8_t type) {
    return event.kind == MidiEventKind::Meta && event.metaType == type;
}

// Walks the first track's events in file order against the layout.
class LayoutWalk {
public:
    // Keeps a reference, so the MidiFile must outlive the walk.
    explicit LayoutWalk(const MidiFile& file) : file(file) {}

    // Returns the first departure found, so the order of the checks decides which one is reported.
    // The division comes first because a wrong one misplaces the notes throughout. WalkFirstTrack
    // must run before LaterTrackNotes, which uses the offset it records. The format comes last, so
    // a format-1 file with notes in a second track is reported for those notes, not for its
    // header.
    std::optional<LayoutDeparture> Run() {
        if (file.IsSmpteDivision()) {
            // In a standard header, the chunk name and length fill bytes 0 to 7, the format stands
            // at 8, the track count at 10 and the division at 12. The first track chunk starts at
            // 14. The fixed offsets in this method are these positions.
            return LayoutDeparture{12, "the division counts SMPTE frames, not ticks per quarter note",
                                   "the reader takes every tick as 1/960 of a quarter note, so the notes would "
                                   "fall at other times than the song's"};
        }
        // At division 480, a note two quarter notes into the song has tick 960, which the reader
        // would place after one quarter note: 480/960 of its position.
        if (file.Division() != ChartDivision) {
            return LayoutDeparture{12, "the division is " + std::to_string(file.Division()) + " ticks per quarter note",
                                   "the reader assumes 960, so every note would lie at " +
                                       std::to_string(file.Division()) + "/960 of its place in the song"};
        }
        if (file.Tracks().empty()) {
            return LayoutDeparture{14, "the file holds no track", "the reader finds no tempo and refuses the chart"};
        }
        if (auto departure = WalkFirstTrack()) {
            return departure;
        }
        if (auto departure = LaterTrackNotes()) {
            return departure;
        }
        if (file.Format() != 0) {
            return LayoutDeparture{8, "the header says format " + std::to_string(file.Format()) + "; a chart is format 0",
                                   "the reader reads the first track as it stands, but the file says its tracks "
                                   "play together"};
        }
        return std::nullopt;
    }

private:
    // The phases only move forward: BeforeTempo lasts until the first tempo event, FirstNote
    // covers the single event after it, and Notes the rest up to the end of track.
    enum class Phase { BeforeTempo, FirstNote, Notes };

    std::optional<LayoutDeparture> WalkFirstTrack() {
        const MidiTrack& track = file.Tracks()[0];
        Phase phase = Phase::BeforeTempo;
        for (std::size_t i = 0; i < track.events.size(); ++i) {
            const MidiEvent& event = track.events[i];
            // A time signature is judged by the delta time of the event after it, so the walk
            // looks one event ahead; null marks the last event.
            const MidiEvent* next = i + 1 < track.events.size() ? &track.events[i + 1] : nullptr;
            // Time signatures and the end of track are handled before the switch because they have
            // rules in more than one phase. A time signature is accepted before the tempo and
            // among the notes, provided a one-byte delta time follows it.
            if (IsMeta(event, 0x58)) {
                // One byte holds delta times from 0 to 127. A delay of 128 is written 81 00: the
                // reader would step over 81 and take 00 as the start of an event. The length in
                // bytes is tested, not the value.
                if (next != nullptr && next->deltaLength != 1) {
                    return LayoutDeparture{next->deltaOffset,
                                           "the delta time after the time signature takes " +
                                               std::to_string(next->deltaLength) + " bytes",
                                           "the reader steps over one byte after a time signature and would read "
                                           "the rest of the delta time as the start of an event"};
                }
                if (phase == Phase::FirstNote) {
                    return LayoutDeparture{event.offset, "a time signature directly after the tempo event",
                                           "the reader steps over its first byte and reads the rest as note events"};
                }
                continue;
            }
            if (IsMeta(event, 0x2F)) {
                endOfTrackOffset = event.offset;
                if (phase == Phase::BeforeTempo) {
                    return LayoutDeparture{event.offset, "the first end of track comes before any tempo event",
                                           "the reader stops there without a tempo and refuses the chart"};
                }
                if (phase == Phase::FirstNote) {
                    return LayoutDeparture{event.offset, "the end of track directly follows the tempo event",
                                           "the reader steps over its first byte, does not stop there and reads "
                                           "the bytes after it as note events"};
                }
                // The walk ends here even if the track holds more events, since the reader stops
                // at this point too.
                return std::nullopt;
            }
            std::optional<LayoutDeparture> departure;
            // BeforeTempo and FirstNote take phase by reference and advance it themselves when
            // they accept the event they wait for.
            switch (phase) {
            case Phase::BeforeTempo:
                departure = BeforeTempo(event, phase);
                break;
            case Phase::FirstNote:
                departure = FirstNote(event, phase);
                break;
            case Phase::Notes:
                departure = AmongNotes(event);
                break;
            }
            if (departure) {
                return departure;
            }
        }
        // Also reached by a track without events. The offset is the end of the chunk, where the
        // missing event would have been expected.
        return LayoutDeparture{track.chunkEnd, "the first track has no end-of-track event",
                               "the reader runs on into the bytes that follow and reads them as note events"};
    }

    // Accepts anything but a note-on while waiting for the tempo, because the reader skips those
    // bytes and no note is lost with them.
    static std::optional<LayoutDeparture> BeforeTempo(const MidiEvent& event, Phase& phase) {
        if (IsMeta(event, 0x51)) {
            phase = Phase::FirstNote;
            // Run has already required 960 ticks per quarter note, so file ticks and reader ticks
            // have the same size here. With the tempo at tick 240, a note at tick 960 would be
            // read at 720.
            if (event.tick != 0) {
                return LayoutDeparture{event.offset, "the tempo event stands at tick " + std::to_string(event.tick),
                                       "the reader counts ticks from the tempo event, so every note would come " +
                                           std::to_string(event.tick) + " ticks early"};
            }
            return std::nullopt;
        }
        if (IsNoteOn(event)) {
            return LayoutDeparture{event.offset, "a note-on before the tempo event",
                                   "the reader skips every byte before the tempo, so this note would be lost"};
        }
        return std::nullopt;
    }

    // The reader steps over exactly one byte after the tempo's following delta time, so that byte
    // must be a note-on status. From 90 3C 64 it drops 90 and reads key 60 with velocity 100; from
    // 3C 64 in running status it would drop the key and read 100 as the key.
    static std::optional<LayoutDeparture> FirstNote(const MidiEvent& event, Phase& phase) {
        if (event.kind != MidiEventKind::Channel) {
            return LayoutDeparture{event.offset, EventName(event) + " directly after the tempo event",
                                   "the reader steps over its first byte and reads the rest as note events"};
        }
        if (event.isRunningStatus) {
            return LayoutDeparture{event.offset, "the first event after the tempo is written in running status",
                                   "the reader steps over its key number and reads its velocity as the key"};
        }
        // Tests the status rather than calling IsNoteOn, so a first event with velocity 0 is
        // accepted as well: its bytes have the shape the reader needs.
        if ((event.status & 0xF0) == 0x90) {
            phase = Phase::Notes;
            return std::nullopt;
        }
        if ((event.status & 0xF0) == 0x80) {
            return LayoutDeparture{event.offset, "the first event after the tempo is a note-off (status " +
                                                     Hex(event.status) + ")",
                                   "the reader takes it and every note-off in running status after it for note-ons: "
                                   "each with a velocity above 0 becomes a note"};
        }
        return LayoutDeparture{event.offset, EventName(event) + " directly after the tempo event",
                               "the reader steps over its status byte and reads it as a note of key " +
                                   std::to_string(event.data[0])};
    }

    // Only running status is accepted here. FirstNote let through nothing but a 0x9n status, so
    // that status is still in force and note-offs appear as velocity 0.
    static std::optional<LayoutDeparture> AmongNotes(const MidiEvent& event) {
        if (event.kind == MidiEventKind::Channel) {
            // For example, 80 3C 40 would be taken as key 128 with velocity 60, and the left-over
            // 40 would shift everything after it by one byte.
            if (!event.isRunningStatus) {
                return LayoutDeparture{event.offset, EventName(event) + " with its own status byte among the notes",
                                       "the reader would read it as a note of key " + std::to_string(event.status) +
                                           " and velocity " + std::to_string(event.data[0]) +
                                           ", and lose step with the events after it"};
            }
            return std::nullopt;
        }
        if (IsMeta(event, 0x51)) {
            return LayoutDeparture{event.offset, "a second tempo event at tick " + std::to_string(event.tick),
                                   "the reader takes its tempo for the whole chart, restarts the tick count from "
                                   "the delta time after it and steps over the next event's first byte"};
        }
        return LayoutDeparture{event.offset, EventName(event) + " among the notes",
                               "the reader would read its bytes as a note event"};
    }

    // Looks for note-ons only, so a later track holding just names or controllers is no departure
    // here. Tracks are numbered from 1 in the message: index 1 is reported as track 2.
    std::optional<LayoutDeparture> LaterTrackNotes() const {
        for (std::size_t t = 1; t < file.Tracks().size(); ++t) {
            for (const MidiEvent& event : file.Tracks()[t].events) {
                if (IsNoteOn(event)) {
                    return LayoutDeparture{event.offset,
                                           "notes in track " + std::to_string(t + 1) +
                                               ", after the first end of track at byte " +
                                               std::to_string(endOfTrackOffset),
                                           "the reader stops at the first end of track and reads none of them"};
                }
            }
        }
        return std::nullopt;
    }

    const MidiFile& file;
    // Set by WalkFirstTrack on reaching the end of track and read by LaterTrackNotes for its
    // message.
    std::size_t endOfTrackOffset = 0;
};

// Where the reader's notes and tempo differ from the file's, when the walk found nothing.
std::optional<LayoutDeparture> CompareWithReader(const MidiFile& file, const LayoutReport& report) {
    // readerData must be set; Check calls this function only after a successful read.
    const ChartData& data = *report.readerData;
    if (static_cast<uint32_t>(data.microSecond) != report.fileMicroSecond) {
        return LayoutDeparture{0, "bytes the reader takes for a tempo event",
                               "the reader reads a tempo of " + std::to_string(data.microSecond) +
                                   " microseconds per quarter note instead of " +
                                   std::to_string(report.fileMicroSecond)};
    }
    const std::vector<MidiNote> notes = file.Notes();
    // Filtered by isNoteOn from the same list as FileNotes, so noteOnOffsets[i] is the position of
    // report.fileNotes[i].
    std::vector<std::size_t> noteOnOffsets;
    for (const MidiNote& note : notes) {
        if (note.isNoteOn) {
            noteOnOffsets.push_back(note.offset);
        }
    }
    const std::size_t common = std::min(report.fileNotes.size(), data.noteInfoList.size());
    // Runs one step past the common length, so a differing note is reported before a differing
    // count. If the file has 5 notes and the reader 4, notes 0 to 3 are compared and step 4
    // reports the offset of the fifth. If the reader has more notes than the file, no file note
    // matches the extra one and the offset is 0.
    for (std::size_t i = 0; i <= common; ++i) {
        if (i == common) {
            if (report.fileNotes.size() == data.noteInfoList.size()) {
                return std::nullopt;
            }
            const std::size_t offset = i < noteOnOffsets.size() ? noteOnOffsets[i] : 0;
            return LayoutDeparture{offset, "bytes the reader does not take as the file's notes",
                                   "the reader reads " + std::to_string(data.noteInfoList.size()) +
                                       " notes; the file holds " + std::to_string(report.fileNotes.size())};
        }
        const ChartNote& expected = report.fileNotes[i];
        const NoteInfo& read = data.noteInfoList[i];
        // The reader's data holds marks instead of keys, so the expected key is passed through
        // KeyMarks before the comparison.
        if (read.ticks != expected.ticks || read.noteEvent != ChartReader::KeyMarks(expected.key)) {
            return LayoutDeparture{noteOnOffsets[i], "note " + std::to_string(i + 1) + " of the file",
                                   "the reader reads it at tick " + std::to_string(read.ticks) + " with marks " +
                                       std::to_string(static_cast<int32_t>(read.noteEvent)) + " instead of tick " +
                                       std::to_string(expected.ticks) + " with marks " +
                                       std::to_string(static_cast<int32_t>(ChartReader::KeyMarks(expected.key)))};
        }
    }
    return std::nullopt;
}

} // namespace

LayoutReport ChartLayoutCheck::Check(const MidiFile& file, std::span<const uint8_t> bytes) {
    LayoutReport report;
    const std::vector<MidiTempo> tempos = file.Tempos();
    report.tempoCount = static_cast<int32_t>(tempos.size());
    report.fileMicroSecond = tempos.empty() ? DefaultMicroSecond : tempos.front().microSecond;
    report.fileNotes = FileNotes(file, report.fileMicroSecond);
    // A refusal is a result to report here, not a failure of the check: readerData stays empty and
    // the reason and offset are kept. The read happens even if the walk later finds a departure,
    // so the caller can show both.
    try {
        report.readerData = ChartReader::Read(bytes, "chart");
    } catch (const ChartReadError& error) {
        report.readerError = error.Reason();
        report.readerErrorOffset = error.Offset();
    }
    report.departure = LayoutWalk(file).Run();
    // The walk's finding takes precedence because it names the cause in the file, while the
    // reader's outcome shows only the consequence.
    if (!report.departure) {
        if (!report.readerData) {
            report.departure = LayoutDeparture{report.readerErrorOffset, "bytes the game's reader cannot read",
                                               "the reader refuses the chart: " + report.readerError};
        } else {
            report.departure = CompareWithReader(file, report);
        }
    }
    return report;
}

// Lists the notes the reader is expected to find, as absolute chart ticks and keys. Note-offs are
// left out. ChartConverter uses the same list to verify its output, so a change here alters both
// the check and the conversion.
std::vector<ChartNote> ChartLayoutCheck::FileNotes(const MidiFile& file, uint32_t microSecond) {
    std::vector<ChartNote> notes;
    for (const MidiNote& note : file.Notes()) {
        if (note.isNoteOn) {
            // At 480 ticks per quarter note, tick 720 becomes 1440 chart ticks. microSecond
            // matters for SMPTE files, whose times need a tempo to become quarter notes.
            notes.push_back(ChartNote{file.ChartTicks(note.tick, microSecond), note.key});
        }
    }
    return notes;
}

} // namespace orbeat
