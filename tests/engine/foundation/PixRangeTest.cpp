/*
 * Checks that a range keeps its two ends and its flag separately, and that equality needs both
 * ends to match.
 */
#include <gtest/gtest.h>

#include "PixRange.h"

TEST(PixRange, StartEndAndActive) {
    PixRange<int> single(5);
    EXPECT_EQ(single.start, 5);
    EXPECT_EQ(single.end, 5);
    EXPECT_TRUE(single.active);

    single.active = false;
    EXPECT_EQ(&single.set(1, 4), &single);
    EXPECT_EQ(single.start, 1);
    EXPECT_EQ(single.end, 4);
    EXPECT_FALSE(single.active);  // set leaves the flag alone
    // With one argument the end follows the start, so 1 to 4 becomes 9 to 9.
    single.set(9);
    EXPECT_EQ(single.end, 9);

    EXPECT_TRUE(PixRange<int>(3, 7).equals(PixRange<int>(3, 7)));
    EXPECT_FALSE(PixRange<int>(3, 7).equals(PixRange<int>(3, 8)));
    EXPECT_FALSE(PixRange<int>(2, 7).equals(PixRange<int>(3, 7)));
}

TEST(PixRange, DebugText) { EXPECT_EQ(PixRange<int>(3, 7).toString(), "(start: 3 | end: 7)"); }
