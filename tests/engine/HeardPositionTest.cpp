#include "engine/HeardPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using engine::HeardPosition;

namespace {

// A mixer that mixes a block of 512 frames at 48 kHz whenever its output asks, up to 2 ms late, with two
// blocks between the mixer and the speaker: the song is heard at (t + block − latency) × pitch.
struct BlockMixer {
    static constexpr double block = 512.0 / 48000.0;
    static constexpr double latency = 2.0 * block;
    double pitch = 1.0;
    double Truth(double t) const { return (t + block - latency) * pitch; }
};

} // namespace

// Read once a frame between the mixer's jittery reports, over ten minutes of song, the heard position stays
// within a millisecond of what is heard, never runs backwards and does not drift.
TEST(HeardPositionTest, FollowsJitteryReportsWithinAMillisecondWithoutDrift) {
    for (const double pitch : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        BlockMixer mixer{.pitch = pitch};
        HeardPosition heard;
        heard.Restart(0.0, 0.0, pitch);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> lateness(0.0, 0.002);
        double nextReport = 0.0, last = 0.0, worst = 0.0;
        int block = 0;
        for (double t = 1.0 / 60.0; t < 600.0; t += 1.0 / 60.0) {
            while (nextReport <= t) {
                const double at = nextReport;
                ++block;
                heard.Report(block * BlockMixer::block * pitch, at, BlockMixer::latency);
                nextReport = block * BlockMixer::block + lateness(random);
            }
            const double position = heard.At(t);
            ASSERT_GE(position, last) << "at " << t << " s";
            last = position;
            if (t > 1.0) worst = std::max(worst, std::abs(position - mixer.Truth(t)) / pitch);
        }
        EXPECT_LT(worst, 0.001);
        EXPECT_NEAR(heard.At(600.0), mixer.Truth(600.0), 0.001 * pitch) << "no drift over ten minutes";
    }
}

// Before the mixer reports after a start the position stands at the start; it never passes what has been
// mixed; a report far behind (a stall) is taken at once, without going back; a mixer that went back (a loop
// starting over) starts it afresh.
TEST(HeardPositionTest, StartsStillNeverPassesTheMixAndTakesStallsAndLoops) {
    HeardPosition heard;
    heard.Restart(2.0, 10.0, 1.0);
    EXPECT_DOUBLE_EQ(heard.At(10.5), 2.0) << "nothing mixed yet";
    heard.Report(2.1, 10.6, 0.0);
    EXPECT_NEAR(heard.At(10.65), 2.1, 1e-12) << "not past the mix";
    heard.Report(2.2, 10.7, 0.0);
    EXPECT_NEAR(heard.At(10.7), 2.2, 1e-12);
    // A stall: the mixer reports 50 ms less than the line; the position waits for it instead of going back.
    heard.Report(2.25, 10.8, 0.0);
    EXPECT_NEAR(heard.At(10.8), 2.25, 1e-12);
    heard.Report(2.35, 10.9, 0.0);
    EXPECT_NEAR(heard.At(10.9), 2.35, 1e-12);
    // The loop starts over.
    heard.Report(0.05, 11.0, 0.0);
    EXPECT_NEAR(heard.At(11.0), 0.05, 1e-12);
    EXPECT_TRUE(heard.Reported());
}
