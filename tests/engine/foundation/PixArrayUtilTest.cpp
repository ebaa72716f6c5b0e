/*
 * Checks the array helpers and the sort comparators on plain vectors, strings and shared pointers.
 * The helpers change the caller's vector in place and mostly hand the same one back, so the tests
 * compare addresses as well as contents. Objects held by shared pointer are matched by identity,
 * numbers and strings by value. Null vectors, missing elements and out-of-range positions are
 * covered beside the normal cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "PixArrayUtil.h"
#include "PixSort.h"

TEST(PixArrayUtil, ClearArrayKeepsTheArrayObject) {
    EXPECT_EQ(PixArrayUtil::clearArray(static_cast<std::vector<int>*>(nullptr)), nullptr);

    std::vector<int> flat = {1, 2, 3};
    EXPECT_EQ(PixArrayUtil::clearArray(&flat), &flat);
    EXPECT_TRUE(flat.empty());

    auto inner = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    auto outer = std::make_shared<std::vector<std::shared_ptr<std::vector<int>>>>();
    outer->push_back(inner);
    // The null entry shows that clearing the inner arrays has to skip those that are not there.
    outer->push_back(nullptr);
    EXPECT_EQ(PixArrayUtil::clearArray(outer, true), outer);
    EXPECT_TRUE(outer->empty());
    EXPECT_TRUE(inner->empty());

    auto kept = std::make_shared<std::vector<int>>(std::vector<int>{4});
    std::vector<std::shared_ptr<std::vector<int>>> shallow = {kept};
    PixArrayUtil::clearArray(shallow);
    EXPECT_EQ(kept->size(), 1u);  // without the flag inner arrays are left alone
}

TEST(PixArrayUtil, SetLength) {
    // The length can only shrink: 2 and 0 cut the vector, while 4, 6 and -1 leave all four
    // elements as they were.
    struct Case {
        int length;
        std::vector<int> want;
    } cases[] = {{2, {1, 2}}, {0, {}}, {4, {1, 2, 3, 4}}, {6, {1, 2, 3, 4}}, {-1, {1, 2, 3, 4}}};
    for (const auto& c : cases) {
        std::vector<int> v = {1, 2, 3, 4};
        // An unchanged data pointer shows that the cut happened in place without new storage.
        // Empty results are left out, since data() says nothing useful for them.
        const int* storage = v.data();
        EXPECT_EQ(&PixArrayUtil::setLength(v, c.length), &v);
        EXPECT_EQ(v, c.want) << c.length;
        if (!v.empty()) {
            EXPECT_EQ(v.data(), storage);
        }
    }
}

TEST(PixArrayUtil, FastSpliceAndSwapAndPop) {
    std::vector<std::string> v = {"a", "b", "c", "d"};
    // The last element is moved into the place of the removed one and the end is dropped, so
    // nothing else shifts but the order changes: "d" takes the place of "b", giving a, d, c.
    PixArrayUtil::fastSplice(v, std::string("b"));
    EXPECT_EQ(v, (std::vector<std::string>{"a", "d", "c"}));
    PixArrayUtil::fastSplice(v, std::string("zz"));
    EXPECT_EQ(v, (std::vector<std::string>{"a", "d", "c"}));
    PixArrayUtil::fastSplice(v, std::string("c"));
    EXPECT_EQ(v, (std::vector<std::string>{"a", "d"}));

    // Objects are found by identity, not by value.
    auto x = std::make_shared<int>(1), y = std::make_shared<int>(1), z = std::make_shared<int>(2);
    std::vector<std::shared_ptr<int>> objs = {x, y, z};
    // Both x and y hold 1. Matching by value would hit x first and leave z, y instead of x, z.
    PixArrayUtil::fastSplice(objs, y);
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0], x);
    EXPECT_EQ(objs[1], z);

    std::vector<int> n = {1, 2, 3, 4};
    PixArrayUtil::swapAndPop(n, 1);
    EXPECT_EQ(n, (std::vector<int>{1, 4, 3}));
    // Positions outside the vector, past the end or negative, change nothing.
    PixArrayUtil::swapAndPop(n, 7);
    PixArrayUtil::swapAndPop(n, -1);
    EXPECT_EQ(n, (std::vector<int>{1, 4, 3}));
    // Removing the last position has no other element to move in; the vector just gets shorter.
    PixArrayUtil::swapAndPop(n, 2);
    EXPECT_EQ(n, (std::vector<int>{1, 4}));
}

TEST(PixArrayUtil, FlattenEqualsContains) {
    EXPECT_EQ(PixArrayUtil::flatten2DArray(std::vector<std::vector<int>>{{1, 2}, {}, {3}}),
              (std::vector<int>{1, 2, 3}));

    std::vector<int> e1, e2, a = {1, 2}, b = {1, 2, 3}, c = {1, 2};
    EXPECT_TRUE(PixArrayUtil::equals(&e1, &e2));
    EXPECT_FALSE(PixArrayUtil::equals(a, b));
    EXPECT_TRUE(PixArrayUtil::equals(a, c));
    // Two null vectors count as equal, a null and a real one do not.
    EXPECT_TRUE(PixArrayUtil::equals<int>(nullptr, nullptr));
    EXPECT_FALSE(PixArrayUtil::equals<int>(&a, nullptr));

    auto p = std::make_shared<int>(5);
    std::vector<std::shared_ptr<int>> same = {p}, other = {std::make_shared<int>(5)};
    EXPECT_FALSE(PixArrayUtil::equals(same, other));  // objects by identity
    EXPECT_TRUE(PixArrayUtil::contains(same, p));
    EXPECT_FALSE(PixArrayUtil::contains(other, p));
    EXPECT_TRUE(PixArrayUtil::contains(std::vector<std::string>{"x", "y"}, std::string("y")));
}

TEST(PixArrayUtil, SafePushAndLast) {
    // A null vector makes safePush create one, so the caller has to keep the returned pointer;
    // given a real vector, it returns that same one.
    auto made = PixArrayUtil::safePush<int>(nullptr, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, (std::vector<int>{5}));
    EXPECT_EQ(PixArrayUtil::safePush(made, 6), made);
    EXPECT_EQ(*made, (std::vector<int>{5, 6}));

    EXPECT_EQ(PixArrayUtil::last(*made), 6);
    EXPECT_FALSE(PixArrayUtil::last(std::vector<int>{}).has_value());
    EXPECT_FALSE(PixArrayUtil::last(static_cast<std::vector<int>*>(nullptr)).has_value());
    std::vector<std::shared_ptr<int>> refs;
    // For a vector of pointers, "nothing there" is a null pointer, not an empty optional as for
    // ints.
    EXPECT_EQ(PixArrayUtil::last(refs), nullptr);
}

namespace {
// Carries just the y that byY reads, plus an id that records creation order and so makes stability
// visible.
struct Positioned {
    double y;
    int id;
};
}  // namespace

TEST(PixSort, ByValues) {
    EXPECT_EQ(PixSort::byValues(PixSort::ASCENDING, 1, 2), -1);
    EXPECT_EQ(PixSort::byValues(PixSort::ASCENDING, 2, 1), 1);
    EXPECT_EQ(PixSort::byValues(PixSort::ASCENDING, 2, 2), 0);
    EXPECT_EQ(PixSort::byValues(PixSort::DESCENDING, 1, 2), 1);
    // NaN is neither smaller nor larger than 2, so the comparator calls the two equal.
    EXPECT_EQ(PixSort::byValues(PixSort::DESCENDING, NAN, 2), 0);
}

TEST(PixSort, ByYDescendingIsStable) {
    std::vector<std::shared_ptr<Positioned>> objs;
    int id = 0;
    for (double y : {3.0, 1.0, 2.0, 1.0, 3.0})
        objs.push_back(std::make_shared<Positioned>(Positioned{y, id++}));
    // A negative result means that the first object goes before the second. Ids 0 and 4 share y 3,
    // and ids 1 and 3 share y 1; each pair must keep its order, which gives 0, 4, 2, 1, 3.
    std::stable_sort(objs.begin(), objs.end(), [](const auto& a, const auto& b) {
        return PixSort::byY(PixSort::DESCENDING, a, b) < 0;
    });
    std::vector<int> ids;
    for (const auto& o : objs) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 4, 2, 1, 3}));

    std::stable_sort(objs.begin(), objs.end(),
                     [](const auto& a, const auto& b) { return PixSort::byY(PixSort::ASCENDING, a, b) < 0; });
    EXPECT_EQ(objs.front()->y, 1.0);
    EXPECT_EQ(objs.back()->y, 3.0);
}
