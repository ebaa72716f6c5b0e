// Key names and codes.
#include <gtest/gtest.h>

#include "PixKey.h"

namespace {
// Lookup ignores case. An empty or unknown name gives -1, the same code as NONE, so callers cannot
// tell these apart by the result.
TEST(PixKey, FromString) {
    const std::pair<const char*, int> cases[] = {
        {"a", 65},
        {"A", 65},
        {"f12", 123},
        {"Space", 32},
        {"space", 32},
        {"SPACE", 32},
        {"any", -2},
        {"NONE", -1},
        {"", -1},
        {"KEY", -1},
        {"printscreen", 301},
        {"NumpadMultiply", 106},
        {"graveaccent", 192},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(PixKey::fromString(name), code) << name;
}

TEST(PixKey, ToString) {
    EXPECT_EQ(PixKey::toString(301), "PRINTSCREEN");
    EXPECT_EQ(PixKey::toString(-2), "ANY");
    EXPECT_EQ(PixKey::toString(13), "ENTER");
    EXPECT_EQ(PixKey::toString(96), "NUMPADZERO");
    // NONE and unknown codes have no name and give an empty optional, although ANY, also negative,
    // has one.
    EXPECT_FALSE(PixKey::toString(-1).has_value());
    EXPECT_FALSE(PixKey::toString(1000).has_value());
}

TEST(PixKey, MapsHoldTheSame94Pairs) {
    const auto& from = PixKey::fromStringMap();
    const auto& to = PixKey::toStringMap();
    ASSERT_EQ(from.size(), 94u);
    ASSERT_EQ(to.size(), 94u);
    int negatives = 0;
    for (const auto& [name, code] : from) {
        if (code < 0) ++negatives;
        // Equal sizes plus this round trip prove that no two names share a code. The assertion
        // stops the test before at() is asked for a missing code.
        ASSERT_EQ(to.count(code), 1u) << name;
        EXPECT_EQ(to.at(code), name);
    }
    // The one negative code is ANY. NONE is not in the table.
    EXPECT_EQ(negatives, 1);
    EXPECT_FALSE(from.exists("NONE"));
    // The table's own order: ANY, then the letters.
    EXPECT_EQ(from.begin()->first, "ANY");
    EXPECT_EQ((from.begin() + 1)->first, "A");
    EXPECT_EQ((from.end() - 1)->first, "NUMPADMULTIPLY");
}
}  // namespace
