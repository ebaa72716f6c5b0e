/*
 * Checks that callbacks are compared by what they point at, not by which callback object holds
 * them, and that they can still be called afterwards. Two bindings of one method on one object are
 * equal, while wrapping a lambda creates an identity that only copies share. The listeners count
 * their calls, so a test can also see that an equal callback reaches the right target. The last
 * test drops the object and checks calls and comparison after its death.
 */
#include <gtest/gtest.h>

#include "PixCallback.h"

namespace {
struct Listener {
    int cleared = 0;
    int sum = 0;
    void clear() { cleared++; }
    void other() {}
    void add(int v) { sum += v; }
    int twice(int v) const { return v * 2; }
};
struct Base1 {
    virtual ~Base1() = default;
    int a = 0;
};
struct Base2 {
    virtual ~Base2() = default;
    virtual void hit() { hits++; }
    int hits = 0;
};
// The Base2 part of a Both lies at another address than its Base1 part, so raw addresses of the
// two parts would not match.
struct Both : Base1, Base2 {};

int freeCount = 0;
void freeFunction() { freeCount++; }
void otherFree() {}
}  // namespace

TEST(PixCallback, BindingsOfOneMethodOfOneObjectAreEqual) {
    auto obj = std::make_shared<Listener>();
    auto other = std::make_shared<Listener>();
    using Cb = PixCallback<void()>;
    Cb a = Cb::bind(obj, &Listener::clear);
    Cb b = Cb::bind(obj, &Listener::clear);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Cb::bind(obj, &Listener::other));
    EXPECT_FALSE(a == Cb::bind(other, &Listener::clear));
    EXPECT_TRUE(a == Cb::bind(obj.get(), &Listener::clear)) << "raw and shared bindings of one object";
    a();
    b();
    EXPECT_EQ(obj->cleared, 2);

    // The same object reached through different bases is one object.
    auto both = std::make_shared<Both>();
    Cb viaBase = Cb::bind(static_cast<Base2*>(both.get()), &Base2::hit);
    Cb viaDerived = Cb::bind(both, &Base2::hit);
    EXPECT_TRUE(viaBase == viaDerived);
    viaBase();
    EXPECT_EQ(both->hits, 1);
}

TEST(PixCallback, EachLambdaIsDistinctButCopiesAreEqual) {
    using Cb = PixCallback<void(int)>;
    int total = 0;
    auto body = [&total](int v) { total += v; };
    Cb a = body;
    // Wrapping the same closure again gives a second identity; plain functions below compare by
    // which function they name.
    Cb b = body;
    EXPECT_FALSE(a == b);
    Cb copy = a;
    EXPECT_TRUE(copy == a);
    copy(3);
    EXPECT_EQ(total, 3);

    PixCallback<void()> f1 = &freeFunction, f2 = &freeFunction, f3 = &otherFree;
    EXPECT_TRUE(f1 == f2);
    EXPECT_FALSE(f1 == f3);
    f2();
    EXPECT_EQ(freeCount, 1);

    Cb none, alsoNone = nullptr;
    EXPECT_TRUE(none == alsoNone);
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(a == none);
    EXPECT_FALSE(static_cast<bool>(none));
}

TEST(PixCallback, ArgumentsResultsAndDeadObjects) {
    auto obj = std::make_shared<Listener>();
    auto add = PixCallback<void(int)>::bind(obj, &Listener::add);
    add(4);
    EXPECT_EQ(obj->sum, 4);
    auto twice = PixCallback<int(int)>::bind(obj, &Listener::twice);
    EXPECT_EQ(twice(21), 42);
    auto keep = PixCallback<int(int)>::bind(obj, &Listener::twice);
    // obj is the sole owner outside the callbacks, so this destroys the Listener unless a binding
    // keeps it alive.
    obj.reset();
    EXPECT_EQ(twice(21), 0) << "a callback to a destroyed object does nothing";
    EXPECT_TRUE(twice == keep) << "identity survives the object";
    EXPECT_FALSE(static_cast<bool>(PixCallback<void()>::bind(std::shared_ptr<Listener>(), &Listener::clear)));
}
