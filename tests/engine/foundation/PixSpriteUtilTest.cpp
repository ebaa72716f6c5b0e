/*
 * Draws shapes on small sprites and reads single pixels back to check geometry, colour and default
 * styles, then covers masking, wrapping, spacing and fading. Canvases start transparent unless a
 * colour is given, so alpha found later comes from the call under test. The fixture fixes the
 * global screen size at 640 by 480, which wrapping and bounding fall back on, and restores it
 * afterwards. The fade test swaps the global tween manager in the same way and moves time forward
 * by hand.
 */
#include <gtest/gtest.h>

#include "PixG.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixSpriteUtil.h"
#include "PixTween.h"
#include "PixTweenManager.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
using SpritePtr = std::shared_ptr<PixSprite>;

SpritePtr canvas(int w, int h, uint32_t color = 0x00000000) {
    auto s = make<PixSprite>();
    s->makeGraphic(w, h, PixColor(color), true);
    return s;
}

// Pixels are read as 0xAARRGGBB, so shifting right by 24 in alphaAt leaves the alpha, from 0 to
// 255.
uint32_t at(const SpritePtr& s, int x, int y) { return s->get_pixels()->getPixel32(x, y); }
uint32_t alphaAt(const SpritePtr& s, int x, int y) { return at(s, x, y) >> 24; }

// The screen size is static state shared by the whole test program, so each test saves it first
// and puts it back; otherwise its values would leak into later tests.
class PixSpriteUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        PixG::width = 640;
        PixG::height = 480;
    }
    void TearDown() override {
        PixG::width = savedWidth;
        PixG::height = savedHeight;
    }
    int savedWidth = 0, savedHeight = 0;
};
}  // namespace

TEST_F(PixSpriteUtilTest, DefaultCircleIsCentredOnTheFrameWithHalfTheSmallerSide) {
    auto s = canvas(20, 10);
    // A position away from the origin shows that the centre is worked out in the sprite's own
    // pixels: it stays at (10, 5) and does not move with x and y.
    s->set_x(100);
    s->set_y(50);
    // Cleared first, so that the check below proves the draw call set it.
    s->dirty = false;
    EXPECT_EQ(PixSpriteUtil::drawCircle(s), s);
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(at(s, 10, 5), 0xFFFFFFFFu);
    // The radius is min(20, 10) / 2 = 5, so the circle spans x 5 to 15. Columns 6 and 13 lie
    // inside, 14 is at the edge and may be partly covered, 3 and 16 are outside.
    EXPECT_EQ(alphaAt(s, 6, 5), 255u);
    EXPECT_EQ(alphaAt(s, 13, 5), 255u);
    EXPECT_GT(alphaAt(s, 14, 5), 0u);
    EXPECT_EQ(alphaAt(s, 3, 5), 0u);
    EXPECT_EQ(alphaAt(s, 16, 5), 0u);

    auto left = canvas(20, 10);
    // Only x is given, so y and the radius keep their defaults. Column 6 is about 3.5 from the new
    // centre and inside; column 10 is about 7.5 away and outside.
    PixSpriteUtil::drawCircle(left, 3);
    EXPECT_EQ(alphaAt(left, 3, 5), 255u);
    EXPECT_EQ(alphaAt(left, 6, 5), 255u);
    EXPECT_EQ(alphaAt(left, 10, 5), 0u);

    auto small = canvas(20, 10);
    // A radius of 0.5 falls back to a larger one, since column 6 is about 3.5 from the centre and
    // still opaque. A radius of 1, tried next, is used as given and leaves column 7 empty.
    PixSpriteUtil::drawCircle(small, 10, 5, 0.5);
    EXPECT_EQ(alphaAt(small, 6, 5), 255u);
    auto one = canvas(20, 10);
    PixSpriteUtil::drawCircle(one, 10, 5, 1);
    EXPECT_EQ(alphaAt(one, 7, 5), 0u);
}

TEST_F(PixSpriteUtilTest, MissingStrokeColourIsBlackForShapesButWhiteForLines) {
    auto style = std::make_shared<StrokeStyle>();
    auto rect = canvas(20, 20);
    // Starting at 2.5 puts a stroke of thickness 1 exactly over pixel column 2, from 2 to 3, so
    // the colour can be compared without blending at the edge.
    PixSpriteUtil::drawRect(rect, 2.5, 2.5, 15, 15, PixColor::TRANSPARENT, style);
    EXPECT_EQ(at(rect, 2, 10), 0xFF000000u);
    EXPECT_EQ(alphaAt(rect, 10, 10), 0u);
    // The shape call fills in the missing thickness, hinting and miter limit of the caller's
    // style, but leaves the colour unset and uses black just for this drawing.
    EXPECT_FALSE(style->color.has_value());
    EXPECT_EQ(style->thickness, 1);
    EXPECT_EQ(style->pixelHinting, false);
    EXPECT_EQ(style->miterLimit, 3);

    auto line = canvas(20, 20);
    auto drawStyle = std::make_shared<RenderStyle>();
    // Drawing a line writes its white default into the shared style. The rectangle drawn later
    // with the same style therefore comes out white and not black, so reusing a style object
    // carries state from call to call.
    PixSpriteUtil::drawLine(line, 0, 10.5, 20, 10.5, style, drawStyle);
    EXPECT_EQ(at(line, 10, 10), 0xFFFFFFFFu);
    ASSERT_TRUE(style->color.has_value());
    EXPECT_EQ(*style->color, PixColor::WHITE);
    EXPECT_EQ(drawStyle->smoothing, false);

    auto again = canvas(20, 20);
    PixSpriteUtil::drawRect(again, 2.5, 2.5, 15, 15, PixColor::TRANSPARENT, style);
    EXPECT_EQ(at(again, 2, 10), 0xFFFFFFFFu);
}

TEST_F(PixSpriteUtilTest, NoLineWithoutAStyleAndDrawsAccumulate) {
    auto s = canvas(20, 20);
    // Without a style there is no outline, so even the corner pixel has the plain fill colour. The
    // second rectangle must leave this one in place.
    PixSpriteUtil::drawRect(s, 0, 0, 10, 10, PixColor(0xFFFF0000));
    PixSpriteUtil::drawRect(s, 10, 10, 10, 10, PixColor(0xFF0000FF));
    EXPECT_EQ(at(s, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(s, 15, 15), 0xFF0000FFu);
    EXPECT_EQ(alphaAt(s, 15, 5), 0u);

    // A fully transparent fill with colour bits draws nothing visible either.
    PixSpriteUtil::drawRect(s, 0, 0, 20, 20, PixColor(0x00FF0000));
    EXPECT_EQ(at(s, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(alphaAt(s, 15, 5), 0u);
}

TEST_F(PixSpriteUtilTest, PolygonIsAnOpenPathAndKeepsTheList) {
    auto s = canvas(40, 40);
    std::vector<std::shared_ptr<PixPoint>> points{PixPoint::get(5.5, 5.5), PixPoint::get(35.5, 5.5),
                                                  PixPoint::get(35.5, 35.5)};
    auto style = std::make_shared<StrokeStyle>();
    style->color = PixColor::WHITE;
    // Three points give two segments. The pixel (20, 20) lies on the line from the last point back
    // to the first, so it would be coloured if the path were closed.
    PixSpriteUtil::drawPolygon(s, points, PixColor::TRANSPARENT, style);
    EXPECT_EQ(alphaAt(s, 20, 5), 255u);   // A to B
    EXPECT_EQ(alphaAt(s, 35, 20), 255u);  // B to C
    EXPECT_EQ(alphaAt(s, 20, 20), 0u);    // no C to A
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0]->x, 5.5);

    auto untouched = canvas(4, 4);
    untouched->dirty = false;
    // With no points there is nothing to draw: the sprite is returned and not even marked dirty.
    EXPECT_EQ(PixSpriteUtil::drawPolygon(untouched, {}), untouched);
    EXPECT_FALSE(untouched->dirty);
    // The points came from get() and drawPolygon did not give them back, so the test returns them
    // itself.
    for (auto& p : points) p->put();
}

TEST_F(PixSpriteUtilTest, TriangleAndCurveFollowTheirPaths) {
    auto tri = canvas(20, 20);
    // The apex is at the top middle of a 20 by 20 box. Column 10 is filled both near the top and
    // near the base, while the two upper corners stay empty.
    PixSpriteUtil::drawTriangle(tri, 0, 0, 20);
    EXPECT_EQ(alphaAt(tri, 10, 18), 255u);
    EXPECT_EQ(alphaAt(tri, 10, 2), 255u);
    EXPECT_EQ(alphaAt(tri, 2, 2), 0u);
    EXPECT_EQ(alphaAt(tri, 18, 2), 0u);

    auto curve = canvas(101, 101);
    PixSpriteUtil::drawCurve(curve, 0, 0, 50, 0, 100, 100);
    // The curve bends towards (50, 0): at x 50 it runs above the straight diagonal.
    EXPECT_EQ(alphaAt(curve, 50, 50), 0u);
    bool above = false;
    // A quadratic curve with this control point passes (50, 25) halfway, well inside the rows
    // scanned here.
    for (int y = 0; y < 40; y++) above = above || alphaAt(curve, 50, y) > 0;
    EXPECT_TRUE(above);
    // The end of the stroke may fall on any of three neighbouring pixels, so their alphas are
    // added up.
    EXPECT_GT(alphaAt(curve, 99, 99) + alphaAt(curve, 100, 100) + alphaAt(curve, 99, 100), 0u);
}

TEST_F(PixSpriteUtilTest, FillReplacesEveryPixel) {
    auto s = canvas(4, 4, 0xFFFF0000);
    s->dirty = false;
    // Filling with transparent must overwrite: if it were blended, the red would remain.
    PixSpriteUtil::fill(s, PixColor(0x00000000));
    EXPECT_EQ(at(s, 2, 2), 0u);
    ASSERT_NE(s->get_pixels(), s->framePixels);
    EXPECT_TRUE(s->dirty);

    // Both members now share one bitmap, so the fill is already in the frame's pixels and the
    // dirty flag stays clear.
    s->framePixels = s->get_pixels();
    s->dirty = false;
    PixSpriteUtil::fill(s, PixColor(0xFF00FF00));
    EXPECT_FALSE(s->dirty);
    EXPECT_EQ(at(s, 0, 0), 0xFF00FF00u);
}

TEST_F(PixSpriteUtilTest, AlphaMaskTakesTheMasksAlpha) {
    auto source = std::make_shared<displaykit::BitmapData>(4, 4, true, 0xFFFF0000);
    auto mask = std::make_shared<displaykit::BitmapData>(4, 4, true, 0x00000000);
    // Only the alpha of this pixel counts: 0x80 is joined with the source's red to give
    // 0x80FF0000, and the mask's black is ignored.
    mask->setPixel32(1, 1, 0x80000000);
    auto output = make<PixSprite>();
    EXPECT_EQ(PixSpriteUtil::alphaMask(output, source, mask), output);
    EXPECT_EQ(output->get_pixels()->getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(output->get_pixels()->getPixel32(0, 0) >> 24, 0u);
    EXPECT_EQ(source->getPixel32(0, 0), 0xFFFF0000u);

    auto other = make<PixSprite>();
    EXPECT_EQ(PixSpriteUtil::alphaMask(other, source, std::string("no/such/image.png")), nullptr);
    EXPECT_EQ(other->get_pixels(), nullptr);

    auto sprite = canvas(4, 4, 0xFF00FF00);
    // The bitmap stays 4 by 4, but the mask is applied only over the sprite's 2 by 2 size. Pixel
    // (1, 1) is cleared and (3, 3) keeps its green.
    sprite->set_width(2);
    sprite->set_height(2);
    auto maskSprite = canvas(4, 4, 0x00000000);
    auto out = make<PixSprite>();
    PixSpriteUtil::alphaMaskPixSprite(sprite, maskSprite, out);
    EXPECT_EQ(out->get_pixels()->getPixel32(1, 1) >> 24, 0u);
    EXPECT_EQ(out->get_pixels()->getPixel32(3, 3), 0xFF00FF00u);
}

TEST_F(PixSpriteUtilTest, ScreenWrapAndBound) {
    auto s = canvas(32, 32);
    s->set_x(-16);
    // The jump comes once half of the 32 pixel frame has passed the edge: -16 + 16 = 0 wraps,
    // while -15.9 below does not. One call makes one jump, so getting from 640 back to 0 takes a
    // second.
    PixSpriteUtil::screenWrap(s);
    EXPECT_EQ(s->x, 640);
    PixSpriteUtil::screenWrap(s);
    EXPECT_EQ(s->x, 0);
    s->set_x(-15.9);
    PixSpriteUtil::screenWrap(s);
    EXPECT_EQ(s->x, -15.9);
    s->set_y(-16);
    PixSpriteUtil::screenWrap(s, true, true, false, true);
    EXPECT_EQ(s->y, -16);

    s->set_x(700);
    s->set_y(-5);
    PixSpriteUtil::bound(s);
    EXPECT_EQ(s->x, 640 - 32);
    EXPECT_EQ(s->y, 0);
    // The maximum wins when the limits conflict: 82 - 32 = 50, although the minimum is 100.
    PixSpriteUtil::bound(s, 100, 50 + 32);
    EXPECT_EQ(s->x, 50);
}

TEST_F(PixSpriteUtilTest, SpaceStepsFromTheStartOrFromEachFarEdge) {
    std::vector<std::shared_ptr<PixObject>> objects{make<PixObject>(0, 7, 5, 1), make<PixObject>(0, 8, 6, 1),
                                                    make<PixObject>(0, 9, 7, 1)};
    // The objects are 5, 6 and 7 wide, but here the step runs from start to start: 10, 30, 50.
    // With no vertical step, y is left alone and the given 100 is not used.
    PixSpriteUtil::space(objects, 10, 100, 20.0);
    EXPECT_EQ(objects[0]->x, 10);
    EXPECT_EQ(objects[1]->x, 30);
    EXPECT_EQ(objects[2]->x, 50);
    EXPECT_EQ(objects[0]->y, 7);
    EXPECT_EQ(objects[2]->y, 9);

    // Now the gap is counted from the previous right edge: 10 + 5 + 20 = 35, then 35 + 6 + 20 =
    // 61.
    PixSpriteUtil::space(objects, 10, 0, 20.0, std::nullopt, true);
    EXPECT_EQ(objects[0]->x, 10);
    EXPECT_EQ(objects[1]->x, 35);
    EXPECT_EQ(objects[2]->x, 61);

    std::vector<double> placed;
    PixSpriteUtil::space(
        objects, 0, 3, std::nullopt, 2.0, false,
        [&placed](const std::shared_ptr<PixObject>&, double, double y) { placed.push_back(y); });
    EXPECT_EQ(placed, (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(objects[1]->y, 8);

    PixSpriteUtil::space({}, 0, 0, 1.0);
}

TEST_F(PixSpriteUtilTest, FadesTweenTheAlpha) {
    auto saved = PixTween::globalManager;
    auto manager = make<PixTweenManager>();
    PixTween::globalManager = manager;
    auto s = canvas(2, 2);
    s->set_alpha(0.5);
    bool done = false;
    // With the reset flag, alpha drops to 0 at once and then rises to 1 over one second. The
    // second update brings the time to 1.1, so alpha stops at 1 and the callback runs.
    PixSpriteUtil::fadeIn(s, 1, true, [&done](std::shared_ptr<PixTween>) { done = true; });
    EXPECT_EQ(s->alpha, 0);
    manager->update(0.5);
    EXPECT_NEAR(s->alpha, 0.5, 1e-9);
    manager->update(0.6);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_TRUE(done);

    s->set_alpha(0.5);
    // Without the flag the fade starts at the current 0.5, so halfway it is 0.5 + 0.5 / 2 = 0.75.
    PixSpriteUtil::fadeIn(s, 1);
    manager->update(0.5);
    EXPECT_NEAR(s->alpha, 0.75, 1e-9);
    manager->update(0.6);

    PixSpriteUtil::fadeOut(s, 2);
    manager->update(1);
    EXPECT_NEAR(s->alpha, 0.5, 1e-9);
    manager->update(1.1);
    EXPECT_EQ(s->alpha, 0);
    PixTween::globalManager = saved;
}
