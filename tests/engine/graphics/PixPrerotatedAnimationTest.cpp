/*
 * Checks how an angle picks one of the tiles of a prerotated image. The baked step sets the number
 * of rotations, and set_angle turns the angle into curIndex while keeping the angle as given.
 * Writes to the index happen on a change of tile, which the last test counts through an override.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixAnimationController.h"
#include "PixError.h"
#include "PixMake.h"
#include "PixPrerotatedAnimation.h"

TEST(PixPrerotatedAnimationTest, AngleToTile) {
    struct Case {
        double baked;
        double angle;
        int tile;
    };
    // The rows fit this reading: drop the angle's fraction, wrap it into one turn, then take the
    // nearest step. With 22.5 the limit is 11.25, so 11.9 counts as 11 and stays on 0 while 12
    // gives 1. For -10, wrapped to 350, the nearest step is 16, which wraps to 0.
    const Case cases[] = {
        {22.5, 0, 0},   {22.5, 11.9, 0}, {22.5, 12, 1},  {22.5, 33.9, 1}, {22.5, 34, 2},
        {22.5, 350, 0}, {22.5, -10, 0},  {22.5, 370, 0}, {45, 22, 0},     {45, 23, 1},
        {45, 180, 4},   {45, -45, 7},    {45, 719, 0},   {45, -361, 0},
    };
    for (const auto& c : cases) {
        auto a = make<PixPrerotatedAnimation>(nullptr, c.baked);
        a->set_angle(c.angle);
        EXPECT_EQ(a->curIndex, c.tile) << c.baked << " " << c.angle;
        EXPECT_EQ(a->angle, c.angle);
    }
}

TEST(PixPrerotatedAnimationTest, Construction) {
    auto a = make<PixPrerotatedAnimation>(nullptr, 22.5);
    EXPECT_EQ(a->name, std::optional<std::string>(PixPrerotatedAnimation::PREROTATED));
    EXPECT_EQ(*a->name, "prerotated_animation");
    EXPECT_EQ(a->rotations, 16);
    EXPECT_EQ(a->curIndex, 0);
    EXPECT_EQ(a->angle, 0);
    EXPECT_EQ(make<PixPrerotatedAnimation>(nullptr, 30)->rotations, 12);
    // 360 / 7 is about 51.4, so a step that doesn't divide the turn gives a whole count.
    EXPECT_EQ(make<PixPrerotatedAnimation>(nullptr, 7)->rotations, 51);
    auto c = std::static_pointer_cast<PixPrerotatedAnimation>(a->clone(nullptr));
    EXPECT_EQ(c->baked, 22.5);
    EXPECT_EQ(c->rotations, 16);
}

TEST(PixPrerotatedAnimationTest, BakedAngleAboveAFullTurnShowsOneTile) {
    // The count must stay at least 1 even where 360 / baked is below one, negative or undefined.
    for (double baked : {721.0, 1000.0, 0.0, -30.0}) {
        auto a = make<PixPrerotatedAnimation>(nullptr, baked);
        EXPECT_EQ(a->rotations, 1) << baked;
        for (double angle : {0.0, 90.0, 359.0, -1.0}) {
            a->set_angle(angle);
            EXPECT_EQ(a->curIndex, 0) << baked << " " << angle;
        }
    }
}

TEST(PixPrerotatedAnimationTest, NaNIsRefusedAndChangesNothing) {
    auto a = make<PixPrerotatedAnimation>(nullptr, 22.5);
    a->set_angle(40);
    try {
        a->set_angle(NAN);
        FAIL() << "no error";
    } catch (const PixError& e) {
        EXPECT_STREQ(e.what(), "angle must not be NaN");
    }
    EXPECT_EQ(a->curIndex, 2);
    EXPECT_EQ(a->angle, 40);
}

TEST(PixPrerotatedAnimationTest, ReportsTileChangesToItsController) {
    auto controller = make<PixAnimationController>(nullptr);
    int changes = 0;
    // The controller without a sprite keeps its index; count the index writes instead.
    class Counting : public PixPrerotatedAnimation {
    public:
        int* count = nullptr;
        int set_curIndex(int value) override {
            ++*count;
            return PixPrerotatedAnimation::set_curIndex(value);
        }
    };
    auto a = make<Counting>();
    a->init(controller.get(), 22.5);
    // Set after init, so an index write through the override during init would dereference null.
    a->count = &changes;
    a->set_angle(50);
    a->set_angle(50);
    a->set_angle(51);  // the same tile
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a->curIndex, 2);
}
