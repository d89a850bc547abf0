/*
 * Tests the statistics kept on press offsets and the latency change proposed from them. Helpers
 * turn bare offsets in milliseconds into judged presses and feed them through Add, so an expected
 * value can be worked out from a short list of numbers. Negative offsets are early and positive
 * ones late; the latency goes in as seconds while the proposed change comes back in milliseconds.
 */
#include "ui/HitErrorStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace orbeat;

namespace {

// The judgement follows from the offset: exactly 50 ms still gives Perfect, -60 gives Early and 60
// Late. TooEarly cannot come out of here, so a test that needs it builds the press itself.
JudgedPress Hit(float offsetMs, bool isAutoPlay = false) {
    const float magnitude = std::fabs(offsetMs);
    const PressJudgement judgement = magnitude <= 50.0f ? PressJudgement::Perfect
                                     : offsetMs < 0.0f ? PressJudgement::Early
                                                       : PressJudgement::Late;
    return {judgement, offsetMs, 100.0f, 50.0f, isAutoPlay};
}

HitErrorStats Of(const std::vector<JudgedPress>& presses) {
    HitErrorStats stats;
    for (const JudgedPress& press : presses) stats.Add(press);
    return stats;
}

std::vector<JudgedPress> Repeat(int count, float offsetMs, bool isAutoPlay = false) {
    return std::vector<JudgedPress>(static_cast<size_t>(count), Hit(offsetMs, isAutoPlay));
}

} // namespace

TEST(HitErrorStatsTest, MeanSpreadAndHistogramOfTheHitsLeaveTooEarlyOut) {
    HitErrorStats stats = Of({Hit(-100.0f), Hit(-60.0f), Hit(-20.5f), Hit(0.0f), Hit(19.9f), Hit(60.0f), Hit(100.0f), Hit(250.0f)});
    // Were this press counted, the mean would fall from 249.4 / 8 = 31.2 ms to -650.6 / 9 = -72.3
    // ms.
    stats.Add({PressJudgement::TooEarly, -900.0f, 100.0f, 50.0f, false});
    EXPECT_EQ(stats.HitCount(), 8);
    EXPECT_EQ(stats.TooEarlyCount(), 1);
    const double offsets[] = {-100.0, -60.0, -20.5, 0.0, 19.9, 60.0, 100.0, 250.0};
    double mean = 0.0;
    for (double offset : offsets) mean += offset / 8.0;
    double squares = 0.0;
    // Dividing by all 8 hits, not 7, makes this the population deviation, which SpreadMs must
    // match.
    for (double offset : offsets) squares += (offset - mean) * (offset - mean) / 8.0;
    EXPECT_NEAR(stats.MeanMs(), mean, 1e-3);
    EXPECT_NEAR(stats.SpreadMs(), std::sqrt(squares), 1e-3);
    // Five bins of 40 ms across ±100 ms, each with its lower edge; an offset outside the window counts at its end.
    EXPECT_EQ(stats.Histogram(5), (std::vector<int>{1, 2, 2, 0, 3})) << "60 ms opens the last bin";
    EXPECT_EQ(stats.Histogram(1), (std::vector<int>{8}));
    EXPECT_TRUE(stats.Histogram(0).empty());

    stats.Clear();
    EXPECT_EQ(stats.HitCount(), 0);
    EXPECT_EQ(stats.MeanMs(), 0.0f);
    EXPECT_EQ(stats.SpreadMs(), 0.0f);
    EXPECT_EQ(stats.Histogram(3), (std::vector<int>{0, 0, 0}));
}

TEST(HitErrorStatsTest, TheLatencyIsProposedForTwentyHitsMoreThanTenMillisecondsOff) {
    struct Case {
        const char* name;
        std::vector<JudgedPress> presses;
        float latency;
        std::optional<int> expected;
    };
    // 24 presses, but only 19 are the player's own, one short of the twenty needed.
    std::vector<JudgedPress> withAuto = Repeat(19, 30.0f);
    for (const JudgedPress& press : Repeat(5, 30.0f, true)) withAuto.push_back(press);
    // Offsets climb from -8 to 8 and start over after 17; these 30 sum to -26, a mean of about
    // -0.87 ms.
    std::vector<JudgedPress> centred;
    for (int i = 0; i < 30; ++i) centred.push_back(Hit(static_cast<float>(i % 17) - 8.0f));
    // (10 × -40 + 10 × 60) / 20 = 10 ms, which is on the limit and not past it.
    std::vector<JudgedPress> scattered = Repeat(10, -40.0f);
    for (const JudgedPress& press : Repeat(10, 60.0f)) scattered.push_back(press);
    // The proposal is cut to the room left between 0 and 1 s: at 0.99 s a mean of 30 ms gives only
    // 10. From 1.5 s a change of -30 is kept whole, as 1.47 s is still above the range.
    const Case cases[] = {
        {"20 hits 30 ms late", Repeat(20, 30.0f), 0.15f, 30},
        {"20 hits 25 ms early", Repeat(20, -25.0f), 0.15f, -25},
        {"a mean of exactly 10 ms", Repeat(20, 10.0f), 0.15f, std::nullopt},
        {"a mean just past 10 ms", Repeat(20, 10.6f), 0.15f, 11},
        {"a mean of -10 ms", Repeat(20, -10.0f), 0.15f, std::nullopt},
        {"19 hits", Repeat(19, 30.0f), 0.15f, std::nullopt},
        {"30 hits spread 8 ms either side of the notes", centred, 0.15f, std::nullopt},
        {"auto-play's hits do not count", withAuto, 0.15f, std::nullopt},
        {"only auto-play", Repeat(30, 30.0f, true), 0.15f, std::nullopt},
        {"scattered to a mean of 10 ms", scattered, 0.15f, std::nullopt},
        {"up to the highest latency", Repeat(20, 30.0f), 0.99f, 10},
        {"at the highest latency", Repeat(20, 30.0f), 1.0f, std::nullopt},
        {"down to no latency", Repeat(20, -30.0f), 0.01f, -10},
        {"at no latency", Repeat(20, -30.0f), 0.0f, std::nullopt},
        {"a stored latency beyond the highest goes no further", Repeat(20, 30.0f), 1.5f, std::nullopt},
        {"but comes back by the hits' mean", Repeat(20, -30.0f), 1.5f, -30},
        {"a stored latency that is not a number", Repeat(20, 30.0f), std::nanf(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Of(c.presses).ProposedLatencyChangeMs(c.latency), c.expected);
    }
}
