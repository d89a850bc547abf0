/*
 * Checks how the text of an inputs file is read into blocks, one for each scene load, holding
 * presses with a time, a clock and a key. The first test compares whole parsed scripts; the second
 * compares the error texts and makes sure that a wrong line yields no blocks. The comparison and
 * printing operators come first because the checks use them to compare the results and to show
 * them when they differ.
 */
#include "app/InputsFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using orbeat::InputsFile;
using orbeat::PressClock;
using orbeat::ScriptBlock;
using orbeat::ScriptedPress;
using engine::KeyCode;

namespace orbeat {

// Stands in namespace orbeat so that argument-dependent lookup finds it from inside std::vector
// and GoogleTest. Times are compared exactly; the sums in the rows, such as 0.5 + 0.25, have exact
// binary values.
bool operator==(const ScriptedPress& a, const ScriptedPress& b) {
    return a.seconds == b.seconds && a.clock == b.clock && a.key == b.key && a.holdSeconds == b.holdSeconds;
}
bool operator==(const ScriptBlock& a, const ScriptBlock& b) { return a.sceneName == b.sceneName && a.presses == b.presses; }

// Used by GoogleTest for failure messages. The hold is printed only when there is one, which keeps
// ordinary presses short.
std::ostream& operator<<(std::ostream& out, const ScriptedPress& press) {
    return out << (press.clock == PressClock::Song ? "song " : "scene ") << press.seconds << " "
               << engine::KeyCodeName(press.key) << (press.holdSeconds > 0.0 ? " hold " + std::to_string(press.holdSeconds) : "");
}
std::ostream& operator<<(std::ostream& out, const ScriptBlock& block) {
    out << "[" << block.sceneName << ":";
    for (const ScriptedPress& press : block.presses) out << " {" << press << "}";
    return out << "]";
}

} // namespace orbeat

namespace {

constexpr const char* map = "WorldMapScene";
constexpr const char* play = "PlayScene";

// Like Scene below, leaves the hold at its default; rows with a held key write the press out in
// full.
ScriptedPress Song(double seconds, KeyCode key) { return {seconds, PressClock::Song, key}; }
ScriptedPress Scene(double seconds, KeyCode key) { return {seconds, PressClock::Scene, key}; }

} // namespace

TEST(InputsFileTest, ScriptsReadAsBlocksOfPressesOnTheirScenesClocks) {
    struct Case {
        const char* name;
        const char* firstScene;
        std::string text;
        std::vector<ScriptBlock> expected;
    };
    // In the first row about + times, the map block reads 0.5, then 0.5 + 0.25 = 0.75, then a
    // plain 1, then 1 + 0 = 1. The next scene line starts again from 0, so its +1 is 1 and not 2.
    // Two blocks in a row may name the same scene, since each stands for a load of its own.
    const Case cases[] = {
        {"a play's presses at song positions, as before scenes could be named", play,
         "2.4 space\n3.0 space\n3.6 return\n",
         {{play, {Song(2.4, KeyCode::Space), Song(3.0, KeyCode::Space), Song(3.6, KeyCode::Return)}}}},
        {"the same lines in a run that starts on the map count the map's seconds", map, "2.4 space\n",
         {{map, {Scene(2.4, KeyCode::Space)}}}},
        {"comments, blank lines, spaces and carriage returns", play,
         "# stage 0\n\n   \n  1.5   up  # the first note\r\n2 down\r\n",
         {{play, {Song(1.5, KeyCode::UpArrow), Song(2.0, KeyCode::DownArrow)}}}},
        {"presses need not be in order, and several may share a time", play, "3 space\n1 space\n1 a\n",
         {{play, {Song(3.0, KeyCode::Space), Song(1.0, KeyCode::Space), Song(1.0, KeyCode::A)}}}},
        {"a session: a scene line before any press names the first scene's load itself", map,
         "scene WorldMapScene\n1 right\nscene PlayScene\n2.4 space\nscene WorldMapScene\n0.5 left\n",
         {{map, {Scene(1.0, KeyCode::RightArrow)}},
          {play, {Song(2.4, KeyCode::Space)}},
          {map, {Scene(0.5, KeyCode::LeftArrow)}}}},
        {"presses before the first scene line belong to the scene the run starts in", map,
         "1 right\nscene WorldMapScene\n2 left\n",
         {{map, {Scene(1.0, KeyCode::RightArrow)}}, {map, {Scene(2.0, KeyCode::LeftArrow)}}}},
        {"a scene without presses is still a load to wait for", map, "scene LatencyScene\nscene EndingScene\n3 return\n",
         {{"LatencyScene", {}}, {"EndingScene", {Scene(3.0, KeyCode::Return)}}}},
        {"+S counts from the press before it in the block, the block's first from 0", map,
         "scene WorldMapScene\n+0.5 right\n+0.25 right\n1 up\n+0 space\nscene WorldMapScene\n+1 left\n",
         {{map, {Scene(0.5, KeyCode::RightArrow), Scene(0.75, KeyCode::RightArrow), Scene(1.0, KeyCode::UpArrow),
                 Scene(1.0, KeyCode::Space)}},
          {map, {Scene(1.0, KeyCode::LeftArrow)}}}},
        {"real counts scene seconds in a play, and + keeps the clock of the press before it", map,
         "scene PlayScene\n+2 space\n+0.5 space\nreal 40 return\n+1.5 space\nscene WorldMapScene\nreal 1 up\n",
         {{play, {Song(2.0, KeyCode::Space), Song(2.5, KeyCode::Space), Scene(40.0, KeyCode::Return),
                  Scene(41.5, KeyCode::Space)}},
          {map, {Scene(1.0, KeyCode::UpArrow)}}}},
        {"the latency test counts on its song's clock too, from its first line as the run's first scene",
         "LatencyScene", "real 1 space\n1.5 space\n+0.5 space\nscene WorldMapScene\n2 up\n",
         {{"LatencyScene", {Scene(1.0, KeyCode::Space), Song(1.5, KeyCode::Space), Song(2.0, KeyCode::Space)}},
          {map, {Scene(2.0, KeyCode::UpArrow)}}}},
        {"a key held down for some seconds of its press's clock", play, "1.5 space hold 6\nreal 2 up hold 0.5\n",
         {{play, {ScriptedPress{1.5, PressClock::Song, KeyCode::Space, 6.0},
                  ScriptedPress{2.0, PressClock::Scene, KeyCode::UpArrow, 0.5}}}}},
        {"nothing but comments", play, "# nothing yet\n\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(InputsFile::Parse(c.text, c.firstScene, error), c.expected);
        // An empty script also gives no blocks, so the empty error is what tells it from a refused
        // one.
        EXPECT_EQ(error, "");
    }
}

// A single wrong line refuses the whole script, however many good lines stand before it: the last
// row has four of them and still must give no blocks.
TEST(InputsFileTest, AWrongLineIsNamedWithWhatIsWrongAndNothingIsRead) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"1.0 nokey\n", "line 1: unknown key \"nokey\""},
        {"1.0 space\n# a comment\n\nabc space\n", "line 4: \"abc\" is not a time in seconds"},
        {"-1 space", "line 1: \"-1\" is not a time in seconds"},
        {"inf space", "line 1: \"inf\" is not a time in seconds"},
        {"nan space", "line 1: \"nan\" is not a time in seconds"},
        {"1.5s space", "line 1: \"1.5s\" is not a time in seconds"},
        {"1.0\n", "line 1: a press needs a time and a key"},
        {"1.0 space up\n", "line 1: unexpected \"up\" after the key"},
        {"1.0 space hold\n", "line 1: a hold needs its seconds"},
        {"1.0 space hold x\n", "line 1: \"x\" is not a time in seconds"},
        {"1.0 space hold 2 more\n", "line 1: unexpected \"more\" after the hold"},
        {"+ space", "line 1: \"+\" is not a time in seconds"},
        {"+-1 space", "line 1: \"+-1\" is not a time in seconds"},
        {"++1 space", "line 1: \"++1\" is not a time in seconds"},
        {"real\n", "line 1: a press needs a time and a key"},
        {"real 40\n", "line 1: a press needs a time and a key"},
        {"real x space\n", "line 1: \"x\" is not a time in seconds"},
        {"scene PlayScene\n2 space\nreal +1 space\n",
         "line 3: a time after + keeps the clock of the press before it: leave out \"real\""},
        {"scene\n", "line 1: a scene line needs the name of a scene"},
        {"scene PlayScene now\n", "line 1: unexpected \"now\" after the scene name"},
        {"1 space\nscene playscene\n",
         "line 2: unknown scene \"playscene\" (WorldMapScene, PlayScene, LatencyScene, EndingScene)"},
        {"scene WorldMapScene\n1 right\nscene PlayScene\n2.4 space\n3 nokey\n", "line 5: unknown key \"nokey\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // Every row starts in the play scene, so presses before any scene line have a block to
        // belong to.
        EXPECT_TRUE(InputsFile::Parse(c.text, play, error).empty());
        EXPECT_EQ(error, c.error);
    }
}
