/*
 * Checks distances and containment for sprites, points, the mouse and touches. Distances come back
 * as whole numbers with the fraction dropped, whereas the "within" tests compare against the limit
 * and exclude it unless told otherwise. Weak points return to their pool after a call, and held
 * points stay with the caller. Mouse tests run in a fixture that swaps the global mouse.
 */
#include <gtest/gtest.h>

#include "PixG.h"
#include "PixMath.h"
#include "PixMouse.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixTouch.h"

namespace {

// Gives each test a fresh mouse and restores the shared one afterwards, even when an assertion
// fails, so positions set here do not leak into other tests.
class PixMathDistanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMouse = PixG::mouse;
        PixG::mouse = make<PixMouse>(nullptr);
    }
    void TearDown() override { PixG::mouse = savedMouse; }
    std::shared_ptr<PixMouse> savedMouse;
};

}  // namespace

TEST(PixMathDistance, SpritesAreMeasuredFromTheirReferencePoints) {
    auto a = make<PixSprite>(0, 0);
    auto b = make<PixSprite>(6, 0);
    // The sprites are 6 apart in x and the origin adds 8 in y, giving a distance of exactly 10 for
    // the limit checks.
    b->origin->set(0, 8);
    EXPECT_EQ(PixMath::distanceBetween(a, b), 10);
    EXPECT_FALSE(PixMath::isDistanceWithin(a, b, 10));
    EXPECT_TRUE(PixMath::isDistanceWithin(a, b, 10, true));
    EXPECT_TRUE(PixMath::isDistanceWithin(a, b, 10.01));
    // Truncated, not rounded: (0, 0) to (1, 1) is 1.414...
    b->origin->set(0, 0);
    // The distance is now about 2.69, which rounding would have turned into 3.
    b->set_x(1.9);
    b->set_y(1.9);
    EXPECT_EQ(PixMath::distanceBetween(a, b), 2);
    b->set_x(1);
    b->set_y(1);
    EXPECT_EQ(PixMath::distanceBetween(a, b), 1);
}

TEST(PixMathDistance, PointsGoBackOnlyWhenWeak) {
    auto s = make<PixSprite>(0, 0);
    auto held = PixPoint::get(3, 4);
    EXPECT_EQ(PixMath::distanceToPoint(s, held), 5);
    EXPECT_FALSE(held->_inPool);
    EXPECT_TRUE(PixMath::isDistanceToPointWithin(s, held, 5, true));
    EXPECT_FALSE(held->_inPool);
    held->put();

    // Counted after held has gone back, so its return does not disturb the comparison.
    const int before = PixPoint::get_pool()->get_length();
    // Taken from the pool and given back: the pool ends as it was.
    EXPECT_EQ(PixMath::distanceToPoint(s, PixPoint::weak(3, 4)), 5);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before);
    EXPECT_FALSE(PixMath::isDistanceToPointWithin(s, PixPoint::weak(3, 4), 5));
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before);
}

TEST_F(PixMathDistanceTest, MouseAndTouchCompareWithTheScreenPosition) {
    auto s = make<PixSprite>(10, 10);
    // Set far away so that using x and y in place of the screen position would show; from (10, 10)
    // to (13, 14) is 5.
    PixG::mouse->x = 1000;
    PixG::mouse->y = 1000;
    PixG::mouse->screenX = 13;
    PixG::mouse->screenY = 14;
    EXPECT_EQ(PixMath::distanceToMouse(s), 5);
    EXPECT_FALSE(PixMath::isDistanceToMouseWithin(s, 5));
    EXPECT_TRUE(PixMath::isDistanceToMouseWithin(s, 5, true));

    auto touch = std::make_shared<PixTouch>();  // fields only: no game to place it in
    touch->screenX = 10;
    touch->screenY = 20;
    EXPECT_EQ(PixMath::distanceToTouch(s, touch), 10);
    EXPECT_TRUE(PixMath::isDistanceToTouchWithin(s, touch, 11));
}

TEST_F(PixMathDistanceTest, ContainmentIncludesEveryEdge) {
    auto rect = PixRect::weak(0, 0, 10, 10);
    EXPECT_TRUE(PixMath::pointInPixRect(10, 10, rect));
    EXPECT_TRUE(PixMath::pointInPixRect(0, 0, rect));
    EXPECT_FALSE(PixMath::pointInPixRect(10.5, 5, rect));
    EXPECT_FALSE(rect->_inPool) << "the rectangle is not put back";

    // No rectangle means no restriction, so the answer is true.
    EXPECT_TRUE(PixMath::mouseInPixRect(true, nullptr));
    PixG::mouse->x = 5;
    PixG::mouse->y = 5;
    PixG::mouse->screenX = 50;
    PixG::mouse->screenY = 50;
    // The flag picks the position: true uses x and y at 5, inside, and false uses the screen
    // position at 50, outside.
    EXPECT_TRUE(PixMath::mouseInPixRect(true, rect));
    EXPECT_FALSE(PixMath::mouseInPixRect(false, rect));
    rect->put();
}
