/*
 * Steers sprites towards objects, points, the mouse and touches, and checks the velocity or
 * acceleration that results. Each helper turns the angle to its target into x and y parts of a
 * speed. A maximum time in milliseconds, where given, replaces that speed with distance over time.
 * The fixture swaps in its own camera and mouse, because screen positions depend on these globals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixCamera.h"
#include "PixG.h"
#include "PixMouse.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixTouch.h"
#include "PixVelocity.h"

namespace {

class PixVelocityTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCamera = PixG::camera;
        savedMouse = PixG::mouse;
        PixG::camera = make<PixCamera>(0, 0, 1280, 720, 1);
        PixG::mouse = make<PixMouse>(nullptr);
    }
    // Other tests share these globals, so the saved ones must return even when a test fails.
    void TearDown() override {
        PixG::camera = savedCamera;
        PixG::mouse = savedMouse;
    }
    std::shared_ptr<PixCamera> savedCamera;
    std::shared_ptr<PixMouse> savedMouse;
};

}  // namespace

TEST_F(PixVelocityTest, MoveTowardsAnObjectInTheMaximumTime) {
    auto source = make<PixSprite>(0, 0);
    auto dest = make<PixSprite>(0, 300);
    PixVelocity::moveTowardsObject(source, dest, 1, 2000);
    EXPECT_NEAR(source->velocity->x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(source->velocity->y, 150) << "300 px in 2 s, whatever speed says";

    PixVelocity::moveTowardsObject(source, dest);
    EXPECT_DOUBLE_EQ(source->velocity->y, 60) << "the default speed";

    // The arrival speed is truncated: 100 px in 3 s is 33.
    auto near = make<PixSprite>(100, 0);
    PixVelocity::moveTowardsObject(source, near, 60, 3000);
    EXPECT_DOUBLE_EQ(source->velocity->x, 33);
}

TEST_F(PixVelocityTest, MoveTowardsAWeakPointPutsItBackOnce) {
    auto source = make<PixSprite>(10, 10);
    auto target = PixPoint::weak(10, 110);
    // The count is read after the weak point has left the pool, so one more means exactly one
    // return.
    const int before = PixPoint::get_pool()->get_length();
    PixVelocity::moveTowardsPoint(source, target, 60, 1000);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before + 1);
    EXPECT_NEAR(source->velocity->x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(source->velocity->y, 100) << "angle and distance both read before it went back";
}

TEST_F(PixVelocityTest, MouseAndTouchAimFromTheScreenButMeasureInTheWorld) {
    PixG::camera->scroll->set(0, 100);
    auto source = make<PixSprite>(0, 100);  // on screen at (0, 0)
    PixG::mouse->screenX = 0;
    PixG::mouse->screenY = 300;
    // The pointer is straight below the sprite on screen. The distance is 300 - 100 = 200 px,
    // covered in 1 s.
    PixVelocity::moveTowardsMouse(source, 60, 1000);
    EXPECT_NEAR(source->velocity->x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(source->velocity->y, 200) << "angle from (0, 0), distance from (0, 100)";

    auto touch = std::make_shared<PixTouch>();  // fields only: no game to place it in
    touch->screenX = 50;
    touch->screenY = 0;
    // No time is given, so the speed of 70 is used as it stands, pointing right from screen (0, 0)
    // to (50, 0).
    PixVelocity::moveTowardsTouch(source, touch, 70);
    EXPECT_DOUBLE_EQ(source->velocity->x, 70);
    EXPECT_NEAR(source->velocity->y, 0, 1e-9);
}

TEST_F(PixVelocityTest, AccelerateShareTheMaximumSpeedBetweenTheAxes) {
    auto source = make<PixSprite>(0, 0);
    auto dest = make<PixSprite>(-30, 40);
    source->velocity->set(5, 5);
    // The offset (-30, 40) has length 50, so the direction is (-0.6, 0.8). Acceleration 50 gives
    // (-30, 40). The maximum 100 gives (60, 80), without signs because it limits both directions.
    // The old velocity is cleared by default.
    PixVelocity::accelerateTowardsObject(source, dest, 50, 100);
    EXPECT_EQ(source->velocity->x, 0);
    EXPECT_EQ(source->velocity->y, 0);
    EXPECT_NEAR(source->acceleration->x, -30, 1e-9);
    EXPECT_NEAR(source->acceleration->y, 40, 1e-9);
    EXPECT_NEAR(source->maxVelocity->x, 60, 1e-9);
    EXPECT_NEAR(source->maxVelocity->y, 80, 1e-9);

    source->velocity->set(5, 5);
    // The angle is in radians, and the cosine of pi is -1. The last argument switches off the
    // clearing of the velocity.
    PixVelocity::accelerateFromAngle(source, M_PI, 10, 20, false);
    EXPECT_EQ(source->velocity->x, 5) << "kept without reset";
    EXPECT_DOUBLE_EQ(source->acceleration->x, -10);
    EXPECT_DOUBLE_EQ(source->maxVelocity->x, 20);

    auto weak = PixPoint::weak(0, 10);
    const int before = PixPoint::get_pool()->get_length();
    PixVelocity::accelerateTowardsPoint(source, weak, 10, 20);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before + 1);
    EXPECT_EQ(source->velocity->x, 0);
    EXPECT_DOUBLE_EQ(source->acceleration->y, 10);
}

TEST(PixVelocity, VelocityFromAngleAndFacing) {
    // This angle is in degrees, unlike that of accelerateFromAngle. The caller owns the returned
    // point and puts it back.
    auto v = PixVelocity::velocityFromAngle(90, 10);
    EXPECT_NEAR(v->x, 0, 1e-12);
    EXPECT_DOUBLE_EQ(v->y, 10);
    EXPECT_FALSE(v->_inPool);
    v->put();
    auto s = make<PixSprite>();
    s->set_facing(PixObject::LEFT);
    auto f = PixVelocity::velocityFromFacing(s, 10);
    EXPECT_DOUBLE_EQ(f->x, -10);
    EXPECT_NEAR(f->y, 0, 1e-12);
    f->put();
}
