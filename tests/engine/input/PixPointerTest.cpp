// Pointer positions in the main camera and in other cameras, and swipes.
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"
#include "PixObject.h"
#include "PixPointer.h"
#include "PixSwipe.h"
#include "PixTypedGroup.h"

namespace {
using PixPointerTest = PointerTest;

// The zoom keeps the view's centre fixed: 100 lies 540 left of 640, zoom 2 halves that to 270, and
// 640 - 270 gives 370.
TEST_F(PixPointerTest, ScreenPositionZoomsAboutTheViewCentre) {
    camera->set_zoom(2);
    camera->initialZoom = 1;
    auto pointer = make<PixPointer>();
    pointer->_globalScreenX = 100;
    auto p = pointer->getScreenPosition();
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 370);  // (1 × 640 + 100) / 2

    // A null camera selects the main one. A point passed in is filled and returned itself, so the
    // caller keeps it and no pooled point is taken.
    auto given = PixPoint::get(-1, -1);
    EXPECT_EQ(pointer->getScreenPosition(nullptr, given), given);
    EXPECT_DOUBLE_EQ(given->x, 370);
    EXPECT_NE(pointer->getScreenPosition(), p);  // a fresh pooled point each time
}

// The getters for screen and world position keep fractions, while updatePositions stores whole
// numbers. Here 100 - 10 gives 90 on the screen, and 90 + 5.5 gives 95.5 in the world, stored as
// 95. getPosition reads that stored value, so it loses the half.
TEST_F(PixPointerTest, WorldPositionAddsTheScrollAndTruncatesTheSum) {
    camera->set_x(10);
    camera->scroll->set(5.5, 0);
    auto pointer = make<PixPointer>();
    pointer->_globalScreenX = 100;
    EXPECT_DOUBLE_EQ(pointer->getScreenPosition()->x, 90);
    EXPECT_DOUBLE_EQ(pointer->getWorldPosition()->x, 95.5);
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 90);
    EXPECT_EQ(pointer->x, 95);
    EXPECT_DOUBLE_EQ(pointer->getPosition()->x, 95);
    EXPECT_EQ(pointer->toString(), "(x: 95 | y: 0)");
}

TEST_F(PixPointerTest, PositionsTruncateTowardZero) {
    // With the global position at 0, the screen position is minus the camera's x. The negative
    // cases tell truncation from flooring: -0.5 becomes 0 and -1.5 becomes -1, where flooring
    // would give -1 and -2.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, -1}, {-10.9, 10}};
    auto pointer = make<PixPointer>();
    for (const auto& [cameraX, expected] : cases) {
        camera->set_x(cameraX);
        pointer->updatePositions();
        EXPECT_EQ(pointer->screenX, expected) << cameraX;
    }
}

// The second camera sits at x 20 with zoom 2, so the view position starts from 100 - 20 = 80. Its
// offset is added after the division by the zoom.
TEST_F(PixPointerTest, OtherCamerasAreComputedOnRequest) {
    auto other = make<PixCamera>(20, 0, 640, 360, 2);
    other->viewOffsetX = 4;
    other->scroll->set(3, 0);
    auto pointer = make<PixPointer>();
    pointer->_globalScreenX = 100;
    EXPECT_DOUBLE_EQ(pointer->getPositionInCameraView(other)->x, 44);  // 80 / 2 + 4
    EXPECT_DOUBLE_EQ(pointer->getWorldPosition(other)->x, pointer->getScreenPosition(other)->x + 3);
    // The stored positions stay those of the main camera.
    pointer->updatePositions();
    EXPECT_EQ(pointer->x, 100);
}

TEST_F(PixPointerTest, GlobalPositionIsDividedByTheScale) {
    PixG::scaleMode->scale->set(1.5, 1.5);
    auto pointer = make<PixPointer>();
    // The setter also refreshes the stored positions, which is why screenX and y are right below
    // without a call to updatePositions.
    pointer->setGlobalScreenPositionUnsafe(300, 150);
    EXPECT_EQ(pointer->_globalScreenX, 200);
    EXPECT_EQ(pointer->_globalScreenY, 100);
    EXPECT_EQ(pointer->screenX, 200);
    EXPECT_EQ(pointer->y, 100);
}

TEST_F(PixPointerTest, SwipeDistanceAngleDuration) {
    // The swipe takes its end time from the game clock, so the ticks must be set before it is
    // made. The duration is (1250 - 1000) / 1000 seconds.
    game->ticks = 1250;
    auto swipe = make<PixSwipe>(-1, PixPoint::get(100, 50), PixPoint::get(130, 90), 1000);
    EXPECT_EQ(swipe->_endTimeInTicks, 1250);
    EXPECT_DOUBLE_EQ(swipe->get_distance(), 50);
    EXPECT_DOUBLE_EQ(swipe->get_duration(), 0.25);
    // The swipe goes 30 right and 40 down. An angle measured from the x axis would be about 53
    // degrees, so this range pins a zero that points up.
    EXPECT_GT(swipe->get_angle(), 90);
    EXPECT_LT(swipe->get_angle(), 180);

    // A start time of -1 is used as an ordinary number: 1250 - (-1) = 1251 ticks, or 1.251
    // seconds. Equal points give angle 0.
    auto still = make<PixSwipe>(3, PixPoint::get(7, 7), PixPoint::get(7, 7), -1);
    EXPECT_DOUBLE_EQ(still->get_distance(), 0);
    EXPECT_DOUBLE_EQ(still->get_angle(), 0);
    EXPECT_DOUBLE_EQ(still->get_duration(), 1.251);
    EXPECT_EQ(
        still->toString(),
        "(ID: 3 | start: (x: 7 | y: 7) | end: (x: 7 | y: 7) | distance: 0 | angle: 0 | duration: 1.251)");
}

// The swipe shares the start point with its caller instead of copying it. Moving that point to (3,
// 0) leaves only the 4 units down to (3, 4), so distances can change after the swipe was made.
TEST_F(PixPointerTest, SwipeReadsItsPointsOnEveryQuery) {
    game->ticks = 10;
    auto start = PixPoint::get(0, 0);
    auto swipe = make<PixSwipe>(0, start, PixPoint::get(3, 4), 0);
    EXPECT_DOUBLE_EQ(swipe->get_distance(), 5);
    start->set(3, 0);  // the device pressed again
    EXPECT_DOUBLE_EQ(swipe->get_distance(), 4);
}

TEST_F(PixPointerTest, OverlapsObjectsAndExistingGroupMembers) {
    auto pointer = make<PixPointer>();
    pointer->setGlobalScreenPositionUnsafe(105, 105);
    auto box = make<PixObject>(100, 100, 10, 10);
    EXPECT_TRUE(pointer->overlaps(box));
    auto away = make<PixObject>(0, 0, 10, 10);
    EXPECT_FALSE(pointer->overlaps(away));

    auto group = make<PixGroup>();
    EXPECT_FALSE(pointer->overlaps(group));
    group->add(away);
    group->add(box);
    // The box still covers the pointer, but a member that does not exist is skipped, and the other
    // member is too far away. It must exist again before the nested group is tested.
    box->set_exists(false);
    EXPECT_FALSE(pointer->overlaps(group));
    box->set_exists(true);

    auto outer = make<PixGroup>();
    outer->add(group);
    EXPECT_TRUE(pointer->overlaps(outer));
}

TEST_F(PixPointerTest, OverlapsUsesTheMainCameraPositionWithAnyCamera) {
    auto pointer = make<PixPointer>();
    pointer->setGlobalScreenPositionUnsafe(150, 105);
    auto fixed = make<PixObject>(100, 100, 10, 10);
    // A scroll factor of 0 holds the object at 100 on the screen however far a camera scrolls, so
    // the scroll shifts only the tested point.
    fixed->scrollFactor->set(0, 0);
    auto other = make<PixCamera>(0, 0, 1280, 720, 1);
    other->scroll->set(50, 0);
    EXPECT_FALSE(pointer->overlaps(fixed));
    // Only the object's test sees the other camera: 150 minus its scroll lies on the object.
    EXPECT_TRUE(pointer->overlaps(fixed, other));
    camera->scroll->set(50, 0);  // the stored position stays until the next update
    EXPECT_TRUE(pointer->overlaps(fixed, other));
    // The stored x becomes 150 + 50 = 200, and the other camera's scroll takes it back to 150,
    // beyond the object's right edge at 110.
    pointer->updatePositions();
    EXPECT_FALSE(pointer->overlaps(fixed, other));
}
}  // namespace
