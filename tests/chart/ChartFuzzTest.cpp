#include "MidiWriter.h"

#include "ChartConvertError.h"
#include "ChartConverter.h"
#include "ChartLayoutCheck.h"
#include "MidiFile.h"
#include "MidiParseError.h"
#include "chart/ChartReader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace orbeat {
namespace {


// 24 frames per second (-24 in the high byte) of 1 tick each.
constexpr uint16_t SmpteDivision24x1 = 0xE801;

struct Seed {
    uint16_t format;
    uint16_t division;
    std::vector<MidiTrackWriter> tracks;
};

std::vector<uint8_t> FileBytes(const Seed& seed) {
    return seed.tracks.size() == 1 ? MidiWriter::File(seed.format, seed.division, {seed.tracks[0]})
                                   : MidiWriter::File(seed.format, seed.division, {seed.tracks[0], seed.tracks[1]});
}

std::vector<Seed> Seeds() {
    MidiTrackWriter chart;
    chart.Delta(0).TimeSignature(4).Delta(0).Tempo(500000).Delta(0x83).Raw({0x60, 0x90, 28, 100});
    chart.Delta(16384).Raw({28, 0}).Delta(640).Raw({64, 90}).Delta(0).Raw({64, 0}).Delta(0).EndOfTrack();
    MidiTrackWriter conductor;
    conductor.Delta(0).Raw({0xFF, 0x03, 0x03, 'O', 'r', 'b'}).Delta(0).Tempo(400000).Delta(960).Tempo(300000);
    conductor.Delta(0).EndOfTrack();
    MidiTrackWriter band;
    band.Delta(0).Raw({0xF0, 0x03, 0x7E, 0x7F, 0xF7}).Delta(0).Raw({0xC1, 0x05, 0x00, 0xB1, 0x07, 0x64});
    band.Delta(0).Raw({0x91, 60, 100}).Delta(120).Raw({60, 0, 0x00, 0xE1, 0x00, 0x40}).Delta(5).Raw({0x81, 62, 30});
    band.Delta(0).EndOfTrack();
    // Time code at 24 frames of 1 tick and 1 microsecond per quarter note: a note near the start, then,
    // after a thousand empty text events of the longest delta each, a note about 1.1e19 chart ticks out,
    // past what 64 bits hold.
    MidiTrackWriter timecode;
    timecode.Delta(0).Tempo(1).Delta(1).Raw({0x90, 60, 100});
    for (int i = 0; i < 1000; ++i) {
        timecode.Delta(0x0FFFFFFF).Raw({0xFF, 0x01, 0x00});
    }
    timecode.Delta(0).Raw({0x90, 62, 100}).Delta(0).EndOfTrack();
    // One tick per quarter note: notes some 2^32 ticks out lie far beyond what a chart can hold.
    MidiTrackWriter farTicks;
    farTicks.Delta(0).Tempo(500000).Delta(0).Raw({0x90, 60, 100});
    for (int i = 0; i < 16; ++i) {
        farTicks.Delta(0x0FFFFFFF).Raw({62, 100});
    }
    farTicks.Delta(0).EndOfTrack();
    return {{0, 960, {chart}},
            {1, 480, {conductor, band}},
            {0, 960, {MidiTrackWriter::Chart({{0, 60, 100}, {480, 62, 100}, {0, 60, 0}})}},
            {0, SmpteDivision24x1, {timecode}},
            {0, 1, {farTicks}}};
}

// Runs every reader over the bytes; only their own error types may come out.
void Exercise(const std::vector<uint8_t>& bytes) {
    try {
        const ChartData data = ChartReader::Read(bytes, "fuzz");
        ASSERT_EQ(static_cast<std::size_t>(data.noteCount), data.noteInfoList.size());
        ASSERT_GT(data.microSecond, 0);
    } catch (const ChartReadError& error) {
        ASSERT_LE(error.Offset(), bytes.size());
    }
    MidiFile file;
    try {
        file = MidiFile::Parse(bytes);
    } catch (const MidiParseError& error) {
        ASSERT_LE(error.Offset(), bytes.size());
        return;
    }
    ChartLayoutCheck::Check(file, bytes);
    try {
        const ConvertedChart converted = ChartConverter::Convert(file);
        const LayoutReport report = ChartLayoutCheck::Check(MidiFile::Parse(converted.bytes), converted.bytes);
        ASSERT_FALSE(report.departure.has_value()) << report.departure->what;
    } catch (const ChartConvertError&) {
    }
}

TEST(ChartFuzz, MutatedAndRandomInputsNeverEscapeTheTypedErrors) {
    std::mt19937 random(20240611);
    const std::vector<Seed> seeds = Seeds();
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const uint8_t interesting[] = {0x00, 0x7F, 0x80, 0x81, 0x90, 0xB0, 0xF0, 0xF7, 0xFF, 0x51, 0x58, 0x2F};
    for (int round = 0; round < 4000; ++round) {
        // Even rounds mutate one track's events and keep the chunk lengths right, so that the general
        // parser gets past the chunks; odd rounds mutate the whole file.
        Seed seed = seeds[pick(seeds.size())];
        std::vector<uint8_t>& target = seed.tracks[pick(seed.tracks.size())].bytes;
        std::vector<uint8_t> file = FileBytes(seed);
        std::vector<uint8_t>& bytes = round % 2 == 0 ? target : file;
        const int mutations = 1 + static_cast<int>(pick(round % 2 == 0 ? 2 : 4));
        for (int m = 0; m < mutations && !bytes.empty(); ++m) {
            const std::size_t at = pick(bytes.size());
            switch (pick(5)) {
            case 0:
                bytes[at] = static_cast<uint8_t>(pick(256));
                break;
            case 1:
                bytes[at] = interesting[pick(sizeof interesting)];
                break;
            case 2:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), interesting[pick(sizeof interesting)]);
                break;
            case 3:
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                bytes.resize(at);
                break;
            }
        }
        Exercise(round % 2 == 0 ? FileBytes(seed) : file);
        if (HasFatalFailure()) {
            return;
        }
    }
    for (int round = 0; round < 1000; ++round) {
        std::vector<uint8_t> bytes(pick(64));
        for (uint8_t& b : bytes) {
            b = round % 2 == 0 ? static_cast<uint8_t>(pick(256)) : interesting[pick(sizeof interesting)];
        }
        if (round % 4 == 1) {
            const std::vector<uint8_t> header = MidiWriter::File(0, 960, {MidiTrackWriter().Raw({0x00})});
            bytes.insert(bytes.begin(), header.begin(), header.end() - 1);
        }
        Exercise(bytes);
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace orbeat
