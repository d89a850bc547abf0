/*
 * Checks how a list of arguments becomes either filled options or one exact error text. Three of
 * the tests are tables: a row is parsed by itself, its arguments go into the trace so that a
 * failure names the row, and the outcome is compared with what the row expects. The last test
 * works the other way round: it reads the help text back, takes the option names out of it and
 * compares them with the option table. Nothing is carried from row to row in the tests, so a new
 * row can go anywhere in its table.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using orbeat::CommandLine;
using orbeat::CommandLineOptions;
using orbeat::TrackType;

// The rows are about combinations: an option that is fine by itself may be refused beside another
// one, or without the one it depends on. Where two starting options clash, the row also fixes
// whose message is given: --latency-test with --ending must give the ending's text, although the
// latency test has a refusal of its own.
TEST(CommandLineTest, ScriptsAndResultFilesGoWithAnyGameRunButNotWithTheShowcase) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error; // empty: accepted
    };
    const std::string notWithDemo = "--inputs, --result-json and --exit-after-result play the game: leave out --demo";
    // Expected with --ending first in one row and last in two others, so the message must not hang
    // on where the option stands.
    const std::string notInTheEnding = "--ending starts in the ending: leave out --play, --demo and --latency-test";
    const Case cases[] = {
        {{"--inputs", "session.txt", "--result-json", "result.json"}, ""},
        {{"--headless", "--exit-after-result"}, ""},
        {{"--play", "stage:3", "--inputs", "presses.txt", "--exit-after-result"}, ""},
        {{"--play", "stage:3", "--autoplay"}, ""},
        {{"--autoplay"}, "--autoplay needs --play"},
        {{"--play", "stage:40", "--exit-when-ready"}, ""},
        {{"--headless", "--exit-when-ready"}, "--exit-when-ready needs --play"},
        {{"--latency-test", "--inputs", "presses.txt"}, ""},
        {{"--latency-test", "--play", "tutorial:1"}, "--latency-test starts in the latency test: leave out --play and --demo"},
        {{"--latency-test", "--demo"}, "--latency-test starts in the latency test: leave out --play and --demo"},
        {{"--demo", "--inputs", "session.txt"}, notWithDemo},
        {{"--demo", "--result-json", "result.json"}, notWithDemo},
        {{"--demo", "--exit-after-result"}, notWithDemo},
        {{"--ending", "--inputs", "show.txt", "--window", "720x1280"}, ""},
        {{"--ending", "--play", "stage:3"}, notInTheEnding},
        {{"--demo", "--ending"}, notInTheEnding},
        {{"--latency-test", "--ending"}, notInTheEnding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine::Result result = CommandLine::Parse(c.arguments);
        EXPECT_EQ(result.error, c.error);
        // Options are there exactly when the error is empty, so a refused command line leaves
        // nothing to run with.
        EXPECT_EQ(result.options.has_value(), c.error.empty());
    }
}

// A row carries a predicate instead of an expected struct, because it looks at just the fields its
// arguments should set. Two rows fix less obvious rules: a repeated option takes its last value
// (frames 3, then 5, gives 5), and an option that needs a value takes the next argument even if
// that looks like an option, so --data-dir --headless names a folder and does not switch on
// headless.
TEST(CommandLineTest, ValuesSetWhatTheyName) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<bool(const CommandLineOptions&)> holds;
    };
    const Case cases[] = {
        {{}, [](const CommandLineOptions& o) {
             // The defaults of an empty command line. The -1 for frames must stay apart from 0,
             // which the next row accepts as a count that was asked for.
             return o.frames == -1 && o.songSpeed == 10 && !o.play && !o.help && !o.seed;
         }},
        {{"--frames", "0"}, [](const CommandLineOptions& o) { return o.frames == 0; }},
        {{"--frames", "9000000000"}, [](const CommandLineOptions& o) { return o.frames == 9000000000; }},
        {{"--window", "720x1280"}, [](const CommandLineOptions& o) { return o.windowWidth == 720 && o.windowHeight == 1280; }},
        {{"--window", "1x16384"}, [](const CommandLineOptions& o) { return o.windowWidth == 1 && o.windowHeight == 16384; }},
        {{"--play", "stage:49"},
         [](const CommandLineOptions& o) { return o.play && o.playTrackType == TrackType::Stage && o.playTrackNumber == 49; }},
        {{"--play", "tutorial:4"},
         [](const CommandLineOptions& o) { return o.play && o.playTrackType == TrackType::Tutorial && o.playTrackNumber == 4; }},
        {{"--play", "special:0"},
         [](const CommandLineOptions& o) { return o.play && o.playTrackType == TrackType::Special && o.playTrackNumber == 0; }},
        {{"--speed", "1"}, [](const CommandLineOptions& o) { return o.songSpeed == 1; }},
        {{"--speed", "100"}, [](const CommandLineOptions& o) { return o.songSpeed == 100; }},
        {{"--screenshot", "a.png", "--screenshot-at", "0"},
         [](const CommandLineOptions& o) { return o.screenshotFile == "a.png" && o.screenshotSeconds == 0.0; }},
        {{"--screenshot", "a.png", "--screenshot-at", "2.5"}, [](const CommandLineOptions& o) { return o.screenshotSeconds == 2.5; }},
        {{"--data-dir", "d", "--app-data-dir", "a"}, [](const CommandLineOptions& o) { return o.dataDir == "d" && o.appDataDir == "a"; }},
        {{"--data-dir", "--headless"}, [](const CommandLineOptions& o) { return o.dataDir == "--headless" && !o.headless; }},
        {{"-h"}, [](const CommandLineOptions& o) { return o.help; }},
        {{"--help"}, [](const CommandLineOptions& o) { return o.help; }},
        {{"--frames", "3", "--frames", "5"}, [](const CommandLineOptions& o) { return o.frames == 5; }},
        {{"--seed", "0"}, [](const CommandLineOptions& o) { return o.seed == 0u; }},
        {{"--seed", "4294967295"}, [](const CommandLineOptions& o) { return o.seed == 4294967295u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine::Result result = CommandLine::Parse(c.arguments);
        // Fatal, because the next line dereferences the options.
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_TRUE(c.holds(*result.options));
    }
}

// Ranges are probed one step outside the limits that the test above accepts: speed 0 and 101
// against 1 and 100, seed 4294967296 against 4294967295, the largest 32-bit unsigned number.
TEST(CommandLineTest, BadValuesAreRefusedNamingTheOption) {
    // These five texts are shared between rows because a missing value and a bad value get the
    // same answer. --frames differs: it has one text for a missing number and another that quotes
    // the bad one.
    const std::string window = "--window needs a size WIDTHxHEIGHT in pixels, each side 1 to 16384 (for example 720x1280)";
    const std::string play = "--play needs stage:N (0 to 49), tutorial:N (0 to 4) or special:0";
    const std::string speed = "--speed needs a song speed in tenths of normal speed, 1 to 100 (10 = normal)";
    const std::string seconds = "--screenshot-at needs a time in seconds, 0 or more";
    const std::string seed = "--seed needs a whole number from 0 to 4294967295";
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Not const, since the two loops below add their rows to it.
    std::vector<Case> cases = {
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, not \"-1\""},
        {{"--frames", "2.5"}, "--frames needs a whole number of frames, not \"2.5\""},
        {{"--frames", ""}, "--frames needs a whole number of frames, not \"\""},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--app-data-dir", ""}, "--app-data-dir needs a folder"},
        {{"--screenshot"}, "--screenshot needs a PNG file name"},
        {{"--screenshot", ""}, "--screenshot needs a PNG file name"},
        {{"--inputs", ""}, "--inputs needs a file"},
        {{"--result-json"}, "--result-json needs a file"},
        {{"--window"}, window},
        {{"--play"}, play},
        {{"--speed"}, speed},
        {{"--speed", "0"}, speed},
        {{"--speed", "101"}, speed},
        {{"--speed", "ten"}, speed},
        {{"--screenshot-at"}, seconds},
        {{"--screenshot", "a.png", "--screenshot-at", "-1"}, seconds},
        {{"--screenshot", "a.png", "--screenshot-at", "inf"}, seconds},
        {{"--screenshot", "a.png", "--screenshot-at", "nan"}, seconds},
        {{"--screenshot-at", "1"}, "--screenshot-at needs --screenshot"},
        {{"--headless", "--window", "720x1280"}, "--window sizes the window: leave out --headless"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot draws with the window backend; leave out --headless"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--screenshot needs at least one frame (--frames N with N of 1 or more)"},
        {{"--play", "stage:1", "--demo"}, "--play and --demo cannot go together"},
        {{"--seed"}, seed},
        {{"--seed", "-1"}, seed},
        {{"--seed", "4294967296"}, seed},
        {{"--seed", "12a"}, seed},
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"stage:1"}, "unknown argument \"stage:1\""},
        {{"-H"}, "unknown argument \"-H\""},
    };
    // Each side is tried at 0, below 0 and one above 16384; the rest are wrong in form: a side
    // left out, a capital X, a space, a third number. 99999999999 does not fit in 32 bits and must
    // end in the same refusal.
    for (const char* size : {"0x720", "720x0", "-720x1280", "720x-1", "16385x720", "720x16385", "99999999999x720", "720",
                             "720x", "x1280", "abcxdef", "7.5x10", "720X1280", "720 x1280", "720x1280x2", ""})
        cases.push_back({{"--window", size}, window});
    // One past the last number of each kind (50, 5 and 1), then kinds and numbers that are not
    // written exactly as asked: the kind is case-sensitive, and characters left over after the
    // number, as in 01x, refuse the whole value.
    for (const char* track : {"stage:50", "stage:-1", "tutorial:5", "special:1", "stage", "stage:", "world:1", "Stage:1",
                              "stage:1.0", "stage:01x", ""})
        cases.push_back({{"--play", track}, play});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine::Result result = CommandLine::Parse(c.arguments);
        EXPECT_FALSE(result.options);
        EXPECT_EQ(result.error, c.error);
    }
}

// The help is made from the option table: every option, with its value, at the left, and its help in one
// column beside it; the parser takes exactly what the help lists.
TEST(CommandLineTest, TheHelpListsEveryOptionTheParserTakes) {
    const std::string usage = CommandLine::Usage();
    // A search backwards from position 0 can match only at the start, so this is a prefix check.
    ASSERT_EQ(usage.rfind("usage: orbeat [options]\n", 0), 0u);
    std::istringstream lines(usage.substr(usage.find('\n') + 1));
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        // Makes sure that the fixed columns read below exist in the line; help text begins at
        // column 23.
        ASSERT_GT(line.size(), 23u);
        // A dash in column 2 starts an option; any other line continues the help of the option
        // above it.
        if (line[2] == '-') {
            // Cuts at the first space, so "--help, -h" is listed as "--help," with its comma. The
            // expected names below get the same comma when the option has an alias.
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
            // The first double space ends the option and its value. For --window WxH that is
            // column 14, and the blanks run on to the help at 23. A gap at 21 or less keeps two
            // blanks between them.
            const size_t gap = line.find("  ", 2);
            EXPECT_LE(gap, 21u);
            EXPECT_EQ(line.find_first_not_of(' ', gap), 23u);
        } else {
            // Equal only if the first 23 columns are blank.
            EXPECT_EQ(line.find_first_not_of(' '), line.find_first_not_of(' ', 23));
        }
    }
    std::vector<std::string> options;
    for (const orbeat::CommandLineOption& option : CommandLine::Options()) {
        options.push_back(option.alias.empty() ? option.name : option.name + ",");
        std::vector<std::string> arguments = {option.name};
        // "x" is a bad value for some options, which does no harm: the check below minds only an
        // error that calls the option itself unknown.
        if (!option.value.empty()) arguments.push_back("x");
        EXPECT_NE(CommandLine::Parse(arguments).error.rfind("unknown argument", 0), 0u) << option.name;
    }
    // Compares the order too, so the help must list the options as the table does.
    EXPECT_EQ(listed, options);
    // The leading newline pins the option to the start of a line, and the sample includes a
    // wrapped help text.
    EXPECT_NE(usage.find("\n  --window WxH         size of the window's drawing area in pixels (default 1280x720;\n"
                         "                       taller than wide for portrait, for example 720x1280); the run stays in\n"),
              std::string::npos);
    EXPECT_NE(usage.find("\n  --help, -h           show this text\n"), std::string::npos);
}
