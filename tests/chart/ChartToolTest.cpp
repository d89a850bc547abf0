#include "MidiWriter.h"

#include "ChartConvertError.h"
#include "ChartConverter.h"
#include "ChartLayoutCheck.h"
#include "MidiFile.h"
#include "MidiParseError.h"
#include "chart/ChartReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbeat {
namespace {


LayoutReport CheckBytes(const std::vector<uint8_t>& bytes) { return ChartLayoutCheck::Check(MidiFile::Parse(bytes), bytes); }

// Format 1 at 480 ticks per quarter: a conductor track with a time signature and two tempos, and a
// note track with a program change, controllers, running status, note-offs of both kinds, a chord and
// a second channel.
std::vector<uint8_t> BandFile() {
    MidiTrackWriter conductor;
    conductor.Delta(0).TimeSignature(3).Delta(0).Tempo(600000).Delta(1920).Tempo(400000).Delta(0).EndOfTrack();
    MidiTrackWriter notes;
    notes.Delta(0).Raw({0xC0, 0x05}).Delta(0).Raw({0xB0, 0x07, 0x64}).Delta(0).Raw({0x0A, 0x40});
    notes.Delta(0).Raw({0x90, 28, 100}).Delta(240).Raw({28, 0}).Delta(0).Raw({64, 90});
    notes.Delta(120).Raw({0x80, 64, 64}).Delta(101).Raw({0x91, 60, 80}).Delta(0).Raw({0x90, 67, 70});
    notes.Delta(0).Raw({0xB0, 0x40, 0x7F}).Delta(1).Raw({0x99, 36, 127}).Delta(0).Raw({0xFF, 0x01, 0x02, 'h', 'i'});
    notes.Delta(479).Raw({0x81, 60, 0}).Delta(0).EndOfTrack();
    return MidiWriter::File(1, 480, {conductor, notes});
}

TEST(MidiFile, ParsesEveryKindOfEvent) {
    const MidiFile file = MidiFile::Parse(BandFile());
    EXPECT_EQ(file.Format(), 1);
    EXPECT_EQ(file.Division(), 480);
    ASSERT_EQ(file.Tracks().size(), 2u);
    const std::vector<MidiEvent>& events = file.Tracks()[1].events;
    ASSERT_EQ(events.size(), 14u);
    EXPECT_TRUE(events[2].isRunningStatus);
    EXPECT_EQ(events[2].status, 0xB0);
    EXPECT_EQ(events[2].data, (std::vector<uint8_t>{0x0A, 0x40}));
    EXPECT_EQ(events[11].kind, MidiEventKind::Meta);
    EXPECT_EQ(events[11].data, (std::vector<uint8_t>{'h', 'i'}));
    EXPECT_TRUE(file.Tracks()[1].hasEndOfTrack);

    const std::vector<MidiNote> notes = file.Notes();
    ASSERT_EQ(notes.size(), 8u);
    EXPECT_FALSE(notes[1].isNoteOn); // velocity 0 note-on
    EXPECT_FALSE(notes[3].isNoteOn); // 0x80 note-off
    EXPECT_EQ(notes[4].tick, 461);
    EXPECT_EQ(notes[4].channel, 1);
    EXPECT_EQ(notes[6].key, 36);
    EXPECT_EQ(notes[6].channel, 9);
    ASSERT_EQ(file.Tempos().size(), 2u);
    EXPECT_EQ(file.Tempos()[1].tick, 1920);
    EXPECT_EQ(file.TimeSignatures().at(0).numerator, 3);
}

TEST(MidiFile, RefusesMalformedFiles) {
    const std::vector<uint8_t> good = MidiWriter::Chart({{0, 60, 100}});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::size_t offset;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 0});
    cases.push_back({"not a header", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 3, 0xC0}, 0});
    std::vector<uint8_t> longChunk = good;
    longChunk[21] += 1;
    cases.push_back({"chunk past the end", longChunk, 14});
    std::vector<uint8_t> twoTracks = good;
    twoTracks[11] = 2;
    cases.push_back({"track count", twoTracks, 10});
    cases.push_back({"data byte without status", MidiWriter::File(0, 960, {MidiTrackWriter().Delta(0).Raw({60, 100})}), 23});
    cases.push_back({"five-byte delta", MidiWriter::File(0, 960, {MidiTrackWriter().Raw({0x81, 0x80, 0x80, 0x80, 0x00})}), 22});
    cases.push_back({"event past the chunk", MidiWriter::File(0, 960, {MidiTrackWriter().Delta(0).Raw({0x90, 60})}), 25});
    cases.push_back({"meta past the chunk", MidiWriter::File(0, 960, {MidiTrackWriter().Delta(0).Raw({0xFF, 0x01, 0x05, 'a'})}), 23});
    cases.push_back({"zero tempo", MidiWriter::File(0, 960, {MidiTrackWriter().Delta(0).Tempo(0)}), 23});
    cases.push_back({"division 0", MidiWriter::File(0, 0, {MidiTrackWriter().Delta(0).EndOfTrack()}), 12});
    for (const Case& c : cases) {
        try {
            MidiFile::Parse(c.bytes);
            ADD_FAILURE() << c.name << " was parsed";
        } catch (const MidiParseError& error) {
            EXPECT_EQ(error.Offset(), c.offset) << c.name << ": " << error.what();
        }
    }
}

struct DepartureCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::size_t offset;
    const char* what; // a part of the departure's description
};

std::vector<DepartureCase> DepartureCases() {
    std::vector<DepartureCase> cases;
    const std::vector<ChartEvent> twoNotes{{0, 60, 100}, {480, 60, 0}, {0, 62, 100}};
    cases.push_back({"division 480", MidiWriter::File(0, 480, {MidiTrackWriter::Chart(twoNotes)}), 12, "division is 480"});
    // Events start at byte 22.
    MidiTrackWriter controller;
    controller.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(10).Raw({0xB0, 7, 100});
    controller.Delta(10).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"controller among the notes", MidiWriter::File(0, 960, {controller}), 34, "a controller event"});
    MidiTrackWriter tempos;
    tempos.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(960).Tempo(400000);
    tempos.Delta(0).Raw({62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"second tempo", MidiWriter::File(0, 960, {tempos}), 35, "a second tempo event at tick 960"});
    MidiTrackWriter conductor;
    conductor.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(0).EndOfTrack();
    MidiTrackWriter later;
    later.Delta(0).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"notes in a second track", MidiWriter::File(1, 960, {conductor, later}), 46, "notes in track 2"});
    MidiTrackWriter onlyTempo;
    onlyTempo.Delta(0).TimeSignature(4).Delta(0).Tempo(500000).Delta(0).EndOfTrack();
    cases.push_back({"conductor track", MidiWriter::File(1, 960, {onlyTempo, later}), 38,
                     "end of track directly follows the tempo"});
    MidiTrackWriter noteFirst;
    noteFirst.Delta(0).Raw({0x90, 60, 100}).Delta(0).Tempo(500000).Delta(0).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"note before the tempo", MidiWriter::File(0, 960, {noteFirst}), 23, "a note-on before the tempo"});
    MidiTrackWriter late;
    late.Delta(0).Raw({0xC0, 1}).Delta(100).Tempo(500000).Delta(0).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"tempo after tick 0", MidiWriter::File(0, 960, {late}), 26, "tempo event stands at tick 100"});
    MidiTrackWriter longDelta;
    longDelta.Delta(0).TimeSignature(4).Delta(200).Tempo(500000).Delta(0).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"two-byte delta after the time signature", MidiWriter::File(0, 960, {longDelta}), 30,
                     "delta time after the time signature takes 2 bytes"});
    MidiTrackWriter noEnd;
    noEnd.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 62, 100});
    cases.push_back({"no end of track", MidiWriter::File(0, 960, {noEnd}), 33, "no end-of-track"});
    MidiTrackWriter text;
    text.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(0).Raw({0xFF, 0x06, 0x01, 'A'});
    text.Delta(0).Raw({62, 100}).Delta(0).EndOfTrack();
    cases.push_back({"marker among the notes", MidiWriter::File(0, 960, {text}), 34, "meta event (type 0x06)"});
    MidiTrackWriter noteOff;
    noteOff.Delta(0).Tempo(500000).Delta(0).Raw({0x80, 60, 64}).Delta(0).EndOfTrack();
    cases.push_back({"note-off first", MidiWriter::File(0, 960, {noteOff}), 30, "a note-off"});
    // The track length 0x0000FF51 reads as a tempo event of 0 bytes to the game.
    std::vector<ChartEvent> many(21783, ChartEvent{1, 60, 100});
    cases.push_back({"track length that looks like a tempo", MidiWriter::File(0, 960, {MidiTrackWriter::Chart(many)}), 20,
                     "bytes the game's reader cannot read"});
    return cases;
}

TEST(ChartLayoutCheck, NamesTheFirstDeparture) {
    for (const DepartureCase& c : DepartureCases()) {
        const LayoutReport report = CheckBytes(c.bytes);
        ASSERT_TRUE(report.departure.has_value()) << c.name;
        EXPECT_EQ(report.departure->offset, c.offset) << c.name << ": " << report.departure->what;
        EXPECT_NE(report.departure->what.find(c.what), std::string::npos) << c.name << ": " << report.departure->what;
        EXPECT_FALSE(report.departure->readerEffect.empty()) << c.name;
    }
}

TEST(ChartLayoutCheck, AcceptsTheChartLayout) {
    MidiTrackWriter track;
    track.Delta(0).Raw({0xFF, 0x03, 0x02, 'O', 'k'}).Delta(0).TimeSignature(3).Delta(0).Tempo(500000);
    track.Delta(0).Raw({0x93, 60, 100}).Delta(480).TimeSignature(4).Delta(0).Raw({60, 0}).Delta(0).Raw({62, 100});
    track.Delta(0).EndOfTrack();
    const LayoutReport report = CheckBytes(MidiWriter::File(0, 960, {track}));
    EXPECT_FALSE(report.departure.has_value()) << report.departure->what;
    ASSERT_TRUE(report.readerData.has_value());
    EXPECT_EQ(report.readerData->noteCount, 2);
    EXPECT_EQ(report.fileNotes, (std::vector<ChartNote>{{0, 60}, {480, 62}}));
}

TEST(ChartLayoutCheck, ReportsWhatTheReaderReads) {
    const LayoutReport report = CheckBytes(BandFile());
    ASSERT_TRUE(report.departure.has_value());
    EXPECT_EQ(report.tempoCount, 2);
    EXPECT_EQ(report.fileMicroSecond, 600000u);
    EXPECT_EQ(report.fileNotes,
              (std::vector<ChartNote>{{0, 28}, {240 * 2, 64}, {461 * 2, 60}, {461 * 2, 67}, {462 * 2, 36}}));
    ASSERT_TRUE(report.readerData.has_value());
    // The reader lands on the second tempo's type byte after the first tempo's delta time, and reads that
    // event and the end of track as two notes; the real notes stand after the first end of track.
    EXPECT_EQ(report.readerData->microSecond, 600000);
    ASSERT_EQ(report.readerData->noteCount, 2);
    EXPECT_EQ(report.readerData->noteInfoList[0].ticks, 1920);
    EXPECT_EQ(report.readerData->noteInfoList[1].ticks, 1926);
}

std::vector<ChartNote> ReaderNotes(const ChartData& data, const std::vector<ChartNote>& expected) {
    // Pairs the reader's ticks with the expected keys, so that marks can be compared by key.
    std::vector<ChartNote> notes;
    for (std::size_t i = 0; i < data.noteInfoList.size(); ++i) {
        const uint8_t key = i < expected.size() ? expected[i].key : 0;
        EXPECT_EQ(data.noteInfoList[i].noteEvent, ChartReader::KeyMarks(key)) << "note " << i;
        notes.push_back(ChartNote{data.noteInfoList[i].ticks, key});
    }
    return notes;
}

TEST(ChartConverter, RoundTripKeepsNoteTimesAndKeys) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::size_t warnings;
    };
    MidiTrackWriter odd;
    odd.Delta(0).Tempo(450000).Delta(1).Raw({0x90, 60, 100}).Delta(2).Raw({62, 100}).Delta(3).Raw({64, 100});
    odd.Delta(0).EndOfTrack();
    MidiTrackWriter smpte;
    smpte.Delta(0).Tempo(500000).Delta(25).Raw({0x90, 60, 100}).Delta(50).Raw({62, 100}).Delta(0).EndOfTrack();
    std::vector<uint8_t> smpteBytes = MidiWriter::File(0, 0, {smpte});
    smpteBytes[12] = 0xE7; // 25 frames per second
    smpteBytes[13] = 0x02; // of 2 ticks: 50 ticks per second
    std::vector<ChartEvent> many(21783, ChartEvent{1, 60, 100});
    const Case cases[] = {
        {"format 1, two tempos, division 480", BandFile(), 1},
        {"division 7 rounds to the nearest tick", MidiWriter::File(0, 7, {odd}), 0},
        {"SMPTE division", smpteBytes, 1},
        {"already a chart", MidiWriter::Chart({{0, 28, 1}, {960, 4, 127}}), 0},
        {"track length that would look like a tempo", MidiWriter::File(0, 960, {MidiTrackWriter::Chart(many)}), 0},
    };
    for (const Case& c : cases) {
        const MidiFile original = MidiFile::Parse(c.bytes);
        const LayoutReport before = ChartLayoutCheck::Check(original, c.bytes);
        const ConvertedChart converted = ChartConverter::Convert(original);
        EXPECT_EQ(converted.warnings.size(), c.warnings) << c.name;

        const LayoutReport after = CheckBytes(converted.bytes);
        EXPECT_FALSE(after.departure.has_value()) << c.name << ": " << after.departure->what;
        const ChartData data = ChartReader::Read(converted.bytes, c.name);
        EXPECT_EQ(ReaderNotes(data, before.fileNotes), before.fileNotes) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(data.microSecond), before.fileMicroSecond) << c.name;
    }
}

TEST(ChartConverter, WritesTheChartLayoutByteForByte) {
    const ConvertedChart converted = ChartConverter::Convert(MidiFile::Parse(BandFile()));
    MidiTrackWriter expected;
    expected.Delta(0).TimeSignature(3).Delta(0).Tempo(600000);
    expected.Delta(0).Raw({0x90, 28, 100}).Delta(480).Raw({28, 0}).Delta(0).Raw({64, 90}).Delta(240).Raw({64, 0});
    expected.Delta(202).Raw({60, 80}).Delta(0).Raw({67, 70}).Delta(2).Raw({36, 127}).Delta(958).Raw({60, 0});
    expected.Delta(0).EndOfTrack();
    EXPECT_EQ(converted.bytes, MidiWriter::File(0, 960, {expected}));
    ASSERT_FALSE(converted.warnings.empty());
    EXPECT_NE(converted.warnings[0].find("dropped 1 later tempo event"), std::string::npos) << converted.warnings[0];
}

TEST(ChartConverter, RefusesNotesAChartCannotHoldWithTheReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason; // a part of the error
    };
    // A note, then `emptyEvents` empty text events `delta` ticks apart, then a second note.
    auto farNote = [](uint32_t microSecond, int emptyEvents, uint32_t delta) {
        MidiTrackWriter track;
        track.Delta(0).Tempo(microSecond).Delta(1).Raw({0x90, 60, 100});
        for (int i = 0; i < emptyEvents; ++i) {
            track.Delta(delta).Raw({0xFF, 0x01, 0x00});
        }
        return track.Delta(0).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    };
    std::vector<uint8_t> timecode = MidiWriter::File(0, 0xE801, {farNote(1, 1000, 0x0FFFFFFF)}); // 24 frames of 1 tick
    std::vector<uint8_t> timecodeNear = MidiWriter::File(0, 0xE801, {farNote(500000, 1, 1000)});
    const Case cases[] = {
        {"time code, a note past 64 bits of chart ticks", timecode, "a note lies beyond 2147483647 chart ticks"},
        {"one tick per quarter, a note 2^32 quarters out", MidiWriter::File(0, 1, {farNote(500000, 16, 0x0FFFFFFF)}),
         "a note lies beyond 2147483647 chart ticks"},
        {"a gap of 2^28 chart ticks", MidiWriter::File(0, 480, {farNote(500000, 1, 1u << 27)}),
         "a gap between notes is longer than 268435455 chart ticks"},
    };
    for (const Case& c : cases) {
        try {
            ChartConverter::Convert(MidiFile::Parse(c.bytes));
            ADD_FAILURE() << c.name << " was converted";
        } catch (const ChartConvertError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
        }
    }
    // The same layout near the start converts: 1,001 ticks at 24 ticks per second and 120 beats per minute.
    const ConvertedChart near = ChartConverter::Convert(MidiFile::Parse(timecodeNear));
    const ChartData data = ChartReader::Read(near.bytes, "near");
    ASSERT_EQ(data.noteInfoList.size(), 2u);
    EXPECT_EQ(data.noteInfoList[1].ticks, 80080);
}

TEST(MidiFile, ChartTicksStayWithinTheirBound) {
    struct Case {
        uint16_t division;
        int64_t tick;
        uint32_t microSecond;
        int64_t expected;
    };
    const Case cases[] = {
        {480, 1, 500000, 2},
        {7, 3, 500000, 411},                                  // 411.43 rounds down
        {0xE801, 24, 500000, 1920},                           // one second at 120 beats per minute
        {0xE801, int64_t{1} << 40, 1, MidiFile::MaxChartTicks}, // 4.4e19 would pass 64 bits
        {1, int64_t{1} << 62, 500000, MidiFile::MaxChartTicks},
        {0xE801, -5, 500000, 0},
    };
    for (const Case& c : cases) {
        const MidiFile file = MidiFile::Parse(MidiWriter::File(0, c.division, {MidiTrackWriter().Delta(0).EndOfTrack()}));
        EXPECT_EQ(file.ChartTicks(c.tick, c.microSecond), c.expected) << c.division << " " << c.tick;
    }
}

TEST(ChartConverter, RefusesFilesWithoutNotes) {
    MidiTrackWriter track;
    track.Delta(0).Tempo(500000).Delta(0).Raw({0x80, 60, 0}).Delta(0).EndOfTrack();
    EXPECT_THROW(ChartConverter::Convert(MidiFile::Parse(MidiWriter::File(0, 960, {track}))), ChartConvertError);
}

} // namespace
} // namespace orbeat
