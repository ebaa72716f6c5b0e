/*
 * Fixes the number rules that the rest of the code relies on: 32-bit integers that wrap,
 * conversion from double, rounding, number text and lenient parsing. Plain C++ leaves signed
 * overflow and out-of-range conversion undefined or formats values differently, so the expected
 * results are spelled out case by case, mostly in tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "PixNumber.h"

TEST(PixNumber, ToIntTruncatesAndKeepsLow32Bits) {
    // The fraction is dropped before the low 32 bits are kept: 2147483653 - 4294967296 =
    // -2147483643. NaN, the infinities and 1e300 all give INT_MIN.
    struct Case {
        double in;
        int out;
    } cases[] = {
        {2147483648.0 + 5, -2147483643},
        {-0.7, 0},
        {0.7, 0},
        {-2.9, -2},
        {NAN, INT_MIN},
        {2147483647.9, 2147483647},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, 2147483647},
        {4294967296.0 + 1, 1},
        {INFINITY, INT_MIN},
        {-INFINITY, INT_MIN},
        {1e300, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(PixNumber::toInt(c.in), c.out) << c.in;
}

TEST(PixNumber, RoundingIsFloorOfHalfUp) {
    // floor(v + 0.5): 2.5 becomes floor(3.0) = 3 and -2.5 becomes floor(-2.0) = -2.
    EXPECT_EQ(PixNumber::round(2.5), 3.0);
    EXPECT_EQ(PixNumber::round(-2.5), -2.0);
    EXPECT_EQ(PixNumber::round(-0.5), 0.0);
    EXPECT_EQ(PixNumber::roundInt(1.5), 2);
    EXPECT_EQ(PixNumber::roundInt(NAN), INT_MIN);
    EXPECT_EQ(PixNumber::floorInt(-0.5), -1);
    EXPECT_EQ(PixNumber::ceilInt(-0.5), 0);
}

TEST(PixNumber, MinMaxPropagateNaN) {
    // Both argument orders are tried because a plain a < b ? a : b returns NaN for one of them
    // only.
    EXPECT_TRUE(std::isnan(PixNumber::min(NAN, 1)));
    EXPECT_TRUE(std::isnan(PixNumber::min(1, NAN)));
    EXPECT_TRUE(std::isnan(PixNumber::max(1, NAN)));
    EXPECT_EQ(PixNumber::min(1, 2), 1);
    EXPECT_EQ(PixNumber::max(1, 2), 2);
}

TEST(PixNumber, IntArithmeticWraps) {
    EXPECT_EQ(PixNumber::add(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(PixNumber::mul(65536, 65536), 0);
    // The LL suffix makes this product 64 bits wide, so it is exact before wrap32 cuts it.
    EXPECT_EQ(PixNumber::mul(-1103515245, 12345), PixNumber::wrap32(-1103515245LL * 12345));
    EXPECT_EQ(PixNumber::neg(INT_MIN), INT_MIN);
    // Zeros are shifted in, so only the top four one bits of -1 remain, which is 15.
    EXPECT_EQ(PixNumber::ushr(-1, 28), 15);
    EXPECT_EQ(PixNumber::shr(-16, 2), -4);
    EXPECT_EQ(PixNumber::shl(1, 31), INT_MIN);
}

TEST(PixNumber, FloatTextIsPercent15g) {
    // Fifteen significant digits hide the binary error in 0.1 + 0.2. NaN and the infinities have
    // spellings of their own, unlike printf's.
    struct Case {
        double in;
        const char* out;
    } cases[] = {
        {2.0, "2"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "-0"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {20, "20"},
        {1.0 / 3, "0.333333333333333"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(PixNumber::toString(c.in), c.out);
    EXPECT_EQ(PixNumber::toString(-42), "-42");
}

TEST(PixNumber, ParseInt) {
    // Reading skips leading spaces, takes a sign or 0x prefix and stops at the first character
    // that does not fit. No digits gives no value, and 4294967297 wraps to 1.
    struct Case {
        const char* in;
        std::optional<int> out;
    } cases[] = {
        {"42", 42},          {"  -7", -7},  {"+3", 3},           {"12abc", 12},
        {"0x1F", 31},        {"0XfF", 255}, {"x", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"1.9", 1},    {"0x", 0},           {"4294967297", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PixNumber::parseInt(c.in), c.out) << c.in;
}

TEST(PixNumber, ParseFloat) {
    // Hexadecimal is not read here, so "0x10" stops after its first 0.
    struct Case {
        const char* in;
        double out;
    } cases[] = {
        {"1.5", 1.5},  {" -2", -2}, {"+.5", 0.5}, {"3.25px", 3.25},
        {"1e3", 1000}, {"1.", 1},   {"0x10", 0},  {"1e999", INFINITY},
    };
    for (const auto& c : cases) EXPECT_EQ(PixNumber::parseFloat(c.in), c.out) << c.in;
    // strtod would accept "inf" and "nan" as words; here text without digits is NaN, which has to
    // be tested with isnan because NaN never equals itself.
    for (const char* bad : {"x", "", "inf", "nan", "-", "."})
        EXPECT_TRUE(std::isnan(PixNumber::parseFloat(bad))) << bad;
}
