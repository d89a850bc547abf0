/*
 * Checks that HasFlag and operator| treat the flag enums as bit sets, so one value can hold
 * several flags and answer for each of them.
 */
#include "core/GameTypes.h"

#include <gtest/gtest.h>

using namespace orbeat;

TEST(GameTypesTest, FlagsAreTestedBitwise) {
    const auto progress = static_cast<GameProgress>(3);
    EXPECT_TRUE(HasFlag(progress, GameProgress::Latency));
    EXPECT_TRUE(HasFlag(progress, GameProgress::Tutorial0));
    EXPECT_FALSE(HasFlag(progress, GameProgress::Tutorial1));
    // 3 | 256 = 259: the flags already set are kept.
    EXPECT_EQ(progress | GameProgress::YellowStarEnding, static_cast<GameProgress>(259));
    const auto both = static_cast<NoteEvent>(3);
    EXPECT_TRUE(HasFlag(both, NoteEvent::ForcedCorner));
    EXPECT_TRUE(HasFlag(both, NoteEvent::ForcedElevUp));
    EXPECT_FALSE(HasFlag(NoteEvent::ForcedCorner, NoteEvent::ForcedElevUp));
}
