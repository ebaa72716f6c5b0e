#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PixClass.h"
#include "PixRandom.h"
#include "PixReflect.h"

TEST(PixRandom, ParkMillerSequence) {
    PixRandom r(1);
    double state = 1;
    EXPECT_EQ(r.generate(), 48271);
    state = 48271;
    for (int i = 0; i < 1000; ++i) {
        int64_t next = static_cast<int64_t>(state) * 48271 % 2147483647;
        ASSERT_EQ(r.generate(), static_cast<double>(next));
        state = static_cast<double>(next);
    }
    EXPECT_EQ(r.get_currentSeed(), static_cast<int>(state));
    EXPECT_EQ(r.initialSeed, 1);
}

TEST(PixRandom, SeedFortyTwoDraws) {
    PixRandom r(42);
    for (int want : {1, 4, 2, 3, 4}) EXPECT_EQ(r.int_(1, 6), want);

    r.set_initialSeed(42);
    EXPECT_NEAR(r.float_(), 0.000944073, 1e-9);
    EXPECT_NEAR(r.float_(), 0.571362864, 1e-9);
    EXPECT_NEAR(r.float_(), 0.256809423, 1e-9);

    r.set_initialSeed(42);
    for (bool want : {true, false, true, true, false}) EXPECT_EQ(r.bool_(), want);

    r.set_initialSeed(42);
    for (int want : {1, -1, 1, 1, -1}) EXPECT_EQ(r.sign(), want);

    r.set_initialSeed(42);
    EXPECT_EQ(r.weightedPick({1, 2, 3}), 0);
    EXPECT_EQ(r.get_currentSeed(), 2027382);  // one draw
}

TEST(PixRandom, FloatNormalKeepsItsSpare) {
    PixRandom r(1);
    EXPECT_NEAR(r.floatNormal(), 0.4215843, 1e-7);
    int after = r.get_currentSeed();
    EXPECT_NEAR(r.floatNormal(), 0.0000595, 1e-7);
    EXPECT_EQ(r.get_currentSeed(), after);  // the spare needs no draw

    // The spare survives re-seeding and other parameters.
    r.set_initialSeed(1);
    r.floatNormal();
    r.set_initialSeed(99);
    EXPECT_NEAR(r.floatNormal(10, 2), 10 + 2 * 0.0000595416, 1e-7);
}

TEST(PixRandom, Seeds) {
    struct Case {
        int seed, want;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {1, 1}, {12345, 12345}};
    for (auto c : cases) {
        PixRandom r(c.seed);
        EXPECT_EQ(r.initialSeed, c.want) << c.seed;
        EXPECT_EQ(r.internalSeed, c.want) << c.seed;
    }
    EXPECT_EQ(PixRandom::rangeBound(-2147483647 - 1), 1);

    PixRandom r(42);
    r.int_();
    int resume = r.get_currentSeed();
    double next = r.generate();
    EXPECT_EQ(r.set_currentSeed(resume), resume);
    EXPECT_EQ(r.generate(), next);
    EXPECT_EQ(r.initialSeed, 42);  // the current seed write keeps the initial seed
    EXPECT_EQ(r.set_currentSeed(0), 1);

    // Unseeded generators start from the platform's source, inside the valid range.
    PixRandom a, b;
    EXPECT_GE(a.initialSeed, 1);
    EXPECT_LE(a.initialSeed, 2147483646);
    EXPECT_EQ(a.internalSeed, a.initialSeed);
    int reseeded = a.resetInitialSeed();
    EXPECT_EQ(reseeded, a.initialSeed);
    EXPECT_FALSE(a.initialSeed == b.initialSeed && reseeded == b.resetInitialSeed());
}

TEST(PixRandom, IntAndFloatRanges) {
    PixRandom r(42);
    EXPECT_EQ(r.int_(5, 5), 5);
    EXPECT_EQ(r.float_(2.5, 2.5), 2.5);
    EXPECT_EQ(r.get_currentSeed(), 42);  // equal bounds draw nothing

    PixRandom forward(42), backward(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(backward.int_(6, 1), forward.int_(1, 6));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(backward.float_(3, -1), forward.float_(-1, 3));

    // The full default range is the raw state; spans beyond 2^31 are exact.
    PixRandom raw(42);
    EXPECT_EQ(raw.int_(), 2027382);
    PixRandom wide(7);
    for (int want : {-2146807853, 408997469, -1247824419})
        EXPECT_EQ(wide.int_(-2147483647, 2147483647), want);

    PixRandom many(3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        int v = many.int_(-2147483647, 2147483647);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        double f = many.float_(-1, 1);
        ASSERT_GT(f, -1);
        ASSERT_LT(f, 1);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(PixRandom, Excludes) {
    PixRandom r(42);
    std::vector<int> ex = {1, 2, 3, 4, 5};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.int_(1, 6, &ex), 6);
    std::vector<double> fex = {};
    for (int i = 0; i < 50; ++i) {
        double f = r.float_(0, 1, &fex);
        ASSERT_GT(f, 0);
        ASSERT_LT(f, 1);
    }
    // An empty exclude list still leaves the default path: values span the whole range.
    std::vector<int> none;
    PixRandom a(42);
    EXPECT_EQ(a.int_(0, 2147483647, &none),
              static_cast<int>(std::floor(2027382 / 2147483647.0 * 2147483648.0)));

    // Excludes that cover the whole range end at once with the range's first value.
    std::vector<int> all = {3, 1, 2, 2};
    PixRandom b(42);
    EXPECT_EQ(b.int_(3, 1, &all), 1);
    std::vector<double> both = {0.5};
    EXPECT_EQ(b.float_(0.5, 0.5, &both), 0.5);
    // A range whose every draw rounds to an excluded value gives up, with its first value.
    double lo = 1.0, hi = std::nextafter(1.0, 2.0);
    std::vector<double> edges = {lo, hi};
    EXPECT_EQ(b.float_(lo, hi, &edges), lo);
}

TEST(PixRandom, BoolAndSignAtTheLimits) {
    PixRandom r(5);
    for (int i = 0; i < 100; ++i) {
        ASSERT_FALSE(r.bool_(0));
        ASSERT_FALSE(r.bool_(-3));
        ASSERT_TRUE(r.bool_(100));
        ASSERT_EQ(r.sign(100), 1);
        ASSERT_EQ(r.sign(0), -1);
    }
}

TEST(PixRandom, WeightedPick) {
    PixRandom r(42);
    EXPECT_EQ(r.weightedPick({0, 0}), 0);
    EXPECT_EQ(r.weightedPick({}), 0);
    EXPECT_EQ(r.get_currentSeed(), 42);  // a zero sum draws nothing

    PixRandom counts(11);
    int hits[3] = {0, 0, 0};
    for (int i = 0; i < 6000; ++i) hits[counts.weightedPick({1, 0, 5})]++;
    EXPECT_EQ(hits[1], 0);
    EXPECT_GT(hits[2], hits[0] * 3);
}

TEST(PixRandom, GetObject) {
    PixRandom r(42);
    std::vector<std::string> empty;
    EXPECT_FALSE(r.getObject(empty).has_value());
    EXPECT_EQ(r.get_currentSeed(), 42);

    std::vector<std::string> abc = {"a", "b", "c"};
    EXPECT_EQ(r.getObject(abc, nullptr, 5), "c");  // start clamps to the last index
    EXPECT_EQ(PixRandom::_arrayFloatHelper->size(), 1u);

    // Weights pick the element: only "b" carries weight.
    std::vector<double> onlyB = {0, 1, 0};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.getObject(abc, &onlyB), "b");
    // Indices are exchanged when reversed and cut to the weights given.
    std::vector<double> two = {1, 1};
    for (int i = 0; i < 20; ++i) {
        auto got = r.getObject(abc, &two, 2, 0);
        ASSERT_TRUE(got.has_value());
        EXPECT_NE(*got, "c");
    }
    // No weights in the slice: the first element of the slice.
    std::vector<double> noWeights;
    EXPECT_EQ(r.getObject(abc, &noWeights, 1), "b");

    // Arrays of references give a null reference when empty.
    std::vector<std::shared_ptr<int>> refs;
    EXPECT_EQ(r.getObject(refs), nullptr);
    refs.push_back(std::make_shared<int>(7));
    EXPECT_EQ(*r.getObject(refs), 7);

    std::vector<std::vector<std::string>> pairs = {{"x", "y"}, {"z", "w"}};
    auto pair = r.getObject(pairs);
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->size(), 2u);
}

TEST(PixRandom, Colors) {
    PixRandom r(42);
    EXPECT_EQ(r.color(PixColor::WHITE), PixColor::WHITE);
    EXPECT_EQ(r.get_currentSeed(), 42);  // equal bounds draw nothing

    PixRandom expect(42);
    int red = expect.int_(0, 255), green = expect.int_(0, 255), blue = expect.int_(0, 255),
        alpha = expect.int_(0, 255);
    EXPECT_EQ(r.color(), PixColor::fromRGB(red, green, blue, alpha));
    EXPECT_EQ(r.get_currentSeed(), expect.get_currentSeed());  // four draws

    for (int i = 0; i < 30; ++i) {
        PixColor c = r.color(PixColor(0x10203040u), PixColor(0x20304050u));
        ASSERT_GE(c.get_alpha(), 0x10);
        ASSERT_LE(c.get_alpha(), 0x20);
        ASSERT_GE(c.get_blue(), 0x40);
        ASSERT_LE(c.get_blue(), 0x50);
        PixColor grey = r.color(std::nullopt, PixColor(0xFF808080u), 77, true);
        ASSERT_EQ(grey.get_red(), grey.get_green());
        ASSERT_EQ(grey.get_red(), grey.get_blue());
        ASSERT_LE(grey.get_red(), 0x80);
        ASSERT_EQ(grey.get_alpha(), 77);
    }
    // Grey-scale needs a bound: without one every channel is drawn.
    PixRandom g1(42), g2(42);
    EXPECT_EQ(g1.color(std::nullopt, std::nullopt, 255, true), g2.color(std::nullopt, std::nullopt, 255));
    EXPECT_EQ(r.color(std::nullopt, std::nullopt, 300).get_alpha(), 255);
}

TEST(PixRandom, ReachableByName) {
    const PixClass* cls = PixClass::byName("pix.math.PixRandom");
    ASSERT_NE(cls, nullptr);
    auto made = std::dynamic_pointer_cast<PixRandom>(cls->create());
    ASSERT_NE(made, nullptr);
    PixReflect::setField(*made, "initialSeed", 42);  // through the setter: restarts the sequence
    EXPECT_EQ(made->internalSeed, 42);
    EXPECT_EQ(made->int_(1, 6), 1);
}
