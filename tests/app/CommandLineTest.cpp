#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orbeat::CommandLine;

TEST(CommandLineTest, ScriptsAndResultFilesGoWithAnyGameRunButNotWithTheShowcase) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error; // empty: accepted
    };
    const std::string notWithDemo = "--inputs, --result-json and --exit-after-result play the game: leave out --demo";
    const std::string notInTheEnding = "--ending starts in the ending: leave out --play, --demo and --latency-test";
    const Case cases[] = {
        {{"--inputs", "session.txt", "--result-json", "result.json"}, ""},
        {{"--headless", "--exit-after-result"}, ""},
        {{"--play", "stage:3", "--inputs", "presses.txt", "--exit-after-result"}, ""},
        {{"--play", "stage:3", "--autoplay"}, ""},
        {{"--autoplay"}, "--autoplay needs --play"},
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
        EXPECT_EQ(result.options.has_value(), c.error.empty());
    }
}
