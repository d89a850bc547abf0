/*
 * Checks number and message formatting against tables of inputs and expected strings. Fixed rounds
 * to a given number of decimals, Number takes the decimals from a format string, Milliseconds
 * appends a unit to a whole number, and Composite puts finished argument strings into a template.
 */
#include "persistence/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using orbeat::TextFormat;

TEST(TextFormatTest, FixedRoundsTheExactValueWithHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Rounding looks at the exact binary value, so only a double that holds the half exactly is a
    // tie: 1.25 goes up to 1.3, and -2.5 goes away from zero to -3.
    const Case cases[] = {
        {1.25, 1, "1.3"},          // an exact half
        {-2.5, 0, "-3"},
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {9.95, 1, "9.9"},          // stored as 9.94999..., below the half
        {1.35, 1, "1.4"},          // stored as 1.35000...09, above the half
        {9.96, 1, "10.0"},         // the carry adds a digit
        {999.99, 1, "1000.0"},
        {1.5f, 1, "1.5"},          // song speed 15 × 0.1
        {123.456, 2, "123.46"},
        {1.0 / 3.0, 3, "0.333"},
        {0.0, 1, "0.0"},
        {-0.04, 1, "0.0"},         // no minus sign on a zero
        {-0.0, 0, "0"},
        {-50.0, 0, "-50"},
        {1e20, 0, "100000000000000000000"},
        {std::numeric_limits<double>::max(), 0, nullptr},
        {std::nan(""), 1, "NaN"},
        {std::numeric_limits<double>::infinity(), 1, "Infinity"},
        {-std::numeric_limits<double>::infinity(), 0, "-Infinity"},
    };
    for (const Case& c : cases) {
        const std::string text = TextFormat::Fixed(c.value, c.decimals);
        // A null expected string marks the largest double, where the length is checked instead of
        // the digits.
        if (c.expected) {
            EXPECT_EQ(text, c.expected) << c.value << " with " << c.decimals << " decimals";
        } else {
            EXPECT_EQ(text.size(), 309u) << "the largest double has 309 digits";
        }
    }
}

TEST(TextFormatTest, NumberFormatsAreTheGamesFormats) {
    EXPECT_EQ(TextFormat::Number(1.25, "F1"), "1.3");
    EXPECT_EQ(TextFormat::Number(12.5, "F0"), "13");
    EXPECT_EQ(TextFormat::Number(12.5, "0"), "13");
    // Without digits after the letter, two decimals are used; the letter may be in either case.
    EXPECT_EQ(TextFormat::Number(1.0, "F"), "1.00");
    EXPECT_EQ(TextFormat::Number(1.0, "f3"), "1.000");
    EXPECT_THROW(TextFormat::Number(1.0, "X"), std::invalid_argument);
    EXPECT_THROW(TextFormat::Number(1.0, "F21"), std::invalid_argument);
    // The whole format has to match, so a valid F1 followed by another character is refused.
    EXPECT_THROW(TextFormat::Number(1.0, "F1x"), std::invalid_argument);
    EXPECT_THROW(TextFormat::Number(1.0, ""), std::invalid_argument);

    EXPECT_EQ(TextFormat::Milliseconds(12.5), "13ms");
    EXPECT_EQ(TextFormat::Milliseconds(-50.0), "-50ms");
    // A value that rounds to zero loses its minus sign here as well.
    EXPECT_EQ(TextFormat::Milliseconds(-0.2), "0ms");
    EXPECT_EQ(TextFormat::Milliseconds(0.0), "0ms");
}

TEST(TextFormatTest, CompositeFillsPlaceholdersInOrderAndLeavesTheRestAsWritten) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // An index without a matching argument stays in the text as written. What follows the index is
    // dropped: {0,5} adds no padding, and {0:F1} inserts the argument unchanged. Doubled braces
    // become single ones, so {{0}} gives {0} and takes no argument.
    const Case cases[] = {
        {"Stage {0}", {"3"}, "Stage 3"},
        {"{1} then {0}", {"a", "b"}, "b then a"},
        {"{0}{0}", {"a"}, "aa"},
        {"{0:F1}%", {"1.5"}, "1.5%"},
        {"[{0,5}]", {"x"}, "[x]"},
        {"{0}%", {}, "{0}%"},
        {"{2}", {"a"}, "{2}"},
        {"{{0}}", {"x"}, "{0}"},
        {"{x}", {"a"}, "{x}"},
        {"{-1}", {"a"}, "{-1}"},
        {"{}", {"a"}, "{}"},
        {"}{0}", {"a"}, "}a"},
        {"{0", {"a"}, "{0"},
        {"{", {"a"}, "{"},
        {"속도 x{0}", {"1.5"}, "속도 x1.5"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Composite(c.format, c.args), c.expected) << c.format;
}
