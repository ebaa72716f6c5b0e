// The story menu's week titles and figures on their own, updated step by
// step with an injected step length.
#include <gtest/gtest.h>

#include <vector>

#include "MenuCharacter.h"
#include "MenuItem.h"
#include "MenusTestSupport.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFrame.h"
#include "PixG.h"

using menutest::MenuTest;

namespace {
// Builds week titles and figures without a menu around them and calls update directly, so each
// expected position or colour can be worked out per step. PixG::elapsed has to be set before a
// MenuItem is made, because its blink period is already fixed from that value when the constructor
// returns.
constexpr double kStep = 1.0 / 120;
}

TEST_F(MenuTest, AWeekTitleGlidesSeventeenPercentOfTheWayEachStep) {
    PixG::elapsed = kStep;
    auto item = make<MenuItem>(0, 466, 0);
    item->update(kStep);
    // The resting place is targetY * 120 + 480, here 480, so one step gives 466 + 14 * 0.17 =
    // 468.38.
    EXPECT_NEAR(item->y, 468.38, 1e-9);

    double last = item->y;
    for (int i = 0; i < 60; ++i) {
        item->update(kStep);
        EXPECT_GT(item->y, last);
        EXPECT_LT(item->y, 480);
        last = item->y;
    }
    // Each step leaves 83% of the gap, so y nears 480 without passing it; after 60 more steps the
    // gap is well under 0.01.
    EXPECT_NEAR(item->y, 480, 0.01);

    // The row above the selected one rests 120 higher.
    item->targetY = -1;
    item->update(kStep);
    // last still holds y from before this step, close to 480, so the title moves about 20.4 up to
    // 459.6.
    EXPECT_NEAR(item->y, last + (360 - last) * 0.17, 1e-9);
    for (int i = 0; i < 100; ++i) item->update(kStep);
    EXPECT_NEAR(item->y, 360, 0.01);
    // The title picture moves with the group.
    EXPECT_NEAR(item->week->y, item->y, 1e-9);
}

TEST_F(MenuTest, AChosenWeekTitleBlinksWhiteThenCyan) {
    PixG::elapsed = kStep;
    auto item = make<MenuItem>(0, 0, 1);
    ASSERT_EQ(item->fakeFramerate, 12);
    item->update(kStep);
    EXPECT_EQ(item->week->color, PixColor::WHITE);

    item->startFlashing();
    std::vector<bool> cyan;
    for (int i = 0; i < 18; ++i) {
        item->update(kStep);
        if (item->week->color != PixColor::WHITE) {
            EXPECT_EQ(item->week->color, PixColor(0xFF33FFFF));
        }
        cyan.push_back(item->week->color == PixColor(0xFF33FFFF));
    }
    std::vector<bool> expected(18, false);
    // With a period of 12 the colour changes every 6 updates, counted from 1: updates 6 to 11 are
    // cyan, 12 to 17 white and 18 cyan again. The index is one lower, hence 5 to 10 and 17.
    for (int i = 5; i < 11; ++i) expected[i] = true;
    for (int i = 17; i < 18; ++i) expected[i] = true;
    EXPECT_EQ(cyan, expected);
}

TEST_F(MenuTest, TheBlinkPeriodFollowsTheStepLengthAndIsNeverZero) {
    struct Case {
        double elapsed;
        int period;
    };
    // The period is a tenth of the steps per second: 120 gives 12, 60 gives 6 and 10 gives 1. Zero
    // and negative lengths are held at 1.
    for (Case c : std::vector<Case>{{1.0 / 120, 12}, {1.0 / 60, 6}, {0.1, 1}, {0, 1}, {-1, 1}}) {
        PixG::elapsed = c.elapsed;
        auto item = make<MenuItem>(0, 0, 0);
        EXPECT_EQ(item->fakeFramerate, c.period) << c.elapsed;
        item->startFlashing();
        for (int i = 0; i < 3; ++i) item->update(c.elapsed);
    }
}

TEST_F(MenuTest, AFigureShowsItsKeyAndKeepsItsHitboxWhenSwitched) {
    auto figure = make<MenuCharacter>(170, "rival");
    EXPECT_EQ(figure->character, "rival");
    EXPECT_EQ(figure->x, 170);
    EXPECT_EQ(figure->y, 0);
    ASSERT_NE(figure->animation->get_curAnim(), nullptr);
    EXPECT_EQ(figure->animation->get_name(), "rival");
    ASSERT_NE(figure->frame, nullptr);
    EXPECT_EQ(figure->frame->name.value_or("").rfind("Rival idle dance BLACK LINE", 0), 0u)
        << figure->frame->name.value_or("");
    EXPECT_EQ(figure->width, figure->frameWidth);
    EXPECT_EQ(figure->height, figure->frameHeight);

    const double w = figure->width, h = figure->height;
    figure->animation->play("diva");
    EXPECT_EQ(figure->frame->name.value_or("").rfind("Diva Idle BLACK LINES", 0), 0u)
        << figure->frame->name.value_or("");
    // Switching the animation changes the frame but leaves the hitbox at the size taken from the
    // first figure, and character keeps the key given at construction.
    EXPECT_EQ(figure->width, w);
    EXPECT_EQ(figure->height, h);
    EXPECT_EQ(figure->character, "rival");

    // The cheer plays once and stops on its last frame; the dances loop.
    figure->animation->play("heroConfirm");
    EXPECT_FALSE(figure->animation->get_curAnim()->looped);
    figure->animation->play("hero");
    EXPECT_TRUE(figure->animation->get_curAnim()->looped);
}
