// The base scale mode: game size, scale and offset from the window size and
// the alignments, and the game object moved to the offset.
#include <gtest/gtest.h>

#include "BaseScaleMode.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixState.h"
#include "displaykit/display/Lib.h"

namespace {

// A mode whose game picture keeps a size of its own, to show the offsets.
class FixedSizeScaleMode : public BaseScaleMode {
public:
    // These can be changed between calls, but a new value reaches gameSize only when
    // updateGameSize runs again.
    int gameWidth = 1280, gameHeight = 720;
    // Both window arguments are ignored, so gameSize can differ from deviceSize and leave a gap
    // for the alignments to share out. At 1280 x 720 the scale stays 1.
    void updateGameSize(int, int) override { gameSize->set(gameWidth, gameHeight); }
};

// PixG and the display library hold static state, so both are reset before each test and again
// after it.
class BaseScaleModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        // The current and initial sizes start equal, and are set after staticInit so that its own
        // values do not replace them.
        PixG::width = PixG::initialWidth = 1280;
        PixG::height = PixG::initialHeight = 720;
        PixG::initialZoom = 1;
    }
    void TearDown() override {
        PixG::staticInit();
        displaykit::Lib::resetForTests();
    }
    // A game object (not on the stage) for the mode to move.
    void makeGame() {
        PixG::game = make<PixGame>(1280, 720, &PixState::staticClass(), 1.0, 60, 60, true);
        // The start at -1 differs from every offset the tests expect, 0 included, so a game that
        // was never moved fails the checks.
        PixG::game->set_x(-1);
        PixG::game->set_y(-1);
    }
};

TEST_F(BaseScaleModeTest, StretchesTheGameOverTheWindow) {
    struct Case {
        int w, h;
        double scaleX, scaleY;
    };
    auto mode = make<BaseScaleMode>();
    EXPECT_EQ(mode->horizontalAlign, PixHorizontalAlign::CENTER);
    EXPECT_EQ(mode->verticalAlign, PixVerticalAlign::CENTER);
    // The axes scale independently: 1920 / 1280 is 1.5 while 720 / 720 stays 1. The ratios are
    // exact in binary, so plain equality works.
    for (const Case& c : {Case{1280, 720, 1, 1}, Case{1920, 1080, 1.5, 1.5}, Case{1920, 720, 1.5, 1},
                          Case{640, 1440, 0.5, 2}}) {
        mode->onMeasure(c.w, c.h);
        EXPECT_EQ(mode->deviceSize->x, c.w);
        EXPECT_EQ(mode->deviceSize->y, c.h);
        EXPECT_EQ(mode->gameSize->x, c.w);
        EXPECT_EQ(mode->gameSize->y, c.h);
        EXPECT_EQ(mode->scale->x, c.scaleX) << c.w << "x" << c.h;
        EXPECT_EQ(mode->scale->y, c.scaleY) << c.w << "x" << c.h;
        EXPECT_EQ(mode->offset->x, 0);
        EXPECT_EQ(mode->offset->y, 0);
    }

    // The logical size is restored first; the zoom divides the scale.
    PixG::width = 10;
    // The width of 10 has to be replaced by initialWidth before the division. 1280 / (1280 * 2)
    // gives 0.5, where a leftover 10 would give 64.
    PixG::initialZoom = 2;
    mode->onMeasure(1280, 720);
    EXPECT_EQ(PixG::width, 1280);
    EXPECT_EQ(mode->scale->x, 0.5);
}

TEST_F(BaseScaleModeTest, PlacesTheGamePictureByItsAlignment) {
    struct Case {
        PixHorizontalAlign h;
        PixVerticalAlign v;
        int windowW, windowH;
        double x, y;
    };
    using H = PixHorizontalAlign;
    using V = PixVerticalAlign;
    // The gap is window minus game: 1920 - 1280 = 640, all of it for RIGHT and half for CENTER.
    // Odd gaps show the rounding, as 0.5 becomes 1 and -140.5 becomes -140. A window smaller than
    // the game gives negative offsets.
    const Case cases[] = {
        {H::CENTER, V::CENTER, 1920, 1200, 320, 240}, {H::RIGHT, V::BOTTOM, 1920, 1200, 640, 480},
        {H::LEFT, V::TOP, 1920, 1200, 0, 0},          {H::CENTER, V::CENTER, 1281, 721, 1, 1},
        {H::CENTER, V::CENTER, 999, 439, -140, -140}, {H::RIGHT, V::BOTTOM, 999, 439, -281, -281},
    };
    makeGame();
    for (const Case& c : cases) {
        auto mode = make<FixedSizeScaleMode>();
        mode->set_horizontalAlign(c.h);
        mode->set_verticalAlign(c.v);
        mode->onMeasure(c.windowW, c.windowH);
        EXPECT_EQ(mode->offset->x, c.x) << c.windowW;
        EXPECT_EQ(mode->offset->y, c.y) << c.windowH;
        EXPECT_EQ(PixG::game->get_x(), c.x);
        EXPECT_EQ(PixG::game->get_y(), c.y);
        EXPECT_EQ(mode->scale->x, 1);
    }
}

TEST_F(BaseScaleModeTest, ChangingAnAlignmentMovesTheGameAtOnce) {
    makeGame();
    auto mode = make<FixedSizeScaleMode>();
    mode->onMeasure(1920, 1200);
    mode->gameWidth = 960;  // not measured again by an alignment change
    // The offset comes from the gameSize already measured: 1920 - 1280 = 640. Measuring again with
    // 960 would give 960 here and a scale of 0.75 below.
    mode->set_horizontalAlign(PixHorizontalAlign::RIGHT);
    EXPECT_EQ(PixG::game->get_x(), 640);
    EXPECT_EQ(PixG::game->get_y(), 240);
    mode->set_verticalAlign(PixVerticalAlign::TOP);
    EXPECT_EQ(PixG::game->get_y(), 0);
    EXPECT_EQ(mode->scale->x, 1);
    EXPECT_EQ(mode->gameSize->x, 1280);
}

TEST_F(BaseScaleModeTest, WithoutAGameObjectNothingMoves) {
    // The case depends on staticInit leaving no game object. The mode must still compute its own
    // offset and scale.
    ASSERT_EQ(PixG::game, nullptr);
    auto mode = make<FixedSizeScaleMode>();
    mode->onMeasure(1920, 1200);
    EXPECT_EQ(mode->offset->x, 320);
    EXPECT_EQ(mode->scale->y, 1);
}

}  // namespace
