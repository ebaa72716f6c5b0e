// The group iterator: empty lists and empty slots, filters (rejecting all,
// called again when hasNext and next are both used), index order, and a list
// that got shorter after the iterator was made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PixMake.h"
#include "PixObject.h"
#include "PixTypedGroup.h"
#include "PixTypedGroupIterator.h"

namespace {

using Basic = std::shared_ptr<PixBasic>;
using Storage = PixTypedGroupIterator<>::Storage;

// A group of objects whose x is their number, 1 to count.
std::shared_ptr<PixTypedGroup<PixObject>> numbered(int count) {
    auto g = make<PixTypedGroup<PixObject>>();
    for (int i = 1; i <= count; i++) g->add(make<PixObject>(i));
    return g;
}

std::vector<double> visit(PixTypedGroupIterator<PixObject>& it) {
    std::vector<double> xs;
    while (it.hasNext()) xs.push_back(it.next()->x);
    return xs;
}

}  // namespace

TEST(PixTypedGroupIteratorTest, NothingToVisitInEmptyListsOrEmptySlots) {
    PixTypedGroupIterator<> noStorage(nullptr);
    EXPECT_EQ(noStorage._length, 0);
    EXPECT_FALSE(noStorage.hasNext());
    EXPECT_EQ(noStorage.next(), nullptr);

    auto empty = make<PixGroup>()->iterator();
    EXPECT_FALSE(empty.hasNext());
    EXPECT_EQ(empty.next(), nullptr);

    // Every slot empty: the cursor runs to the end at once.
    PixTypedGroupIterator<> holes(std::make_shared<const Storage>(Storage(3)));
    EXPECT_EQ(holes._length, 3);
    EXPECT_FALSE(holes.hasNext());
    EXPECT_EQ(holes._cursor, 3);
    EXPECT_EQ(holes.next(), nullptr);

    auto g = numbered(3);
    for (int i = 0; i < 3; i++) g->remove(g->members[i]);
    auto it = g->iterator();
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ(it.next(), nullptr);
}

TEST(PixTypedGroupIteratorTest, FiltersAndIndexOrder) {
    auto g = numbered(4);
    g->remove(g->members[2]);

    auto all = g->iterator();
    EXPECT_EQ(visit(all), (std::vector<double>{1, 2, 4})) << "every non-empty slot, in index order";

    int asked = 0;
    auto none = g->iterator([&asked](std::shared_ptr<PixObject>) {
        asked++;
        return false;
    });
    EXPECT_FALSE(none.hasNext());
    EXPECT_EQ(none.next(), nullptr);
    EXPECT_EQ(asked, 3) << "each member asked once on the way to the end, empty slots not at all";

    // hasNext stops on the member it found; next looks again, so the filter runs twice for it.
    std::vector<double> seen;
    auto odd = g->iterator([&seen](std::shared_ptr<PixObject> m) {
        seen.push_back(m->x);
        return static_cast<int>(m->x) % 2 == 1;
    });
    EXPECT_TRUE(odd.hasNext());
    EXPECT_TRUE(odd.hasNext());
    EXPECT_EQ(odd.next()->x, 1);
    EXPECT_EQ(seen, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(odd.next(), nullptr) << "2 and 4 are rejected";
    EXPECT_EQ(seen, (std::vector<double>{1, 1, 1, 2, 4}));
}

TEST(PixTypedGroupIteratorTest, SlotsBeyondAShortenedListReadEmpty) {
    auto g = numbered(4);
    auto it = g->iterator();
    EXPECT_EQ(it._length, 4);
    EXPECT_EQ(it.next()->x, 1);
    g->remove(g->members[1], true);  // the list is now 1, 3, 4
    g->remove(g->members[2], true);  // and now 1, 3
    EXPECT_EQ(visit(it), (std::vector<double>{3})) << "slot 1 holds 3 now; slots 2 and 3 are past the end";
    EXPECT_EQ(it._cursor, 4);
    EXPECT_EQ(it.next(), nullptr);

    // The iterator reads the group's own list, not a copy.
    auto h = numbered(2);
    auto live = h->iterator();
    h->members.set(1, make<PixObject>(9));
    EXPECT_EQ(visit(live), (std::vector<double>{1, 9}));
}
