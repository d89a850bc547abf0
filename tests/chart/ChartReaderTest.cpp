#include "MidiWriter.h"

#include "chart/ChartReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace orbeat {
namespace {


ChartData Read(const std::vector<uint8_t>& bytes) { return ChartReader::Read(bytes, "Tracks/Stage0_mid"); }

ChartReadError ReadError(const std::vector<uint8_t>& bytes) {
    try {
        Read(bytes);
    } catch (const ChartReadError& error) {
        return error;
    }
    ADD_FAILURE() << "the chart was read without an error";
    return ChartReadError(ChartErrorKind::Truncated, "", "", 0);
}

std::vector<int32_t> Ticks(const ChartData& data) {
    std::vector<int32_t> ticks;
    for (const NoteInfo& note : data.noteInfoList) {
        ticks.push_back(note.ticks);
    }
    return ticks;
}

TEST(ChartReader, OneNoteWithItsNoteOff) {
    const ChartData data = Read(MidiWriter::Chart({{0, 60, 100}, {480, 60, 0}}));
    ASSERT_EQ(data.noteCount, 1);
    ASSERT_EQ(data.noteInfoList.size(), 1u);
    EXPECT_EQ(data.noteInfoList[0].ticks, 0);
    EXPECT_EQ(data.noteInfoList[0].noteEvent, NoteEvent::None);
}

TEST(ChartReader, TempoGivesSpeedFactorAndBpm) {
    // 0x07 0xA1 0x20 = 500000 microseconds per quarter note: 120 beats per minute.
    const ChartData data = Read(MidiWriter::Chart({{0, 60, 100}}, 500000));
    EXPECT_EQ(data.microSecond, 500000);
    EXPECT_EQ(data.speedFactor, 4.0f);
    EXPECT_EQ(data.bPM, 1.2f);
    EXPECT_EQ(data.tickFactor, 0.0020833334f);

    const ChartData slow = Read(MidiWriter::Chart({{0, 60, 100}}, 600000));
    EXPECT_EQ(slow.speedFactor, 2000000.0f / 600000.0f);
    EXPECT_EQ(slow.bPM, 1.0f);
}

struct DeltaCase {
    std::vector<uint8_t> bytes;
    int32_t ticks;
};

class ChartDeltaTime : public testing::TestWithParam<DeltaCase> {};

// The delta time after the tempo sets the first note's tick; the same bytes after a note advance the
// next note by as much.
TEST_P(ChartDeltaTime, DecodesVariableLengthQuantity) {
    const DeltaCase& c = GetParam();
    MidiTrackWriter track;
    track.Delta(0).Tempo(500000);
    track.bytes.insert(track.bytes.end(), c.bytes.begin(), c.bytes.end());
    track.Raw({0x90, 60, 100});
    track.bytes.insert(track.bytes.end(), c.bytes.begin(), c.bytes.end());
    track.Raw({62, 100}).Delta(0).EndOfTrack();
    const ChartData data = Read(MidiWriter::File(0, 960, {track}));
    EXPECT_EQ(Ticks(data), (std::vector<int32_t>{c.ticks, 2 * c.ticks}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChartDeltaTime,
                         testing::Values(DeltaCase{{0x00}, 0}, DeltaCase{{0x7F}, 127}, DeltaCase{{0x83, 0x60}, 480},
                                         DeltaCase{{0x81, 0x80, 0x00}, 16384},
                                         DeltaCase{{0xBF, 0xFF, 0xFF, 0x7F}, 0x07FFFFFF}));

TEST(ChartReader, KeyMarks) {
    for (int32_t key = 0; key < 128; ++key) {
        const bool corner = key == 4 || key == 16 || key == 28 || key == 40 || key == 52 || key == 64 ||
                            key == 76 || key == 88 || key == 100 || key == 112 || key == 124;
        const bool elevUp = key >= 24 && key <= 35;
        const NoteEvent expected = (corner ? NoteEvent::ForcedCorner : NoteEvent::None) |
                                   (elevUp ? NoteEvent::ForcedElevUp : NoteEvent::None);
        EXPECT_EQ(ChartReader::KeyMarks(key), expected) << "key " << key;
    }
    EXPECT_EQ(static_cast<int32_t>(ChartReader::KeyMarks(28)), 3);

    const ChartData data = Read(MidiWriter::Chart({{0, 4, 90}, {10, 24, 90}, {10, 28, 90}, {10, 35, 90}, {10, 60, 90}}));
    ASSERT_EQ(data.noteCount, 5);
    EXPECT_EQ(data.noteInfoList[0].noteEvent, NoteEvent::ForcedCorner);
    EXPECT_EQ(data.noteInfoList[1].noteEvent, NoteEvent::ForcedElevUp);
    EXPECT_EQ(data.noteInfoList[2].noteEvent, NoteEvent::ForcedCorner | NoteEvent::ForcedElevUp);
    EXPECT_EQ(data.noteInfoList[3].noteEvent, NoteEvent::ForcedElevUp);
    EXPECT_EQ(data.noteInfoList[4].noteEvent, NoteEvent::None);
}

TEST(ChartReader, NoteOffsOnlyAdvanceTheTickCount) {
    // Two overlapping notes, a chord at 960 and note-offs in between; channel and velocity do not matter.
    const ChartData data = Read(MidiWriter::Chart(
        {{240, 60, 100}, {240, 62, 1}, {240, 60, 0}, {240, 64, 127}, {0, 67, 50}, {480, 62, 0}, {0, 64, 0}}));
    EXPECT_EQ(Ticks(data), (std::vector<int32_t>{240, 480, 960, 960}));
    EXPECT_EQ(data.noteCount, 4);
}

TEST(ChartReader, FirstNoteStatusByteIsSteppedOverWhateverItIs) {
    MidiTrackWriter track;
    track.Delta(0).Tempo(500000).Delta(0).Raw({0x9F, 60, 100, 0x00, 61, 100}).Delta(0).EndOfTrack();
    EXPECT_EQ(Read(MidiWriter::File(0, 960, {track})).noteCount, 2);
}

TEST(ChartReader, NeverReadsTheDivision) {
    const std::vector<ChartEvent> events{{0, 60, 100}, {480, 62, 100}};
    EXPECT_EQ(Ticks(Read(MidiWriter::File(0, 480, {MidiTrackWriter::Chart(events)}))), (std::vector<int32_t>{0, 480}));
}

TEST(ChartReader, TimeSignatureNumeratorDecidesFourBeats) {
    for (const uint8_t numerator : {3, 4, 6}) {
        MidiTrackWriter track;
        track.Delta(0).TimeSignature(numerator).Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(0).EndOfTrack();
        EXPECT_EQ(Read(MidiWriter::File(0, 960, {track})).isFourBeats, numerator == 4) << int{numerator};
    }
    EXPECT_FALSE(Read(MidiWriter::Chart({{0, 60, 100}})).isFourBeats);
}

TEST(ChartReader, TimeSignatureAmongTheNotesIsSteppedOver) {
    MidiTrackWriter track;
    track.Delta(0).TimeSignature(3).Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(480);
    track.TimeSignature(4).Delta(0).Raw({62, 100}).Delta(0).EndOfTrack();
    const ChartData data = Read(MidiWriter::File(0, 960, {track}));
    EXPECT_EQ(Ticks(data), (std::vector<int32_t>{0, 480}));
    EXPECT_TRUE(data.isFourBeats);
}

TEST(ChartReader, UnknownMetaEventsBeforeTheTempoAreSkipped) {
    MidiTrackWriter track;
    track.Delta(0).Raw({0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'}).Delta(0).Raw({0xC0, 0x05});
    track.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(0).EndOfTrack();
    EXPECT_EQ(Read(MidiWriter::File(0, 960, {track})).noteCount, 1);
}

TEST(ChartReader, SecondTempoOverwritesTheTempoAndRestartsTheTickCount) {
    // The status byte after the second tempo's delta time is stepped over like the first note's.
    MidiTrackWriter track;
    track.Delta(0).Tempo(500000).Delta(960).Raw({0x90, 60, 100}).Delta(960).Tempo(1000000);
    track.Delta(100).Raw({0x90, 62, 100}).Delta(50).Raw({64, 100}).Delta(0).EndOfTrack();
    const ChartData data = Read(MidiWriter::File(0, 960, {track}));
    EXPECT_EQ(Ticks(data), (std::vector<int32_t>{960, 100, 150}));
    EXPECT_EQ(data.microSecond, 1000000);
    EXPECT_EQ(data.speedFactor, 2.0f);
}

TEST(ChartReader, StopsAtTheFirstEndOfTrack) {
    MidiTrackWriter first;
    first.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100}).Delta(0).EndOfTrack();
    MidiTrackWriter second;
    second.Delta(0).Raw({0x90, 62, 100}).Delta(480).Raw({64, 100}).Delta(0).EndOfTrack();
    EXPECT_EQ(Read(MidiWriter::File(1, 960, {first, second})).noteCount, 1);
}

TEST(ChartReader, BounceCheckCountsTheFirstThirtyNotes) {
    struct Case {
        std::vector<int32_t> swungIndices;
        int32_t noteCount;
        bool expected;
    };
    const Case cases[] = {
        {{0, 5, 29}, 30, true},    // three among the first thirty
        {{3, 7}, 30, false},       // two are not enough
        {{3, 7, 30}, 40, false},   // the 31st note is not counted
        {{0, 1, 2}, 3, true},      // fewer than thirty notes
        {{0, 1}, 2, false},
    };
    for (const Case& c : cases) {
        std::vector<NoteInfo> notes;
        for (int32_t i = 0; i < c.noteCount; ++i) {
            const bool swung = std::find(c.swungIndices.begin(), c.swungIndices.end(), i) != c.swungIndices.end();
            notes.push_back(NoteInfo{960 * (i + 1) + (swung ? 640 : 320), NoteEvent::None});
        }
        EXPECT_EQ(ChartReader::EightBounceCheck(notes), c.expected) << c.noteCount << " notes";
    }
    EXPECT_TRUE(Read(MidiWriter::Chart({{640, 60, 100}, {960, 60, 100}, {960, 60, 100}})).isEighthBounce);
    EXPECT_FALSE(Read(MidiWriter::Chart({{640, 60, 100}, {960, 60, 100}, {1280, 60, 100}})).isEighthBounce);
}

TEST(ChartReader, ResourcePaths) {
    EXPECT_EQ(ChartReader::ResourcePath(TrackType::Stage, 0), "Tracks/Stage0_mid");
    EXPECT_EQ(ChartReader::ResourcePath(TrackType::Stage, 49), "Tracks/Stage49_mid");
    EXPECT_EQ(ChartReader::ResourcePath(TrackType::Tutorial, 3), "Tracks/Tutorial3_mid");
    EXPECT_EQ(ChartReader::ResourcePath(TrackType::Special, 0), "Tracks/StageSpecial0_mid");
    EXPECT_EQ(ChartReader::ResourcePath(TrackType::Latency, 7), "Tracks/Stage7_mid");
}

struct ErrorCase {
    const char* name;
    std::vector<uint8_t> bytes;
    ChartErrorKind kind;
    std::size_t offset;
};

std::vector<uint8_t> WithTrack(const MidiTrackWriter& track) { return MidiWriter::File(0, 960, {track}); }

std::vector<ErrorCase> ErrorCases() {
    // Events start at byte 22, after the header chunk and the track chunk header.
    constexpr std::size_t events = 22;
    std::vector<ErrorCase> cases;
    cases.push_back({"zero tempo", WithTrack(MidiTrackWriter().Delta(0).Tempo(0).Delta(0).Raw({0x90, 60, 1}).Delta(0).EndOfTrack()),
                     ChartErrorKind::BadTempo, events + 1});
    cases.push_back({"empty tempo", WithTrack(MidiTrackWriter().Delta(0).Raw({0xFF, 0x51, 0x00, 0x00, 0x90, 60, 1, 0}).EndOfTrack()),
                     ChartErrorKind::BadTempo, events + 1});
    cases.push_back({"negative tempo",
                     WithTrack(MidiTrackWriter().Delta(0).Raw({0xFF, 0x51, 0x04, 0x80, 0, 0, 0, 0, 0x90, 60, 1, 0}).EndOfTrack()),
                     ChartErrorKind::BadTempo, events + 1});
    cases.push_back({"five-byte tempo",
                     WithTrack(MidiTrackWriter().Delta(0).Raw({0xFF, 0x51, 0x05, 0, 0, 7, 0xA1, 0x20, 0, 0x90, 60, 1, 0}).EndOfTrack()),
                     ChartErrorKind::BadTempo, events + 1});
    cases.push_back({"five-byte delta time",
                     WithTrack(MidiTrackWriter().Delta(0).Tempo(500000).Raw({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1, 0}).EndOfTrack()),
                     ChartErrorKind::DeltaTimeTooLong, events + 7});
    MidiTrackWriter overflow;
    overflow.Delta(0).Tempo(500000).Delta(0).Raw({0x90});
    for (int i = 0; i < 9; ++i) {
        overflow.Raw({60, 100}).Delta(0x0FFFFFFF);
    }
    overflow.Raw({60, 100}).Delta(0).EndOfTrack();
    cases.push_back({"tick overflow", WithTrack(overflow), ChartErrorKind::TickOverflow, events + 9 + 8 * 6});
    cases.push_back({"end of track before the tempo",
                     WithTrack(MidiTrackWriter().Delta(0).EndOfTrack().Delta(0).Tempo(500000)), ChartErrorKind::MissingTempo,
                     events + 1});
    return cases;
}

TEST(ChartReader, RefusesBrokenCharts) {
    for (const ErrorCase& c : ErrorCases()) {
        const ChartReadError error = ReadError(c.bytes);
        EXPECT_EQ(error.Kind(), c.kind) << c.name;
        EXPECT_EQ(error.Offset(), c.offset) << c.name;
        EXPECT_EQ(error.ResourceName(), "Tracks/Stage0_mid") << c.name;
    }
}

TEST(ChartReader, ChartCutAnywhereGivesTheTypedError) {
    MidiTrackWriter track;
    track.Delta(0).TimeSignature(4).Delta(0).Tempo(500000).Delta(480);
    track.Raw({0x90, 28, 100}).Delta(16384).Raw({28, 0}).Delta(200).Raw({64, 90}).Delta(0).EndOfTrack();
    const std::vector<uint8_t> whole = WithTrack(track);
    ASSERT_EQ(Read(whole).noteCount, 2);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const ChartReadError error = ReadError(cut);
        EXPECT_LE(error.Offset(), length) << "cut at " << length;
        EXPECT_NE(std::string(error.what()).find("Tracks/Stage0_mid: "), std::string::npos);
        EXPECT_TRUE(error.Kind() == ChartErrorKind::Truncated || error.Kind() == ChartErrorKind::MissingEndOfTrack)
            << "cut at " << length << ": " << error.what();
    }
}

} // namespace
} // namespace orbeat
