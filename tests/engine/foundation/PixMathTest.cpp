/*
 * Pins down the numeric helpers at their edges: wrapping, decimal rounding, approximate sine and
 * cosine, limits, signs, and comparisons with NaN or missing bounds. The calls are independent and
 * share no state, so each expectation stands alone as a small worked example.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixError.h"
#include "PixMath.h"

// Both ends belong to the range, so 0 to 359 has 360 values: 725 - 720 = 5 and -725 + 1080 = 355.
// With 3 to 5, 7 lies 4 above the start, 4 mod 3 is 1, and 3 + 1 = 4.
TEST(PixMath, Wrap) {
    EXPECT_EQ(PixMath::wrap(-1, 0, 359), 359);
    EXPECT_EQ(PixMath::wrap(360, 0, 359), 0);
    EXPECT_EQ(PixMath::wrap(725, 0, 359), 5);
    EXPECT_EQ(PixMath::wrap(-360, 0, 359), 0);
    EXPECT_EQ(PixMath::wrap(-725, 0, 359), 355);
    EXPECT_EQ(PixMath::wrap(7, 3, 5), 4);
    try {
        // A range from 3 to 2 has 2 - 3 + 1 = 0 values, which leaves nothing to divide by.
        PixMath::wrap(5, 3, 2);
        ADD_FAILURE() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "Mod by 0 Error.");
    }
}

TEST(PixMath, RoundDecimalAndDecimals) {
    // In binary, 1.005 * 100 falls just below 100.5 and so rounds down to 100.
    EXPECT_EQ(PixMath::roundDecimal(1.005, 2), 1.0);
    EXPECT_EQ(PixMath::roundDecimal(2.675, 2), 2.68);
    // Halves go up towards positive infinity, not away from zero.
    EXPECT_EQ(PixMath::roundDecimal(-2.5, 0), -2);
    // A negative precision acts like 0; it does not round to tens.
    EXPECT_EQ(PixMath::roundDecimal(1234.5678, -1), 1235);
    EXPECT_EQ(PixMath::roundDecimal(0.125, 2), 0.13);
    EXPECT_EQ(PixMath::getDecimals(1.25), 2);
    EXPECT_EQ(PixMath::getDecimals(3), 0);
    EXPECT_EQ(PixMath::getDecimals(1e-7), 0) << "exponent form without a point";
}

TEST(PixMath, FastSineAndCosine) {
    EXPECT_EQ(PixMath::fastSin(M_PI / 2), 1.0);
    EXPECT_EQ(PixMath::fastCos(0), 1.0);
    EXPECT_EQ(PixMath::fastCos(M_PI), -1.0);
    EXPECT_NEAR(PixMath::fastSin(M_PI), 0, 2e-10);
    EXPECT_NEAR(PixMath::fastSin(10), -0.54422, 5e-5);
    // Exact equality, not a tolerance: negating the input must only flip the sign.
    EXPECT_EQ(PixMath::fastSin(-1.2), -PixMath::fastSin(1.2));
    EXPECT_EQ(PixMath::fastSin(-10), -PixMath::fastSin(10));
}

TEST(PixMath, BoundsAndComparisons) {
    // With crossed limits the upper one wins: 5 is raised to 10, then cut to 0.
    EXPECT_EQ(PixMath::bound(5, 10, 0), 0);
    EXPECT_EQ(PixMath::bound(5), 5);
    EXPECT_EQ(PixMath::bound(-3, 0), 0);
    EXPECT_TRUE(PixMath::inBounds(0, 0, 0));
    EXPECT_FALSE(PixMath::inBounds(5, std::nullopt, 4));
    EXPECT_EQ(PixMath::maxAdd(8, 5, 10), 10);
    EXPECT_EQ(PixMath::maxAdd(2, -2, 10), 0);
    // 3 + 1 = 4 lies under the minimum of 5 and is raised to it.
    EXPECT_EQ(PixMath::maxAdd(3, 1, 10, 5), 5);
    EXPECT_TRUE(PixMath::equal(0.1 + 0.2, 0.3));
    EXPECT_FALSE(PixMath::equal(1, 1.1, 0.05));
    EXPECT_EQ(PixMath::signOf(0), 1);
    EXPECT_EQ(PixMath::signOf(-0.0), 1);
    EXPECT_EQ(PixMath::signOf(NAN), 1);
    EXPECT_FALSE(PixMath::sameSign(0, -5));
    EXPECT_EQ(PixMath::numericComparison(1, 2), -1);
    EXPECT_EQ(PixMath::numericComparison(2, 1), 1);
    EXPECT_EQ(PixMath::numericComparison(2, 2), 0);
    // NaN is neither less nor greater, so it falls through to 0.
    EXPECT_EQ(PixMath::numericComparison(NAN, 2), 0);
    EXPECT_TRUE(PixMath::pointInCoordinates(10, 10, 0, 0, 10, 10));
    EXPECT_FALSE(PixMath::pointInCoordinates(10.0001, 5, 0, 0, 10, 10));
    // An unrelated local type shows that only these four fields are needed.
    struct R {
        double x = 0, y = 0, width = 10, height = 10;
    } r;
    EXPECT_TRUE(PixMath::pointInRectangle(10, 0, r));
    EXPECT_TRUE(PixMath::isOdd(-3.5));
    EXPECT_TRUE(PixMath::isEven(2.9));
    EXPECT_EQ(PixMath::absInt(-2147483647 - 1), -2147483647 - 1) << "wraps as 32-bit Ints do";
    EXPECT_EQ(PixMath::remapToRange(5, 0, 10, 100, 200), 150);
    EXPECT_EQ(PixMath::MIN_VALUE_FLOAT, 4.9406564584124654e-324);
    EXPECT_EQ(PixMath::MAX_VALUE_FLOAT, 1.79e308);
}
