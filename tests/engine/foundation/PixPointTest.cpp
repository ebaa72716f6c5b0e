/*
 * Exercises pooled points, from how they leave and re-enter the shared pool to who gives an
 * argument back, and then their geometry, rounding and text. A point taken as weak is returned by
 * the method that consumes it, while one taken with get stays out until put. The pool is static
 * state shared between cases, so lengths are compared with a value read earlier. The closing cases
 * follow coordinate writes through setters into callbacks.
 */
#include <gtest/gtest.h>

#include "LabelValuePair.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixReflect.h"

TEST(PixPoint, PoolDiscipline) {
    auto p = PixPoint::get(1, 2);
    p->put();
    // The length is read after the first put, so the second put is measured against a pool that
    // already holds this point.
    int length = PixPoint::get_pool()->get_length();
    p->put();
    EXPECT_EQ(PixPoint::get_pool()->get_length(), length) << "a second put adds nothing";
    // A get without arguments takes the point just put and resets it: the old 1 and 2 must not
    // leak into the new use.
    auto again = PixPoint::get();
    EXPECT_EQ(again, p);
    EXPECT_EQ(again->x, 0);
    EXPECT_EQ(again->y, 0);
    EXPECT_FALSE(again->_inPool);
    again->put();
}

TEST(PixPoint, WeakArgumentsGoBackHeldOnesStay) {
    auto origin = PixPoint::get(0, 0);
    auto weak = PixPoint::weak(3, 4);
    // The square root of 9 + 16 is 5. Giving the argument back also clears its weak flag, as the
    // next two checks show.
    EXPECT_EQ(origin->distanceTo(weak), 5);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(weak->_weak);

    auto held = PixPoint::get(3, 4);
    EXPECT_EQ(origin->distanceTo(held), 5);
    EXPECT_FALSE(held->_inPool);

    auto w2 = PixPoint::weak(1, 1);
    // addPointWeak reads the point without giving it back, so the same weak point can serve the
    // next call. addPoint then ends its use, and origin has gone from 0 to 1 to 2.
    origin->addPointWeak(w2);
    EXPECT_FALSE(w2->_inPool);
    EXPECT_TRUE(w2->_weak);
    origin->addPoint(w2);
    EXPECT_TRUE(w2->_inPool);
    EXPECT_EQ(origin->x, 2);

    auto rect = PixRect::weak(0, 0, 10, 10);
    EXPECT_TRUE(origin->inRect(rect));
    EXPECT_FALSE(rect->_inPool) << "inRect keeps its rectangle";
    rect->put();
    held->put();
    origin->put();
}

TEST(PixPoint, AngleBetween) {
    auto p = make<PixPoint>(10, 10);
    struct Case {
        double x, y, angle;
    } cases[] = {{10, 10, 0}, {10, 0, 0}, {20, 10, 90}, {10, 20, 180}, {0, 10, -90}};
    // Zero degrees points towards smaller y and angles grow through larger x, so (20, 10) seen
    // from (10, 10) is 90 and (0, 10) is -90. Identical points give 0 instead of NaN.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(p->angleBetween(PixPoint::weak(c.x, c.y)), c.angle) << c.x << "," << c.y;
    double diagonal = p->angleBetween(PixPoint::weak(20, 0));
    EXPECT_NEAR(diagonal, 45, 0.5);
}

TEST(PixPoint, RoundingGoesThroughInt) {
    auto p = make<PixPoint>(2.5, -2.5);
    // Halves move towards positive infinity, so -2.5 becomes -2, not -3.
    p->round();
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, -2);
    p->set(-0.5, 0.5).floor();
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, 0);
    p->set(-0.5, 0.5).ceil();
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 1);
    // 2147483653 does not fit an int and wraps by 2^32: 2147483653 - 4294967296 = -2147483643. NaN
    // ends up as the lowest int.
    p->set(2147483648.0 + 5, NAN).floor();
    EXPECT_EQ(p->x, -2147483643);
    EXPECT_EQ(p->y, -2147483648.0);
}

TEST(PixPoint, EqualsRotateTransformCopy) {
    auto o = make<PixPoint>(0, 0);
    EXPECT_TRUE(o->equals(PixPoint::weak(1e-7, 0)));
    EXPECT_FALSE(o->equals(PixPoint::weak(2e-7, 0)));

    auto p = make<PixPoint>(1, 0);
    p->rotate(PixPoint::weak(0, 0), 90);
    EXPECT_NEAR(p->x, 0, 1e-3);
    EXPECT_NEAR(p->y, 1, 1e-3);

    struct M {
        double a = 2, b = 0, c = 0, d = 3, tx = 1, ty = 1;
    } m;
    // x = 1 * 2 + 1 * 0 + 1 = 3 and y = 1 * 0 + 1 * 3 + 1 = 4.
    p->set(1, 1).transform(m);
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, 4);

    auto copy = p->copyTo();
    EXPECT_NE(copy, p);
    EXPECT_EQ(copy->x, 3);
    EXPECT_FALSE(copy->_weak);
    EXPECT_FALSE(copy->_inPool);
    copy->put();

    struct KitPoint {
        double x = 0, y = 0;
    } kp{1, 1};
    p->addToFlash(kp);
    EXPECT_EQ(kp.x, 4);
    EXPECT_EQ(p->copyToFlash<KitPoint>().y, 4);
}

TEST(PixPoint, TextForm) {
    auto p = make<PixPoint>(1.23456, 2);
    // With no free pairs beforehand, the two made for x and y still end up in the pool, hence the
    // floor of 2.
    int pairsFree = LabelValuePair::_pool->get_length();
    EXPECT_EQ(p->toString(), "(x: 1.235 | y: 2)");
    EXPECT_GE(LabelValuePair::_pool->get_length(), std::max(pairsFree, 2)) << "the pairs went back to their pool";
}

TEST(PixPoint, FieldsByNameGoThroughSetters) {
    int calls = 0;
    auto cp = make<PixCallbackPoint>(PixCallbackPoint::Callback([&](PixPoint&) { calls++; }));
    EXPECT_TRUE(PixReflect::setField(Dynamic(std::static_pointer_cast<PixPoint>(cp)), "x", 5));
    EXPECT_EQ(cp->x, 5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PixClass::byName("pix.math.PixCallbackPoint")->base(), &PixPoint::staticClass());
}

TEST(PixCallbackPoint, OneCallbackFiresForEveryChange) {
    int calls = 0;
    auto cp = make<PixCallbackPoint>(PixCallbackPoint::Callback([&](PixPoint&) { calls++; }));
    EXPECT_EQ(calls, 0) << "nothing fires while the point is made";
    // One write of both coordinates reports x, y and the pair, three calls in all. Writing x = 3
    // again still reports, and add reports twice, for a total of 6.
    cp->set(3, 4);
    EXPECT_EQ(calls, 3);
    cp->set_x(3);
    EXPECT_EQ(calls, 4);
    cp->add(1, 1);
    EXPECT_EQ(calls, 6);
    // put leaves a callback point out of the pool; destroy is what drops its callbacks, after
    // which writes are silent.
    cp->put();
    EXPECT_FALSE(cp->_inPool);
    cp->destroy();
    EXPECT_FALSE(static_cast<bool>(cp->_setXCallback));
    EXPECT_FALSE(static_cast<bool>(cp->_setYCallback));
    EXPECT_FALSE(static_cast<bool>(cp->_setXYCallback));
    cp->set(1, 1);
    EXPECT_EQ(calls, 6);
}

TEST(PixCallbackPoint, SeparateCallbacksInOrder) {
    std::vector<std::string> order;
    auto cp = make<PixCallbackPoint>(PixCallbackPoint::Callback([&](PixPoint&) { order.push_back("x"); }),
                                     PixCallbackPoint::Callback([&](PixPoint&) { order.push_back("y"); }),
                                     PixCallbackPoint::Callback([&](PixPoint&) { order.push_back("xy"); }));
    cp->set(1, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "xy"}));
}
