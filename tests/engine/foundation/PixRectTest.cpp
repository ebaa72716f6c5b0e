/*
 * Checks rectangle geometry, mostly on a 10 by 10 square, and the pool contract of its arguments.
 * Methods that take a weak rectangle or point consume it, so such arguments can be written inline,
 * while rectangles from get must be put by the caller.
 */
#include <gtest/gtest.h>

#include "PixPoint.h"
#include "PixRect.h"

namespace {
// Compares exactly, without a tolerance, so it suits cases whose results are whole numbers.
void expectRect(const PixRect& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}
}  // namespace

TEST(PixRect, OverlapAndIntersection) {
    auto a = make<PixRect>(0, 0, 10, 10);
    EXPECT_FALSE(a->overlaps(PixRect::weak(10, 0, 5, 5))) << "a shared edge";
    EXPECT_FALSE(a->overlaps(PixRect::weak(10, 10, 5, 5))) << "a shared corner";
    EXPECT_TRUE(a->overlaps(PixRect::weak(9.5, 9.5, 5, 5)));

    auto result = make<PixRect>(1, 2, 3, 4);
    // Without an overlap, a result passed in comes back untouched; only a rectangle the method
    // supplies itself reads as all zeros.
    EXPECT_EQ(a->intersection(PixRect::weak(10, 0, 5, 5), result), result);
    expectRect(*result, 1, 2, 3, 4);
    a->intersection(PixRect::weak(5, 6, 10, 10), result);
    // The shared area runs from (5, 6) to (10, 10), which leaves a width of 5 and a height of 4.
    expectRect(*result, 5, 6, 5, 4);
    auto fresh = a->intersection(PixRect::weak(20, 20, 1, 1));
    expectRect(*fresh, 0, 0, 0, 0);
    fresh->put();
}

TEST(PixRect, UnionsAndPoints) {
    auto a = make<PixRect>(0, 0, 10, 10);
    a->union_(PixRect::weak(5, 5, 10, 10));
    expectRect(*a, 0, 0, 15, 15);
    a->set(0, 0, 10, 10).unionWithPoint(PixPoint::weak(-5, 20));
    expectRect(*a, -5, 0, 15, 20);
    a->fromTwoPoints(PixPoint::weak(10, 0), PixPoint::weak(0, 10));
    expectRect(*a, 0, 0, 10, 10);
    a->fromTwoPoints(PixPoint::weak(0, 10), PixPoint::weak(10, 0));
    expectRect(*a, 0, 0, 10, 10);
    EXPECT_TRUE(a->containsPoint(PixPoint::weak(10, 10))) << "right and bottom edges are inside";
    EXPECT_FALSE(a->containsPoint(PixPoint::weak(10.0001, 5)));
    // A plain comparison with NaN is false and could keep the old x of 0, hiding the bad input.
    a->union_(PixRect::weak(NAN, 0, 1, 1));
    EXPECT_TRUE(std::isnan(a->x)) << "min and max propagate NaN";
}

TEST(PixRect, EdgesAndEmptiness) {
    auto r = make<PixRect>(0, 0, 10, 10);
    // Moving the left or top edge holds the opposite edge still: left 4 with right 10 gives width
    // 6. Moving the right or bottom edge changes only the size.
    r->set_left(4);
    expectRect(*r, 4, 0, 6, 10);
    EXPECT_EQ(r->get_right(), 10);
    r->set_right(20);
    expectRect(*r, 4, 0, 16, 10);
    r->set_top(3);
    expectRect(*r, 4, 3, 16, 7);
    r->set_bottom(5);
    expectRect(*r, 4, 3, 16, 2);
    EXPECT_TRUE(r->set(0, 0, 0, 5).get_isEmpty());
    // Empty means a size of exactly zero; a negative width does not count.
    EXPECT_FALSE(r->set(0, 0, -1, 5).get_isEmpty());
}

TEST(PixRect, WeakArgumentsReturnToThePool) {
    auto a = make<PixRect>(0, 0, 10, 10);
    for (int op = 0; op < 5; op++) {
        // Each operation needs a new weak rectangle, since the previous one is already back in the
        // pool.
        auto w = PixRect::weak(1, 1, 2, 2);
        switch (op) {
            case 0: a->overlaps(w); break;
            case 1: a->equals(w); break;
            case 2: a->union_(w); break;
            case 3: a->intersection(w, PixRect::get())->put(); break;
            case 4: a->copyFrom(w); break;
        }
        EXPECT_TRUE(w->_inPool) << "operation " << op;
        EXPECT_FALSE(w->_weak);
    }
    auto held = PixRect::get(1, 1, 2, 2);
    a->overlaps(held);
    a->equals(held);
    EXPECT_FALSE(held->_inPool);
    auto target = PixRect::weak();
    // The returned pointer refers to a rectangle that is already free, so its values hold only
    // until the pool hands it out again.
    EXPECT_EQ(a->copyTo(target), target);
    EXPECT_TRUE(target->_inPool) << "copyTo gives a weak target back while returning it";
    EXPECT_EQ(target->width, a->width);
    held->put();
}

TEST(PixRect, RoundingAndText) {
    auto r = make<PixRect>(0.5, -0.5, 1.5, 2.5);
    r->round();
    // Each field is rounded by itself with halves going up, so -0.5 becomes 0 and 2.5 becomes 3.
    expectRect(*r, 1, 0, 2, 3);
    EXPECT_TRUE(r->equals(PixRect::weak(1, 0, 2, 3 + 1e-8)));
    EXPECT_FALSE(r->equals(PixRect::weak(1, 0, 2, 3.1)));
    r->set(1.25, 2, 3.3333, 4);
    EXPECT_EQ(r->toString(), "(x: 1.25 | y: 2 | w: 3.333 | h: 4)");
}
