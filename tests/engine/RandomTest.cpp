/*
 * Checks the engine's random generator: which values integer and float ranges can give, that the
 * same seed repeats the same draws, and that an observer is told about them. The generator is
 * shared static state, so each test seeds it before drawing.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

TEST(RandomTest, IntegerRangesExcludeTheUpperEndAndFloatRangesIncludeBoth) {
    Random::InitState(12345);
    std::set<int> seen;
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        seen.insert(Random::Range(0, 3));
        const float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        low = std::min(low, f);
        high = std::max(high, f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument, so (5, 2) returns 5 just as (5,
    // 5) does.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SeedRepeatsTheSequenceAndTheObserverSeesEveryDraw) {
    std::vector<engine::RandomDraw> draws;
    Random::SetDrawObserver([&draws](const engine::RandomDraw& d) { draws.push_back(d); });
    Random::InitState(7);
    const int a = Random::Range(0, 100);
    const float b = Random::Range(-1.0f, 1.0f);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 100), a);
    EXPECT_FLOAT_EQ(Random::Range(-1.0f, 1.0f), b);
    // The observer holds a reference to the local vector, so it must be gone before the test
    // returns. Seeding is not a draw: two draws after each InitState make four.
    Random::SetDrawObserver({});
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_TRUE(draws[0].isInteger);
    EXPECT_FALSE(draws[1].isInteger);
    EXPECT_EQ(draws[1].min, -1.0);
    EXPECT_EQ(draws[2].result, a);
}
