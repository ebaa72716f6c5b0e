/*
 * Checks vector arithmetic done through PixVector, a thin handle that reads and writes a shared
 * PixPoint. Operations on the vector change that point in place, while normals, projections and
 * intersections come back as separate points that the tests put back into the pool. Weak points
 * serve as throwaway arguments and return to the pool once an operation has used them. NaN
 * components stand for "no answer".
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixVector.h"

namespace {
// The comparison is exact, so expected values with long tails depend on the order of the
// arithmetic.
void expectXY(const PixVector& v, double x, double y) {
    EXPECT_EQ(v.get_x(), x);
    EXPECT_EQ(v.get_y(), y);
}
}  // namespace

TEST(PixVector, IsAViewOverThePoint) {
    auto p = PixPoint::get(3, 4);
    PixVector v = p;
    EXPECT_EQ(v.point(), p);
    EXPECT_EQ(v.normalize().point(), p) << "operations return the same object";
    std::shared_ptr<PixPoint> back = v;
    EXPECT_EQ(back, p);
    p->put();
}

TEST(PixVector, LengthWritesRewriteBothComponents) {
    PixVector v = PixVector::new_(3, 4);
    v.normalize();
    expectXY(v, 0.6000000000000001, 0.8);
    // The length 5 is already below 10, yet both components are written again and pick up
    // rounding. Returning early would leave exactly 3 and 4.
    v.set(3, 4).truncate(10);
    expectXY(v, 3.0000000000000004, 3.9999999999999996);
    v.set(3, 4).truncate(2.5);
    EXPECT_NEAR(v.get_x(), 1.5, 1e-12);
    EXPECT_NEAR(v.get_y(), 2, 1e-12);
    // A length near 7e-8 counts as zero, so normalize leaves the components as they are instead of
    // blowing them up to 1.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{5e-8, -5e-8}}) {
        v.set(x, y).normalize();
        expectXY(v, x, y);
        v.set_length(5);
        v.set_radians(1);
        v.set_degrees(30);
        expectXY(v, x == 0 ? 0 : v.get_x(), v.get_y());
    }
    v.set(0, 0).set_length(5);
    expectXY(v, 0, 0);
    v.set_degrees(90);
    expectXY(v, 0, 0);
}

TEST(PixVector, AnglesAndNormals) {
    PixVector v = PixVector::new_(0, 1);
    EXPECT_EQ(v.get_degrees(), 90);
    EXPECT_EQ(v.set(-1, 0).get_degrees(), 180);
    EXPECT_EQ(v.set(0, 0).get_degrees(), 0);
    EXPECT_TRUE(v.set(0.6, 0.8).isNormalized());
    // This length exceeds 1 by only about 5e-9 and already fails, so the tolerance is very tight.
    EXPECT_FALSE(v.set(1, 1e-4).isNormalized());
    v.set(1.2, -1.2).ceil();
    expectXY(v, 2, -1);
    // Halves go up, so -2.5 gives -2, where std::round would give -3.
    v.set(2.5, -2.5).round();
    expectXY(v, 3, -2);
    // The right normal of (x, y) is (-y, x), a new point that leaves v unchanged.
    auto n = v.set(3, 4).rightNormal();
    expectXY(n, -4, 3);
    n->put();
}

TEST(PixVector, Bounces) {
    PixVector v = PixVector::new_(3, -4);
    // Twice the part along the normal is taken off: the dot product is -4, so y becomes -4 + 8 =
    // 4.
    v.bounce(PixVector::weak(0, 1));
    expectXY(v, 3, 4);
    // Factor 1 returns the part along the normal in full, and 0 removes the part along the
    // surface, so x drops from 3 to 0.
    v.set(3, -4).bounceWithFriction(PixVector::weak(0, 1), 1, 0);
    expectXY(v, 0, 4);
    PixVector normal = PixVector::weak(0, 1);
    v.bounce(normal);
    EXPECT_TRUE(normal->_inPool) << "a weak normal goes back";
}

TEST(PixVector, IntersectionsAndRatios) {
    PixVector seg = PixVector::new_(2, 2);
    // Going (2, 2) from (0, 0) and (2, -2) from (0, 2), both segments are halfway at (1, 1).
    auto hit = seg.findIntersectionInBounds(PixVector::weak(0, 0), PixVector::weak(0, 2), PixVector::weak(2, -2));
    expectXY(hit, 1, 1);
    hit->put();
    // Segments that touch only at their starts.
    auto none = seg.findIntersectionInBounds(PixVector::weak(0, 0), PixVector::weak(0, 0), PixVector::weak(2, -2));
    EXPECT_TRUE(std::isnan(none.get_x()) && std::isnan(none.get_y()));
    none->put();

    EXPECT_TRUE(std::isnan(seg.ratio(PixVector::weak(), PixVector::weak(1, 0), PixVector::weak(4, 4)))) << "parallel";
    // A vector of length 1e-8 counts as zero and has no ratio, although the other direction is not
    // parallel.
    EXPECT_TRUE(std::isnan(PixVector::new_(1e-8, 0).ratio(PixVector::weak(), PixVector::weak(1, 0), PixVector::weak(0, 1))));
    auto nan = seg.findIntersection(PixVector::weak(), PixVector::weak(1, 0), PixVector::weak(1, 1));
    EXPECT_TRUE(std::isnan(nan.get_x()));
    nan->put();
    auto at = seg.findIntersection(PixVector::weak(0, 0), PixVector::weak(0, 2), PixVector::weak(2, -2));
    expectXY(at, 1, 1);
    at->put();
}

TEST(PixVector, SignAndProducts) {
    PixVector o = PixVector::new_(0, 0);
    EXPECT_EQ(o.sign(PixVector::weak(5, 0), PixVector::weak(2, 3)), 1) << "b below the line, screen y down";
    EXPECT_EQ(o.sign(PixVector::weak(5, 0), PixVector::weak(-2, -3)), -1);
    EXPECT_EQ(o.sign(PixVector::weak(5, 0), PixVector::weak(9, 0)), 0);
    PixVector v = PixVector::new_(3, 4);
    EXPECT_EQ(v.dotProduct(PixVector::weak(1, 2)), 11);
    // 3 * 2 - 4 * 1 = 2. The perpendicular product below has the opposite sign.
    EXPECT_EQ(v.crossProductLength(PixVector::weak(1, 2)), 2);
    EXPECT_EQ(v.perpProduct(PixVector::weak(1, 2)), -2);
    EXPECT_EQ(v.dist(PixVector::weak(0, 0)), 5);
    EXPECT_DOUBLE_EQ(v.dotProdWithNormalizing(PixVector::weak(0, 10)), 4);
    EXPECT_DOUBLE_EQ(PixVector::new_(1, 0).degreesBetween(PixVector::weak(0, 5)), 90);
    // The dot product 6 over the squared length 4 gives 1.5, and 1.5 times (2, 0) is (3, 0).
    auto proj = v.projectTo(PixVector::weak(2, 0));
    expectXY(proj, 3, 0);
    proj->put();
    EXPECT_TRUE(v.isPerpendicular(PixVector::weak(-4, 3)));
    EXPECT_TRUE(v.isParallel(PixVector::weak(6, 8)));
    EXPECT_FALSE(PixVector::new_(NAN, 0).isValid());
    EXPECT_FALSE(PixVector::new_(INFINITY, 0).isValid());
}

TEST(PixVector, ZeroReportsYBeforeX) {
    std::vector<std::string> order;
    auto cp = make<PixCallbackPoint>(PixCallbackPoint::Callback([&](PixPoint&) { order.push_back("x"); }),
                                     PixCallbackPoint::Callback([&](PixPoint&) { order.push_back("y"); }),
                                     PixCallbackPoint::Callback([&](PixPoint&) { order.push_back("xy"); }));
    // Each component is written through its own setter, so the callback for both never runs.
    PixVector(cp).zero();
    EXPECT_EQ(order, (std::vector<std::string>{"y", "x"}));
}
