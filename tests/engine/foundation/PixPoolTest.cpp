/*
 * Tests the generic pool with a small class that numbers its instances and counts destroy calls.
 * Objects come out last in, first out, and a get lowers the length without emptying the slot, so
 * the length and the size of the item array can differ. Giving an object back destroys it before
 * reuse, whereas filling the pool ahead of time does not.
 */
#include <gtest/gtest.h>

#include "PixClass.h"
#include "PixPool.h"

namespace {
class Counted : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(Counted)
public:
    static int made;
    int destroyed = 0;
    int serial = 0;
    // The static counter outlives a single case, so a test that checks serials must reset it
    // first.
    void init() { serial = ++made; }
    void destroy() override { destroyed++; }
};
int Counted::made = 0;

class Other : public PixReflectable {
    PIX_CLASS(Other)
};
}  // namespace

const PixClass& Counted::staticClass() {
    static const PixClass& c = PixClass::define<Counted>("test.Counted").implements<IPixDestroyable>().build();
    return c;
}
const PixClass& Other::staticClass() {
    static const PixClass& c = PixClass::define<Other>("test.Other").build();
    return c;
}

TEST(PixPool, GetOnEmptyPoolMakesAFreshObjectAndRecordsNothing) {
    PixPool<Counted> pool;
    auto a = pool.get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.get_length(), 0);
    EXPECT_TRUE(pool.items().empty());
    pool.put(a);
    EXPECT_EQ(pool.get_length(), 1);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get_length(), 0);
}

TEST(PixPool, PutIgnoresFreeObjectsPutUnsafeDoesNot) {
    PixPool<Counted> pool;
    auto a = pool.get();
    pool.put(a);
    pool.put(a);
    EXPECT_EQ(pool.get_length(), 1);
    EXPECT_EQ(a->destroyed, 1);
    pool.put(nullptr);
    pool.putUnsafe(nullptr);
    EXPECT_EQ(pool.get_length(), 1);

    PixPool<Counted> unsafe;
    auto b = unsafe.get();
    unsafe.putUnsafe(b);
    // putUnsafe skips the duplicate check: the object is destroyed again and fills two slots, so
    // two gets return one instance.
    unsafe.putUnsafe(b);
    EXPECT_EQ(unsafe.get_length(), 2);
    EXPECT_EQ(b->destroyed, 2);
    EXPECT_EQ(unsafe.get(), unsafe.get()) << "the same instance handed out twice";
}

TEST(PixPool, StaleEntriesAreAcceptedBack) {
    PixPool<Counted> pool;
    auto a = pool.get();
    pool.put(a);
    auto taken = pool.get();
    ASSERT_EQ(taken, a);
    EXPECT_EQ(pool.items().size(), 1u) << "the handed-out object stays in its stale slot";
    // The object still sits in the slot it was handed out from. Only slots below the length may
    // count as free, or this put would be refused as a duplicate.
    pool.put(a);
    EXPECT_EQ(pool.get_length(), 1);
    EXPECT_EQ(a->destroyed, 2);
}

TEST(PixPool, PreAllocateAndClear) {
    Counted::made = 0;
    PixPool<Counted> pool;
    pool.preAllocate(3);
    EXPECT_EQ(pool.get_length(), 3);
    auto first = pool.get(), second = pool.get(), third = pool.get();
    EXPECT_EQ(first->serial, 3) << "the last created comes first";
    EXPECT_EQ(second->serial, 2);
    EXPECT_EQ(third->serial, 1);
    EXPECT_EQ(first->destroyed, 0) << "pre-allocated objects are not destroyed";
    pool.preAllocate(0);
    pool.preAllocate(-1);
    EXPECT_EQ(pool.get_length(), 0);

    pool.put(first);
    // The three gets left three filled slots and the put overwrote slot 0, so clear returns three
    // entries although only one was free.
    auto old = pool.clear();
    EXPECT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0], first);
    EXPECT_EQ(pool.get_length(), 0);
    pool.put(second);
    EXPECT_EQ(pool.items().size(), 1u) << "give-backs after clear go into a new array";
}

TEST(PixPool, ObjectsOfAnotherClassOrNoClassGiveNull) {
    // The pool builds objects of the class it is given, not of its template argument. The
    // pre-allocated entry therefore counts towards the length, yet get gives null because the
    // object is not a Counted.
    PixPool<Counted> wrong(&Other::staticClass());
    EXPECT_EQ(wrong.get(), nullptr);
    wrong.preAllocate(1);
    EXPECT_EQ(wrong.get_length(), 1);
    EXPECT_EQ(wrong.get(), nullptr);
    PixPool<Counted> none(nullptr);
    EXPECT_EQ(none.get(), nullptr);
}

TEST(PixPool, EachInstantiationIsAClassOfItsOwn) {
    // The dot in "test.Counted" becomes an underscore in the name of the instantiation.
    EXPECT_EQ(PixPool<Counted>::staticClass().name(), "pix.util.PixPool_test_Counted");
    EXPECT_TRUE(PixPool<Counted>::staticClass().is(*PixClass::byName("pix.util.IPixPool")));
    EXPECT_NE(PixClass::byName("pix.util.PixPool"), nullptr);
}
