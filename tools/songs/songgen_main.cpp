// orbeat-songgen: writes every chart (assets/Tracks/*_mid.mid) and every song arrangement
// (assets/Songs/*.mid) from the chart plan, in the styles of assets/Songs/ArrangerStyles.json. The
// output is the same byte for byte on every run.
//
//   orbeat-songgen <chart_plan.csv> <assets folder>

#include "Arranger.h"
#include "ChartComposer.h"
#include "ChartLayoutCheck.h"
#include "ChartPlan.h"
#include "MidiFile.h"
#include "SongMidi.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace orbeat::songs;

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error(temporary.string() + ": cannot write");
        }
    }
    std::filesystem::rename(temporary, path);
}

double Seconds(const ComposedChart& chart, int32_t tick) {
    return tick * (chart.tempoMicroseconds * 1e-6 / TicksPerBeat);
}

// Keeps the melody out of the last two bars and makes the song exactly `bars` bars long.
void FitToBars(ComposedChart& chart, int bars) {
    while (!chart.notes.empty() && chart.notes.back().tick >= (bars - 2) * chart.barTicks) {
        chart.notes.pop_back();
    }
    chart.lastNoteBar = chart.notes.back().tick / chart.barTicks;
    chart.endBar = bars;
}

// A melody chart for one of the game's own pieces, composed like a stage's.
ComposedChart PieceMelody(const std::string& name, int bpm, int32_t tempo, const std::string& cells,
                          const std::string& gaps, int notes, int bars) {
    ChartPlanEntry entry;
    entry.track = name;
    entry.genre = name;
    entry.bpm = bpm;
    entry.notes = notes;
    entry.phraseBars = 4;
    std::size_t start = 0;
    while (start < cells.size()) {
        const std::size_t space = cells.find(' ', start);
        const std::string cell = cells.substr(start, space == std::string::npos ? std::string::npos : space - start);
        const std::size_t colon = cell.find(':');
        entry.cells.emplace_back(cell.substr(0, colon), std::stoi(cell.substr(colon + 1)));
        start = space == std::string::npos ? cells.size() : space + 1;
    }
    start = 0;
    while (start < gaps.size()) {
        const std::size_t space = gaps.find(' ', start);
        entry.gaps.insert(gaps.substr(start, space == std::string::npos ? std::string::npos : space - start));
        start = space == std::string::npos ? gaps.size() : space + 1;
    }
    ComposedChart chart = ChartComposer::Compose(entry);
    chart.tempoMicroseconds = tempo;
    FitToBars(chart, bars);
    return chart;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orbeat-songgen <chart_plan.csv> <assets folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path assets = argv[2];
        const ArrangerStyles styles = ArrangerStyles::Load((assets / "Songs" / "ArrangerStyles.json").string());
        for (const ChartPlanEntry& entry : ChartPlan::Load(argv[1])) {
            const ComposedChart chart = ChartComposer::Compose(entry);
            const std::vector<uint8_t> bytes = SongMidi::ChartBytes(chart);
            const orbeat::LayoutReport report = orbeat::ChartLayoutCheck::Check(orbeat::MidiFile::Parse(bytes), bytes);
            if (report.departure) {
                throw std::runtime_error(entry.track + ": " + report.departure->what + " at byte " +
                                         std::to_string(report.departure->offset));
            }
            WriteFile(assets / "Tracks" / (entry.track + "_mid.mid"), bytes);
            // The special stage is the showpiece: its jazz gets a brass section and strings.
            const std::string style = entry.track == "StageSpecial0" ? "BigBand" : entry.genre;
            const Arrangement song = Arranger::Arrange(chart, styles.Find(style), entry.swing, entry.track);
            WriteFile(assets / "Songs" / (entry.track + ".mid"), SongMidi::ArrangementBytes(song));
            std::printf("%-14s %-13s %3d bpm %4zu notes  first %6.2f s  last %6.2f s  song %6.2f s\n",
                        entry.track.c_str(), entry.genre.c_str(), entry.bpm, chart.notes.size(),
                        Seconds(chart, chart.notes.front().tick), Seconds(chart, chart.notes.back().tick),
                        Seconds(chart, chart.endBar * chart.barTicks));
        }

        // The latency test: 42 bars of four beats at 92 per minute (168 beats).
        WriteFile(assets / "Songs" / "LatencyTest.mid",
                  SongMidi::ArrangementBytes(Arranger::Metronome(ChartPlan::TempoMicroseconds(92), 42)));
        // The ending: 92 bars at 97 per minute (368 beats); its clock counts 618556 microseconds a beat.
        const ComposedChart ending =
            PieceMelody("Ending", 97, 618556, "Q:3 E:4 Sa:1 Dq:1 R:1", "240 480 960+", 560, 92);
        WriteFile(assets / "Songs" / "Ending.mid",
                  SongMidi::ArrangementBytes(Arranger::Arrange(ending, styles.Find("Ending"), false, "Ending")));
        // The world map: a 16-bar loop at 94 per minute.
        const ComposedChart worldMap =
            PieceMelody("WorldMap", 94, ChartPlan::TempoMicroseconds(94), "Q:3 E:2 Dq:1", "480 960+", 60, 16);
        WriteFile(assets / "Songs" / "WorldMap.mid",
                  SongMidi::ArrangementBytes(Arranger::Arrange(worldMap, styles.Find("WorldMap"), false, "WorldMap")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbeat-songgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
