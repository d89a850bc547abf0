// The song tools refuse bad input with an error that names where it is, and never read past it.

#include "ChartPlan.h"
#include "support/TempFolder.h"
#include "MidiSong.h"
#include "SongMidi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orbeat {
namespace {

using songs::ChartPlan;
using songs::MidiSong;

TEST(ChartPlanInputTest, MalformedRowsNameTheirLine) {
    const std::string header = "track,genre,bpm,beatsPerBar,swing,notes,holds,corners,freezes,phraseBars,cells,gaps\n";
    const std::string good = "Stage0,Jazz,109,4,1,183,0,3,3,4,Q:3 Sw:5,320 640 960+\n";
    struct Case {
        const char* what;
        std::string row;
    };
    const Case cases[] = {
        {"too few columns", "Stage0,Jazz,109\n"},
        {"a tempo that is not a number", "Stage0,Jazz,fast,4,1,183,0,3,3,4,Q:3,960+\n"},
        {"a meter of five", "Stage0,Jazz,109,5,1,183,0,3,3,4,Q:3,960+\n"},
        {"a cell without weight", "Stage0,Jazz,109,4,1,183,0,3,3,4,Q,960+\n"},
        {"no gap kinds", "Stage0,Jazz,109,4,1,183,0,3,3,4,Q:3,\n"},
    };
    const support::TempFolder folder{"plan", true};
    const std::filesystem::path path = folder.Path() / "plan.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path) << header << good << c.row;
        try {
            ChartPlan::Load(path.string());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(":3"), std::string::npos) << error.what();
        }
    }
    std::ofstream(path) << header << good;
    EXPECT_EQ(ChartPlan::Load(path.string()).size(), 1u);
    std::filesystem::remove(path);
    EXPECT_THROW(ChartPlan::Load(path.string()), std::runtime_error);
}

TEST(MidiSongInputTest, EveryTruncationOfASongIsRefused) {
    songs::Arrangement arrangement;
    arrangement.endTick = 3840;
    songs::ArrangedTrack track;
    track.name = "Lead";
    track.notes = {{0, 480, 72, 100}, {960, 480, 74, 100}};
    arrangement.tracks.push_back(track);
    const std::vector<uint8_t> bytes = songs::SongMidi::ArrangementBytes(arrangement);
    const MidiSong song = MidiSong::Parse(bytes, "whole");
    EXPECT_EQ(song.TrackIndex("Lead"), 1);
    EXPECT_EQ(song.endTick, 3840);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(MidiSong::Parse(cut, "cut"), std::runtime_error) << "cut to " << length << " bytes";
    }
}

} // namespace
} // namespace orbeat
