// The song tools refuse bad input with an error that names where it is, and never read past it.

#include "ArrangerStyles.h"
#include "ChartPlan.h"
#include "support/TempFolder.h"
#include "MidiSong.h"
#include "SongMidi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace orbeat {
namespace {

using songs::ArrangerStyles;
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
        // The stream is a temporary, closed at the end of this statement, so the row is on disk
        // before Load opens the file. Opening it again for the next case discards the old content.
        std::ofstream(path) << header << good << c.row;
        try {
            ChartPlan::Load(path.string());
            // Reached only if Load returns normally. The handler takes std::runtime_error alone,
            // so an exception of an unrelated type leaves the test and fails it.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(":3"), std::string::npos) << error.what();
        }
    }
    // The control: the same header and good row load by themselves, so the refusals above come
    // from the third line. Once the file is removed, Load must throw the same type of error.
    std::ofstream(path) << header << good;
    EXPECT_EQ(ChartPlan::Load(path.string()).size(), 1u);
    std::filesystem::remove(path);
    EXPECT_THROW(ChartPlan::Load(path.string()), std::runtime_error);
}

// Writes a small song to bytes, parses it whole, then parses each shorter prefix. The whole parse
// comes first because refusals would prove nothing if the bytes were bad to begin with.
TEST(MidiSongInputTest, EveryTruncationOfASongIsRefused) {
    songs::Arrangement arrangement;
    arrangement.endTick = 3840;
    songs::ArrangedTrack track;
    track.name = "Lead";
    track.notes = {{0, 480, 72, 100}, {960, 480, 74, 100}};
    arrangement.tracks.push_back(track);
    const std::vector<uint8_t> bytes = songs::SongMidi::ArrangementBytes(arrangement);
    const MidiSong song = MidiSong::Parse(bytes, "whole");
    // The lead is the only track in the arrangement yet has index 1 in the file, so a position in
    // arrangement.tracks can't be used as a MIDI track index.
    EXPECT_EQ(song.TrackIndex("Lead"), 1);
    EXPECT_EQ(song.endTick, 3840);
    // Starts at 0, the empty file, and stops one byte short of the full length, which is the one
    // length that must parse.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // Copies the prefix into a vector of its own, so the parser gets the shortened size and
        // none of the bytes after the cut.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(MidiSong::Parse(cut, "cut"), std::runtime_error) << "cut to " << length << " bytes";
    }
}

// A table of one style, every member given; each case changes one thing.
const std::string GoodStyles = R"({
  "scales": {"Minor": [0, 2, 3, 5, 7, 8, 10]},
  "chords": {"Min": [0, 3, 7], "Maj": [0, 4, 7]},
  "styles": {
    "Rock": {"groove": "Rock", "leadPrograms": [30], "leadLow": 64, "leadHigh": 84, "bassProgram": 34,
             "chordProgram": 29, "scale": "Minor", "tonics": [4, 9], "progressions": [[[0, "Min"], [8, "Maj"]]],
             "drumVolume": 100, "chordVolume": 62}
  }
})";

// Changes the first match only, so the text passed in must be long enough to hit the intended
// place. If it is not found, the check records a failure and the text comes back unchanged. EXPECT
// is used since ASSERT can't be used in a function that returns a value.
std::string Replaced(const std::string& from, const std::string& what, const std::string& with) {
    const std::size_t at = from.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? from : from.substr(0, at) + with + from.substr(at + what.size());
}

TEST(ArrangerStylesInputTest, ProblemsNameTheFileAndTheEntry) {
    const std::string path = "Songs/ArrangerStyles.json";
    const ArrangerStyles good = ArrangerStyles::Parse(GoodStyles, path);
    EXPECT_EQ(good.Names(), std::vector<std::string>{"Rock"});
    // The table gives no padProgram, and -1 is how an absent one reads.
    EXPECT_EQ(good.Find("Rock").padProgram, -1) << "a style without pads";
    // The second chord of the first progression is [8, "Maj"]; its tones come from looking that
    // name up in the "chords" table.
    EXPECT_EQ(good.Find("Rock").progressions.at(0).at(1).tones, (std::vector<int>{0, 4, 7}));
    struct Case {
        const char* what;
        std::string text;
        // Each of these must occur somewhere in the message, in any order.
        std::vector<std::string> named; // besides the path
    };
    // Each entry is the good table with one change, so an error can only come from that change.
    // The first keeps 40 characters, which ends inside the list of the "Minor" scale. The range
    // case sets leadHigh to 60 under a leadLow of 64, and the tonic case replaces an accepted 9
    // with 12.
    const Case cases[] = {
        {"not JSON", GoodStyles.substr(0, 40), {"not JSON"}},
        {"a member missing", Replaced(GoodStyles, R"("leadLow": 64, )", ""), {"style 'Rock'", "leadLow", "missing"}},
        {"a member misspelt", Replaced(GoodStyles, R"("leadHigh")", R"("leadHi")"), {"style 'Rock'", "leadHi"}},
        {"a program past 127", Replaced(GoodStyles, R"("bassProgram": 34)", R"("bassProgram": 128)"),
         {"style 'Rock'", "bassProgram", "0 to 127"}},
        {"a program that is text", Replaced(GoodStyles, R"("chordProgram": 29)", R"("chordProgram": "29")"),
         {"style 'Rock'", "chordProgram"}},
        {"the lead's range upside down", Replaced(GoodStyles, R"("leadHigh": 84)", R"("leadHigh": 60)"),
         {"style 'Rock'", "leadHigh"}},
        {"no lead program", Replaced(GoodStyles, R"("leadPrograms": [30])", R"("leadPrograms": [])"),
         {"style 'Rock'", "leadPrograms"}},
        {"a groove that does not exist", Replaced(GoodStyles, R"("groove": "Rock")", R"("groove": "Polka")"),
         {"style 'Rock'", "groove", "Polka"}},
        {"a scale that does not exist", Replaced(GoodStyles, R"("scale": "Minor")", R"("scale": "Lydian")"),
         {"style 'Rock'", "scale", "Lydian"}},
        {"a chord that does not exist", Replaced(GoodStyles, R"([8, "Maj"])", R"([8, "Dim"])"),
         {"style 'Rock'", "progressions", "Dim"}},
        {"a chord that is not a pair", Replaced(GoodStyles, R"([8, "Maj"])", R"([8])"), {"style 'Rock'", "progressions"}},
        {"no progression", Replaced(GoodStyles, R"([[[0, "Min"], [8, "Maj"]]])", "[]"), {"style 'Rock'", "progressions"}},
        {"an empty progression", Replaced(GoodStyles, R"([[[0, "Min"], [8, "Maj"]]])", "[[]]"),
         {"style 'Rock'", "progressions"}},
        {"a tonic past the octave", Replaced(GoodStyles, R"("tonics": [4, 9])", R"("tonics": [4, 12])"),
         {"style 'Rock'", "tonics"}},
        {"a chord of one tone", Replaced(GoodStyles, R"("Maj": [0, 4, 7])", R"("Maj": [0])"), {"chords", "Maj"}},
        {"no scales", Replaced(GoodStyles, R"("scales")", R"("scale")"), {"scale"}},
        {"a style given twice", Replaced(GoodStyles, R"("Rock": {)", R"("Rock": {}, "Rock": {)"), {"Rock", "twice"}},
        {"a style that is not an object", Replaced(GoodStyles, R"("Rock": {)", R"("Pop": 3, "Rock": {)"),
         {"style 'Pop'", "object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ArrangerStyles::Parse(c.text, path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the path and a colon.
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
            for (const std::string& name : c.named) {
                EXPECT_NE(message.find(name), std::string::npos) << message;
            }
        }
    }
    try {
        // The table was parsed under this path, and a failed lookup made later must still name it,
        // not just the style.
        good.Find("Polka");
        ADD_FAILURE() << "found";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path + ": no style 'Polka'"), std::string::npos) << error.what();
    }
    const support::TempFolder folder{"styles", true};
    // The folder is created but this file never is, so Load meets a path that doesn't exist and
    // must repeat it in full.
    const std::string missing = (folder.Path() / "no_styles.json").string();
    try {
        ArrangerStyles::Load(missing);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}

// The committed table holds a style for every genre of the plan, the special stage's big band and the
// game's own pieces.
TEST(ArrangerStylesInputTest, TheGameTableHasEveryStyleTheSongsUse) {
    const ArrangerStyles styles = ArrangerStyles::Load(std::string(ORBEAT_ASSETS_DIR) + "/Songs/ArrangerStyles.json");
    // These three don't come from the plan's genres, so they are put in by hand. A new piece with
    // a style of its own has to be added here, or the size check at the end fails.
    std::set<std::string> used{"BigBand", "Ending", "WorldMap"};
    for (const songs::ChartPlanEntry& entry : ChartPlan::Load(ORBEAT_SONG_PLAN)) {
        // The set keeps one copy of a genre that several songs share: rows of Jazz, Rock and Jazz
        // add two names to the three above, five in all.
        used.insert(entry.genre);
    }
    for (const std::string& name : used) {
        EXPECT_NO_THROW(styles.Find(name)) << name;
    }
    // The loop shows that no used style is missing; equal sizes then show that the table has no
    // extra one.
    EXPECT_EQ(styles.Names().size(), used.size()) << "a style no song uses";
}

} // namespace
} // namespace orbeat
