// Every packaged chart, read through the game's own reader, against what the chart plan says it holds;
// and every arrangement against its chart.

#include "Arrangement.h"
#include "ChartLayoutCheck.h"
#include "ChartPlan.h"
#include "ComposedChart.h"
#include "MidiFile.h"
#include "MidiParseError.h"
#include "MidiSong.h"
#include "core/GameTypes.h"
#include "chart/ChartReader.h"
#include "chart/SongCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace orbeat {
namespace {

using songs::ChartPlan;
using songs::ChartPlanEntry;

// A file that cannot be opened gives an empty vector and no error, so callers have to check for
// that. Binary mode keeps the bytes from being translated on platforms that convert line ends.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The plan supplies the parameters of the suite below, which are gathered while tests are being
// registered. An exception there would end the program before any test could report it, so a
// failed load becomes an empty plan here and is reported by the first ChartPlanTest, which loads
// the file again.
std::vector<ChartPlanEntry> PlanOrEmpty() {
    try {
        return ChartPlan::Load(ORBEAT_SONG_PLAN);
    } catch (const std::exception&) {
        return {};
    }
}

const std::vector<ChartPlanEntry>& Plan() {
    // Loaded on the first call and kept for the whole run, so iterators taken from separate calls
    // to Plan() belong to the same vector and may be compared.
    static const std::vector<ChartPlanEntry> plan = PlanOrEmpty();
    return plan;
}

TrackType TrackTypeOf(const std::string& family) {
    if (family == "Tutorial") {
        return TrackType::Tutorial;
    }
    // Any family other than the two named counts as a stage, so a misspelt one is not caught here
    // but by the comparison of resource paths.
    return family == "StageSpecial" ? TrackType::Special : TrackType::Stage;
}

SongGenre GenreOf(const std::string& name) {
    static const std::map<std::string, SongGenre> genres{
        {"Rock", SongGenre::Rock},         {"Funk", SongGenre::Funk},
        {"Jazz", SongGenre::Jazz},         {"Edm", SongGenre::Edm},
        {"Acoustic", SongGenre::Acoustic}, {"Piano", SongGenre::Piano},
        {"WorldMusic", SongGenre::WorldMusic}, {"Acoustic_Easy", SongGenre::Acoustic_Easy},
        {"Piano_Easy", SongGenre::Piano_Easy}};
    const auto found = genres.find(name);
    // A genre name missing from the map becomes Unknown, which then fails against the catalogue's
    // genre for that track.
    return found == genres.end() ? SongGenre::Unknown : found->second;
}

// What a chart shows when read by the game.
struct ChartFigures {
    int corners = 0;
    int holds = 0;
    int both = 0;
    int freezes = 0;
    std::set<std::string> gaps;
};

ChartFigures Figures(const ChartData& chart) {
    ChartFigures figures;
    const std::vector<NoteInfo>& notes = chart.noteInfoList;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool corner = HasFlag(notes[i].noteEvent, NoteEvent::ForcedCorner);
        const bool hold = HasFlag(notes[i].noteEvent, NoteEvent::ForcedElevUp);
        // A note with both flags goes into neither corners nor holds but into its own counter, so
        // the three never count a note twice.
        figures.corners += corner && !hold ? 1 : 0;
        figures.holds += hold && !corner ? 1 : 0;
        figures.both += corner && hold ? 1 : 0;
        // Gaps lie between neighbours, so the last note has none. Freezes are counted one by one,
        // while the other kinds are only collected as a set, matching how the plan lists them.
        if (i + 1 < notes.size()) {
            const std::string kind = ChartPlan::GapKind(notes[i + 1].ticks - notes[i].ticks);
            if (kind == "freeze") {
                ++figures.freezes;
            } else {
                figures.gaps.insert(kind);
            }
        }
    }
    return figures;
}

TEST(ChartPlanTest, CoversEveryStageTutorialAndTheSpecialStageOnce) {
    ASSERT_NO_THROW(ChartPlan::Load(ORBEAT_SONG_PLAN));
    std::set<std::string> expected;
    for (int i = 0; i < stageTrackCount; ++i) {
        expected.insert("Stage" + std::to_string(i));
    }
    for (int i = 0; i < tutorialTrackCount; ++i) {
        expected.insert("Tutorial" + std::to_string(i));
    }
    expected.insert("StageSpecial0");
    std::multiset<std::string> tracks;
    for (const ChartPlanEntry& entry : Plan()) {
        tracks.insert(entry.track);
    }
    // The set comparison finds missing and unexpected tracks but hides repeats; the size of the
    // multiset then exposes a track listed twice.
    EXPECT_EQ(std::set<std::string>(tracks.begin(), tracks.end()), expected);
    EXPECT_EQ(tracks.size(), expected.size());
}

TEST(ChartPlanTest, TutorialsTeachOneThingAfterAnother) {
    struct Lesson {
        const char* track;
        std::set<std::string> gaps;
        bool holds;
        bool corners;
        bool freezes;
    };
    const Lesson lessons[] = {
        {"Tutorial0", {"960+"}, false, false, false},
        {"Tutorial1", {"480", "960+"}, false, false, true},
        {"Tutorial2", {"480", "960+"}, false, true, true},
        {"Tutorial3", {"480", "960+"}, true, false, true},
        {"Tutorial4", {"240", "480", "640", "720", "960+"}, true, true, true},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.track);
        const auto entry = std::find_if(Plan().begin(), Plan().end(),
                                        [&](const ChartPlanEntry& e) { return e.track == lesson.track; });
        // Has to stop the test, because the lines below dereference the iterator.
        ASSERT_NE(entry, Plan().end());
        EXPECT_EQ(entry->gaps, lesson.gaps);
        EXPECT_EQ(entry->holds > 0, lesson.holds);
        EXPECT_EQ(entry->corners > 0, lesson.corners);
        EXPECT_EQ(entry->freezes > 0, lesson.freezes);
    }
}

TEST(ChartPlanTest, DifficultyRisesFromWorldToWorld) {
    // Per world of ten stages: notes per second of play, holds, corners and sixteenth use.
    constexpr int worlds = stageTrackCount / stagesPerWorld;
    double density[worlds] = {};
    int holds[worlds] = {};
    int corners[worlds] = {};
    int sixteenths[worlds] = {};
    for (const ChartPlanEntry& entry : Plan()) {
        const auto [family, number] = ChartPlan::SplitTrackName(entry.track);
        // StageSpecial0 splits into the family StageSpecial, so it is left out along with the
        // tutorials and cannot distort the world it would be numbered into.
        if (family != "Stage") {
            continue;
        }
        const songs::MidiSong song =
            songs::MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Tracks/" + entry.track + "_mid.mid");
        std::vector<double> onsets;
        for (const songs::MidiEvent& e : song.events) {
            if (e.IsNoteOn()) {
                onsets.push_back(e.seconds);
            }
        }
        // The rate divides by the time from first to last onset, which a single note would make
        // zero.
        ASSERT_GE(onsets.size(), 2u) << entry.track;
        const int world = number / stagesPerWorld;
        // Each stage adds a tenth of its own rate, so the sum is the world's mean. A stage with
        // 120 notes over 60 seconds adds 2 / 10 = 0.2. This counts on the plan listing every stage
        // exactly once.
        density[world] += onsets.size() / (onsets.back() - onsets.front()) / stagesPerWorld;
        holds[world] += entry.holds;
        corners[world] += entry.corners;
        // Counts the stages that use the shortest gap, not how often they use it.
        sixteenths[world] += entry.gaps.count("240") > 0 ? 1 : 0;
    }
    for (int world = 1; world < worlds; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        EXPECT_GT(density[world], density[world - 1]);
        EXPECT_GT(holds[world], holds[world - 1]);
        EXPECT_GT(corners[world], corners[world - 1]);
        // Sixteenth use may stay level between worlds, unlike the other three figures, which must
        // rise strictly.
        EXPECT_GE(sixteenths[world], sixteenths[world - 1]);
    }
}

class PackagedChartTest : public testing::TestWithParam<ChartPlanEntry> {};

TEST_P(PackagedChartTest, ReadsAsThePlanSays) {
    const ChartPlanEntry& entry = GetParam();
    const auto [family, number] = ChartPlan::SplitTrackName(entry.track);
    const TrackType trackType = TrackTypeOf(family);
    const std::string resource = ChartReader::ResourcePath(trackType, number);
    // Ties the plan's track name to the path the game itself builds, so that the file checked
    // below is the one the game would load.
    ASSERT_EQ(resource, "Tracks/" + entry.track + "_mid");
    const std::vector<uint8_t> bytes = ReadBytes(std::string(ORBEAT_ASSETS_DIR) + "/" + resource + ".mid");
    ASSERT_FALSE(bytes.empty()) << resource;

    // The layout check, which also runs the game's reader and compares its notes with the file's.
    const LayoutReport report = ChartLayoutCheck::Check(MidiFile::Parse(bytes), bytes);
    // The streamed text is evaluated only when the expectation fails, which is when departure
    // holds a value to dereference.
    EXPECT_FALSE(report.departure.has_value()) << report.departure->what << " at byte " << report.departure->offset;
    EXPECT_TRUE(report.readerData.has_value()) << report.readerError;
    ChartData chart;
    // The macro runs its statement in a block of its own, so the chart is declared outside to
    // outlive it.
    ASSERT_NO_THROW(chart = ChartReader::Read(bytes, resource));

    const SongInfo song = SongCatalogue::GetSongInfo(number, trackType);
    // Three sources have to agree from here on: the plan, the catalogue and the chart itself. A
    // tempo or metre changed in one of them needs the same change in the others.
    EXPECT_EQ(song.bPM, entry.bpm);
    EXPECT_EQ(song.songGenre, GenreOf(entry.genre));
    EXPECT_EQ(song.isThreeBeat, entry.beatsPerBar == 3);
    EXPECT_EQ(chart.microSecond, ChartPlan::TempoMicroseconds(entry.bpm));
    EXPECT_EQ(chart.isFourBeats, entry.beatsPerBar == 4);
    EXPECT_EQ(chart.isEighthBounce, entry.swing);

    EXPECT_EQ(chart.noteCount, entry.notes);
    const ChartFigures figures = Figures(chart);
    EXPECT_EQ(figures.corners, entry.corners);
    EXPECT_EQ(figures.holds, entry.holds);
    // Keeps the two counts above complete: with no note carrying both flags, every corner and
    // every hold is in its own figure.
    EXPECT_EQ(figures.both, 0);
    EXPECT_EQ(figures.freezes, entry.freezes);
    EXPECT_EQ(figures.gaps, entry.gaps);

    // Judging starts on the last count-in beat: the first note comes after a whole bar.
    ASSERT_FALSE(chart.noteInfoList.empty());
    EXPECT_GE(chart.noteInfoList.front().ticks, entry.beatsPerBar * songs::TicksPerBeat);
    // A hold lasts until the next note, which must be an ordinary end, and neither too short nor a freeze.
    const std::vector<NoteInfo>& notes = chart.noteInfoList;
    // Writing i + 1 < size avoids the unsigned wrap of size - 1 on an empty list, and leaves the
    // last note to the check after the loop.
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        if (HasFlag(notes[i].noteEvent, NoteEvent::ForcedElevUp)) {
            SCOPED_TRACE("hold at tick " + std::to_string(notes[i].ticks));
            // This also rules out two holds in a row, since the note ending the first would itself
            // be one.
            EXPECT_EQ(notes[i + 1].noteEvent, NoteEvent::None);
            EXPECT_GE(notes[i + 1].ticks - notes[i].ticks, 480);
            EXPECT_LT(notes[i + 1].ticks - notes[i].ticks, 1680);
        }
    }
    // No note follows the last one, so a hold there would have nothing to end it.
    EXPECT_FALSE(HasFlag(notes.back().noteEvent, NoteEvent::ForcedElevUp));
}

TEST_P(PackagedChartTest, ArrangementLeadPlaysExactlyTheChartOnsets) {
    const ChartPlanEntry& entry = GetParam();
    const songs::MidiSong chart =
        songs::MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Tracks/" + entry.track + "_mid.mid");
    const songs::MidiSong song =
        songs::MidiSong::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/" + entry.track + ".mid");
    std::vector<int32_t> chartTicks;
    for (const songs::MidiEvent& e : chart.events) {
        if (e.IsNoteOn()) {
            chartTicks.push_back(e.tick);
        }
    }
    const int lead = song.TrackIndex(songs::LeadTrackName);
    // The index is compared with each event's track below, so the test stops if the song has no
    // lead track.
    ASSERT_GE(lead, 0);
    std::vector<int32_t> leadTicks;
    bool soundAtZero = false;
    for (const songs::MidiEvent& e : song.events) {
        if (e.IsNoteOn() && e.track == lead) {
            leadTicks.push_back(e.tick);
        }
        // Any track may supply this sound. The lead cannot, as it has to match the chart, whose
        // first note comes after a whole bar.
        soundAtZero = soundAtZero || (e.IsNoteOn() && e.tick == 0);
    }
    // The vectors are compared in order and with repeats, so an extra, missing or shifted lead
    // note fails.
    EXPECT_EQ(leadTicks, chartTicks);
    EXPECT_TRUE(soundAtZero) << "the song must sound from its first sample";
    // With a single tempo, ticks and seconds stay in one fixed ratio for the whole song, and the
    // chart's one tempo value is enough to follow it.
    ASSERT_EQ(song.tempos.size(), 1u);
    EXPECT_EQ(song.tempos[0].second, ChartPlan::TempoMicroseconds(entry.bpm));
    ASSERT_EQ(song.meters.size(), 1u);
    EXPECT_EQ(song.meters[0].second, entry.beatsPerBar);

    // The song goes on for at least two bars after the last note.
    const int32_t barTicks = entry.beatsPerBar * songs::TicksPerBeat;
    // Integer division gives the bar of the last note, counted from 0. If that is bar 10, the song
    // must reach the start of bar 13, which leaves bars 11 and 12 whole.
    EXPECT_GE(song.endTick, (chartTicks.back() / barTicks + 3) * barTicks);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    const bool isTutorial = entry.track.rfind("Tutorial", 0) == 0;
    EXPECT_GE(song.endSeconds, isTutorial ? 30.0 : 60.0);
    EXPECT_LE(song.endSeconds, isTutorial ? 60.0 : 150.0);
}

// Makes the track part of the test's name, as in ReadsAsThePlanSays/Stage38. The test framework
// requires these names to be unique, and so the plan's tracks too.
std::string TrackName(const testing::TestParamInfo<ChartPlanEntry>& info) {
    return info.param.track;
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, PackagedChartTest, testing::ValuesIn(Plan()), TrackName);

// The layout check on a packaged chart and on bytes that depart from it: a file it cannot parse or whose
// layout the game would misread is refused.
std::string LayoutProblem(const std::vector<uint8_t>& bytes) {
    try {
        const LayoutReport report = ChartLayoutCheck::Check(MidiFile::Parse(bytes), bytes);
        // An empty result means the bytes were accepted. Departures from the layout and parse
        // errors both come back as text, while any other exception passes through to the test.
        return report.departure ? report.departure->what : "";
    } catch (const MidiParseError& error) {
        return error.what();
    }
}

TEST(ChartLayoutTest, RefusesWhatTheGameWouldMisread) {
    const std::vector<uint8_t> good = ReadBytes(std::string(ORBEAT_ASSETS_DIR) + "/Tracks/Tutorial0_mid.mid");
    // The changed copies prove something only if the unchanged file is accepted, so the test stops
    // here otherwise.
    ASSERT_EQ(LayoutProblem(good), "");
    // Header 14 + track header 8, then 00 FF 58 04 nn dd cc bb 00 FF 51 03 t t t, delta, 0x90 key vel.
    struct Case {
        const char* what;
        std::size_t offset;
        uint8_t value;
    };
    // The track data starts at byte 22. The time signature takes 8 bytes, which puts the tempo's
    // delta at 30; the tempo event takes 7, so the first note's delta starts at 37. That note
    // comes after a whole bar, too far for a one-byte delta, hence two bytes and the status at 39.
    // In 0x81 the high bit is set, which makes the delta run on into the next byte.
    const Case cases[] = {
        {"format 1", 9, 1},
        {"division 480", 12, 0x01},
        {"two-byte delta after the time signature", 30, 0x81},
        {"a second tempo event in place of the first note's status", 22 + 16 + 1, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that a refusal can come only from the one byte changed.
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        EXPECT_NE(LayoutProblem(bad), "");
    }
    // Three bytes are the length of the end-of-track event, so the track loses its end and falls
    // short of its declared length.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    EXPECT_NE(LayoutProblem(truncated), "");
}

} // namespace
} // namespace orbeat
