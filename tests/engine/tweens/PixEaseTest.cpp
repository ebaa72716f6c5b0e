// The easing functions: quoted values, endpoints, the halfway point of the
// InOut forms, strict splits, NaN domains and constants written by name.
#include <gtest/gtest.h>

#include <cmath>

#include "PixEase.h"

namespace {
// One row of the value table: the function's name for the lookup, the progress to pass in and the
// result to expect.
struct Case {
    const char* name;
    double t;
    double expected;
};

class PixEaseTest : public ::testing::Test {
protected:
    // The easing constants are static and writable by name. Restoring them after each test keeps a
    // changed period or amplitude out of the tests that follow.
    void TearDown() override { PixEase::initStatics(); }
};
}  // namespace

// The exponential curves do not meet their ends exactly: expoIn is 2^(10(t - 1)), which gives
// 2^-10 = 0.0009765625 at 0 and 2^-5 = 0.03125 at 0.5. elasticIn and elasticOut miss theirs by the
// same 2^-10.
TEST_F(PixEaseTest, QuotedValues) {
    const Case cases[] = {
        {"quadIn", 0.5, 0.25},
        {"quadOut", 0.5, 0.75},
        {"cubeOut", 0.5, 0.875},
        {"quartOut", 0.5, 0.9375},
        {"quintIn", 0.5, 0.03125},
        {"bounceOut", 0.5, 0.765625},
        {"bounceIn", 0.5, 0.234375},
        {"backIn", 0.5, -0.0876975},
        {"backOut", 0.5, 1.0876975},
        {"expoIn", 0.5, 0.03125},
        {"smoothStepIn", 0.5, 0.3125},
        {"smoothStepOut", 0.5, 0.6875},
        {"smootherStepIn", 0.5, 0.20703125},
        {"smootherStepOut", 0.5, 0.79296875},
        {"elasticOut", 0.5, 1.0},
        {"expoIn", 0, 0.0009765625},
        {"expoOut", 1, 0.9990234375},
        {"expoInOut", 0, 0.00048828125},
        {"expoInOut", 1, 0.99951171875},
        {"elasticIn", 0, -0.0009765625},
        {"elasticOut", 1, 1.0009765625},
        {"backOut", 0, 2.220446049250313e-16},
    };
    for (const Case& c : cases) {
        EaseFunction fn = PixEase::byName(c.name);
        ASSERT_TRUE(fn) << c.name;
        EXPECT_NEAR(fn(c.t), c.expected, 1e-15) << c.name << "(" << c.t << ")";
    }
    // These are compared without a tolerance, so a rewrite that changes the last bit shows up.
    EXPECT_EQ(PixEase::bounceOut(0.5), 0.765625);
    EXPECT_EQ(PixEase::expoIn(0), 0.0009765625);
    EXPECT_EQ(PixEase::elasticOut(1), 1.0009765625);
}

TEST_F(PixEaseTest, EndpointsAndHalfway) {
    // expoIn, expoOut, expoInOut, elasticIn and elasticOut are left out because they miss 0 or 1
    // by more than the tolerance.
    const char* regular[] = {"linear",         "quadIn",          "quadOut",           "quadInOut",
                             "cubeIn",         "cubeOut",         "cubeInOut",         "quartIn",
                             "quartOut",       "quartInOut",      "quintIn",           "quintOut",
                             "quintInOut",     "smoothStepIn",    "smoothStepOut",     "smoothStepInOut",
                             "smootherStepIn", "smootherStepOut", "smootherStepInOut", "sineIn",
                             "sineOut",        "sineInOut",       "bounceIn",          "bounceOut",
                             "bounceInOut",    "circIn",          "circOut",           "circInOut",
                             "backIn",         "backOut",         "backInOut",         "elasticInOut"};
    for (const char* name : regular) {
        EaseFunction fn = PixEase::byName(name);
        EXPECT_NEAR(fn(0), 0, 1e-12) << name;
        EXPECT_NEAR(fn(1), 1, 1e-12) << name;
    }
    for (const std::string& name : PixEase::staticNames()) {
        // The length test comes first because size() - 5 is unsigned: for a short name such as
        // "B1" it would wrap to a huge position and substr would throw. Names are picked by
        // suffix, so a newly listed InOut function is checked too.
        if (name.size() > 5 && name.substr(name.size() - 5) == "InOut") {
            EXPECT_NEAR(PixEase::byName(name)(0.5), 0.5, 1e-15) << name;
        }
    }
}

TEST_F(PixEaseTest, StrictSplitsAndNaNDomains) {
    // At B1 the second arc is taken.
    EXPECT_EQ(PixEase::bounceOut(PixEase::B1), 0.9999999999999999);
    // The next double below B1 still belongs to the first arc, which must not rise above 1 there.
    EXPECT_LE(PixEase::bounceOut(std::nextafter(PixEase::B1, 0.0)), 1.0);
    // Each circle form takes a square root, which is NaN once its argument is negative. circIn
    // uses 1 - t², so it fails just past 1. circInOut uses 1 - (2t - 2)² in its second half and
    // holds up to 1.5. circOut uses 1 - (t - 1)² and holds up to 2.
    EXPECT_TRUE(std::isnan(PixEase::circIn(1.01)));
    EXPECT_FALSE(std::isnan(PixEase::circInOut(1.4)));
    EXPECT_TRUE(std::isnan(PixEase::circInOut(1.51)));
    EXPECT_FALSE(std::isnan(PixEase::circOut(1.9)));
    EXPECT_TRUE(std::isnan(PixEase::circOut(2.01)));
}

TEST_F(PixEaseTest, ConstantsWrittenByNameChangeTheNextCall) {
    // Both results are taken before the write, to prove that the functions read the period at call
    // time and keep no older copy.
    double before = PixEase::elasticOut(0.3);
    double inOutBefore = PixEase::elasticInOut(0.3);
    EXPECT_TRUE(PixEase::setStatic("ELASTIC_PERIOD", 0.3));
    EXPECT_EQ(PixEase::ELASTIC_PERIOD, 0.3);
    EXPECT_EQ(PixEase::getStatic("ELASTIC_PERIOD").asFloat(), 0.3);
    EXPECT_NE(PixEase::elasticOut(0.3), before);
    EXPECT_NE(PixEase::elasticInOut(0.3), inOutBefore);

    // The period is put back first, so that the amplitude is the one changed constant.
    PixEase::initStatics();
    EXPECT_TRUE(PixEase::setStatic("ELASTIC_AMPLITUDE", 0.5));
    // The usual elastic form takes asin(1 / amplitude), and asin(2) is NaN. elasticInOut keeps
    // giving numbers, so it does not depend on the amplitude in this way.
    EXPECT_TRUE(std::isnan(PixEase::elasticIn(0.5)));
    EXPECT_TRUE(std::isnan(PixEase::elasticOut(0.5)));
    EXPECT_FALSE(std::isnan(PixEase::elasticInOut(0.3)));
}

TEST_F(PixEaseTest, StaticLookup) {
    // Nine constants and 37 functions. The sum has to be raised when a static is added.
    EXPECT_EQ(PixEase::staticNames().size(), 9u + 37u);
    EXPECT_EQ(PixEase::byName("quadOut"), EaseFunction(&PixEase::quadOut));
    EXPECT_EQ(PixEase::functionOf(PixEase::getStatic("circOut")), EaseFunction(&PixEase::circOut));
    EXPECT_EQ(PixEase::getStatic("B1").asFloat(), 1 / 2.75);
    EXPECT_EQ(PixEase::getStatic("PI2").asFloat(), 3.141592653589793 * 0.5);
    // An unknown name is no error: the value lookup gives null and the function lookup an empty
    // function.
    EXPECT_TRUE(PixEase::getStatic("nothing").isNull());
    EXPECT_FALSE(PixEase::byName("nothing"));
    EXPECT_FALSE(PixEase::setStatic("quadOut", 1)) << "functions are read-only";
    // A value of the wrong kind is refused with false, and the constant keeps its old value.
    EXPECT_FALSE(PixEase::setStatic("B1", "text"));
    EXPECT_EQ(PixEase::B1, 1 / 2.75);
}
