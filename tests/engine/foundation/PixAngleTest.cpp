/*
 * Checks angle conversion, wrapping and facing, the angles between sprites, points, mouse and
 * touch, polar coordinates, and the fixed turns of the matrix. The y axis points down, so 90
 * degrees is down and -90 is up. The facing and between functions answer in radians unless their
 * last argument asks for degrees. Tests that depend on the screen position use a fixture that
 * swaps the global camera and mouse, and pool lengths are compared to show that temporary points
 * are given back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixAngle.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMatrix.h"
#include "PixMouse.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixTouch.h"

namespace {

// A main camera scrolled by (100, 0) and a mouse of our own.
class PixAngleTest : public ::testing::Test {
protected:
    // The old globals are kept before they are replaced, so that TearDown can put back the very
    // same camera and mouse for later tests.
    void SetUp() override {
        savedCamera = PixG::camera;
        savedMouse = PixG::mouse;
        PixG::camera = make<PixCamera>(0, 0, 1280, 720, 1);
        PixG::camera->scroll->set(100, 0);
        PixG::mouse = make<PixMouse>(nullptr);
    }
    void TearDown() override {
        PixG::camera = savedCamera;
        PixG::mouse = savedMouse;
    }
    std::shared_ptr<PixCamera> savedCamera;
    std::shared_ptr<PixMouse> savedMouse;
};

}  // namespace

TEST(PixAngle, ConversionsAndConstants) {
    EXPECT_DOUBLE_EQ(PixAngle::TO_DEG, 57.29577951308232);
    EXPECT_DOUBLE_EQ(PixAngle::TO_RAD, 0.017453292519943295);
    EXPECT_DOUBLE_EQ(PixAngle::asDegrees(M_PI), 180);
    EXPECT_DOUBLE_EQ(PixAngle::asRadians(90), M_PI / 2);
}

TEST(PixAngle, WrapAngleSteps) {
    struct Case {
        double in, out;
    };
    // Whole turns are removed until the angle lies from -180 to 180, with both ends left as they
    // are: 190 - 360 = -170, and -540 + 360 = -180 stays there. The last case is a billion turns
    // plus 90, which taking off one turn at a time would make very slow.
    for (auto c : {Case{190, -170}, Case{-540, -180}, Case{720, 0}, Case{180, 180}, Case{-180, -180},
                   Case{0.5, 0.5}, Case{360.0 * 1e9 + 90, 90}}) {
        EXPECT_DOUBLE_EQ(PixAngle::wrapAngle(c.in), c.out) << c.in;
    }
    EXPECT_TRUE(std::isnan(PixAngle::wrapAngle(NAN)));
    // No step brings an infinite angle back; it gives no angle instead of never returning.
    EXPECT_TRUE(std::isnan(PixAngle::wrapAngle(INFINITY)));
    EXPECT_TRUE(std::isnan(PixAngle::wrapAngle(-INFINITY)));
}

TEST(PixAngle, AngleFromFacing) {
    using O = PixObject;
    struct Case {
        int facing;
        double degrees;
    };
    // The facing values are bit flags, so a diagonal is two of them combined. Opposite flags
    // together, or no flag, answer 0, the same as RIGHT.
    for (auto c : {Case{O::LEFT, 180}, Case{O::RIGHT, 0}, Case{O::UP, -90}, Case{O::UP | O::LEFT, -135},
                   Case{O::UP | O::RIGHT, -45}, Case{O::DOWN, 90}, Case{O::DOWN | O::LEFT, 135},
                   Case{O::DOWN | O::RIGHT, 45}, Case{O::LEFT | O::RIGHT, 0}, Case{0, 0}}) {
        EXPECT_EQ(PixAngle::angleFromFacing(c.facing, true), c.degrees) << c.facing;
        EXPECT_DOUBLE_EQ(PixAngle::angleFromFacing(c.facing), c.degrees * PixAngle::TO_RAD) << c.facing;
    }
}

TEST(PixAngle, BetweenSpritesUsesTheirReferencePoints) {
    auto a = make<PixSprite>(0, 0);
    auto b = make<PixSprite>(10, 0);
    // The origin moves the reference point of the first sprite 10 down. The difference to the
    // second is then (10, -10), which gives -45 degrees; with both origins at zero it would be 0.
    a->origin->set(0, 10);
    // From (0, 10) to (10, 0): up and to the right.
    EXPECT_DOUBLE_EQ(PixAngle::angleBetween(a, b, true), -45);
    EXPECT_DOUBLE_EQ(PixAngle::angleBetween(a, b), -M_PI / 4);

    auto weak = PixPoint::weak(0, 20);
    // The length is read after the weak point has been taken out, so its return shows as exactly
    // one more.
    const int before = PixPoint::get_pool()->get_length();
    EXPECT_DOUBLE_EQ(PixAngle::angleBetweenPoint(a, weak, true), 90);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before + 1) << "a weak target goes back";
    auto held = PixPoint::get(0, 20);
    PixAngle::angleBetweenPoint(a, held);
    // A point from get() belongs to the caller: the call must leave it out of the pool, and the
    // test returns it itself.
    EXPECT_FALSE(held->_inPool);
    held->put();
}

TEST_F(PixAngleTest, BetweenMouseAndTouchUseTheScreenPosition) {
    EXPECT_EQ(PixAngle::angleBetweenMouse(nullptr), 0);
    auto o = make<PixObject>(150, 50, 10, 10);  // on screen at (50, 50)
    // The object is at (50, 50) on screen, its x being 150 less the scroll of 100. The mouse at
    // (50, 100) is straight below, hence 90 degrees.
    PixG::mouse->screenX = 50;
    PixG::mouse->screenY = 100;
    // With an empty pool the call would have to create its point, and putting that back would
    // raise the length by one and break the comparison below.
    PixPoint::get()->put();  // at least one point waiting in the pool
    const int before = PixPoint::get_pool()->get_length();
    EXPECT_DOUBLE_EQ(PixAngle::angleBetweenMouse(o, true), 90);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before) << "the screen position goes back";

    auto touch = std::make_shared<PixTouch>();  // fields only: no game to place it in
    touch->screenX = 0;
    touch->screenY = 50;
    EXPECT_DOUBLE_EQ(PixAngle::angleBetweenTouch(o, touch, true), 180);
}

TEST(PixAngle, PolarAndCartesianCoordinates) {
    // The result holds the radius in x and the angle in degrees in y, so (0, -5) becomes 5 at -90.
    auto polar = PixAngle::getPolarCoords(0, -5);
    EXPECT_DOUBLE_EQ(polar->x, 5);
    EXPECT_DOUBLE_EQ(polar->y, -90);
    auto given = PixPoint::get();
    EXPECT_EQ(PixAngle::getCartesianCoords(2, 90, given), given);
    // The cosine of 90 degrees is not exactly zero in floating point, so x needs a tolerance.
    EXPECT_NEAR(given->x, 0, 1e-12);
    EXPECT_DOUBLE_EQ(given->y, 2);
    polar->put();
    given->put();
}

TEST(PixMatrix, QuarterAndHalfTurns) {
    PixMatrix m;
    m.rotateByPositive90();
    EXPECT_EQ(m.transformX(1, 0), 0);
    EXPECT_EQ(m.transformY(1, 0), 1);

    // Each fixed turn equals the general rotation with its cosine and sine.
    struct Case {
        PixMatrix& (PixMatrix::*turn)();
        double cos, sin;
    };
    for (auto c : {Case{&PixMatrix::rotateBy180, -1, 0}, Case{&PixMatrix::rotateByPositive90, 0, 1},
                   Case{&PixMatrix::rotateByNegative90, 0, -1}}) {
        // Six different entries make a swapped field or a wrong sign show up. Exact comparison
        // works because the cosines and sines are whole numbers.
        PixMatrix fixed(1, 2, 3, 4, 5, 6), general(1, 2, 3, 4, 5, 6);
        (fixed.*c.turn)();
        general.rotateWithTrig(c.cos, c.sin);
        EXPECT_EQ(fixed.a, general.a);
        EXPECT_EQ(fixed.b, general.b);
        EXPECT_EQ(fixed.c, general.c);
        EXPECT_EQ(fixed.d, general.d);
        EXPECT_EQ(fixed.tx, general.tx);
        EXPECT_EQ(fixed.ty, general.ty);
    }
    // The turn applies after the matrix's own translation.
    PixMatrix t(1, 0, 0, 1, 10, 0);
    // The point (0, 0) is first moved to (10, 0) and then turned to (0, 10). Turning first would
    // leave it at (10, 0).
    t.rotateByPositive90();
    EXPECT_EQ(t.transformX(0, 0), 0);
    EXPECT_EQ(t.transformY(0, 0), 10);
}
