#include <gtest/gtest.h>

#include <cmath>

#include "displaykit/Bitmap.h"
#include "displaykit/BitmapData.h"
#include "displaykit/Shape.h"
#include "displaykit/Sprite.h"

using namespace displaykit;

namespace {

int alphaOf(uint32_t p) { return int(p >> 24); }
int redOf(uint32_t p) { return int((p >> 16) & 0xFF); }
int blueOf(uint32_t p) { return int(p & 0xFF); }

TEST(Draw, BitmapScaledNearestAndBilinear) {
    // Two columns: black then white, drawn 4× wider.
    BitmapData src(2, 1, true, 0xFF000000);
    src.setPixel32(1, 0, 0xFFFFFFFF);
    Matrix m(4, 0, 0, 1, 0, 0);
    BitmapData nearest(8, 1, true, 0);
    nearest.draw(src, &m, nullptr, std::nullopt, nullptr, false);
    EXPECT_EQ(nearest.getPixel32(3, 0), 0xFF000000u);
    EXPECT_EQ(nearest.getPixel32(4, 0), 0xFFFFFFFFu);
    BitmapData smooth(8, 1, true, 0);
    smooth.draw(src, &m, nullptr, std::nullopt, nullptr, true);
    // Bilinear: the edges hold their colours, the middle blends between them.
    EXPECT_EQ(redOf(smooth.getPixel32(0, 0)), 0);
    EXPECT_EQ(redOf(smooth.getPixel32(7, 0)), 255);
    int a = redOf(smooth.getPixel32(3, 0)), b = redOf(smooth.getPixel32(4, 0));
    EXPECT_GT(a, 40);
    EXPECT_LT(a, 128);
    EXPECT_GT(b, 128);
    EXPECT_LT(b, 215);
    // A clip rectangle limits the draw; a colour transform tints it.
    BitmapData clipped(8, 1, true, 0);
    Rectangle clip(0, 0, 4, 1);
    ColorTransform half(0.5, 0.5, 0.5, 1);
    clipped.draw(src, &m, &half, std::nullopt, &clip, false);
    EXPECT_EQ(clipped.getPixel32(5, 0), 0u);
    BitmapData white(1, 1, true, 0xFFFFFFFF);
    BitmapData tinted(1, 1, true, 0);
    tinted.draw(white, nullptr, &half);
    EXPECT_NEAR(redOf(tinted.getPixel32(0, 0)), 128, 1);
}

TEST(Draw, GradientFillEndColours) {
    Shape shape;
    Matrix box;
    box.createGradientBox(100, 10, 0);
    shape.get_graphics().beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    shape.get_graphics().drawRect(0, 0, 100, 10);
    BitmapData bmp(100, 10, true, 0);
    bmp.draw(shape);
    uint32_t left = bmp.getPixel32(0, 5), right = bmp.getPixel32(99, 5), mid = bmp.getPixel32(50, 5);
    EXPECT_EQ(alphaOf(left), 255);
    EXPECT_GT(redOf(left), 245);
    EXPECT_LT(blueOf(left), 10);
    EXPECT_GT(blueOf(right), 245);
    EXPECT_LT(redOf(right), 10);
    EXPECT_NEAR(redOf(mid), 128, 8);
    // Rotated 90°, the colours run from top to bottom; alpha comes from the alphas.
    Shape v;
    Matrix vbox;
    vbox.createGradientBox(10, 100, M_PI / 2);
    v.get_graphics().beginGradientFill("linear", {0xFFFFFF, 0xFFFFFF}, {0, 1}, {0, 255}, &vbox);
    v.get_graphics().drawRect(0, 0, 10, 100);
    BitmapData vb(10, 100, true, 0);
    vb.draw(v);
    EXPECT_LT(alphaOf(vb.getPixel32(5, 0)), 10);
    EXPECT_GT(alphaOf(vb.getPixel32(5, 99)), 245);
}

TEST(Draw, CircleCoverageAndShapesOfNoSize) {
    Shape shape;
    auto& g = shape.get_graphics();
    g.beginFill(0x00FF00, 1);
    g.drawCircle(50, 50, 20);
    g.endFill();
    BitmapData bmp(100, 100, true, 0);
    bmp.draw(shape);
    EXPECT_EQ(bmp.getPixel32(50, 50), 0xFF00FF00u);
    EXPECT_EQ(bmp.getPixel32(50 + 23, 50), 0u);
    EXPECT_EQ(bmp.getPixel32(50 + 16, 50 + 16), 0u);  // outside the radius on the diagonal
    EXPECT_EQ(alphaOf(bmp.getPixel32(50 + 13, 50 + 13)), 255);
    // The edge is antialiased: some pixel on it is partly covered.
    bool partial = false;
    for (int x = 66; x <= 72; ++x) {
        int a = alphaOf(bmp.getPixel32(x, 50));
        if (a > 0 && a < 255) partial = true;
    }
    EXPECT_TRUE(partial);

    Shape none;
    none.get_graphics().beginFill(0xFF0000, 1);
    none.get_graphics().drawCircle(5, 5, 0);
    none.get_graphics().drawEllipse(0, 0, -4, 8);
    none.get_graphics().drawRoundRect(0, 0, 0, 5, 2);
    BitmapData empty(10, 10, true, 0);
    empty.draw(none);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(empty.getPixel32(x, y), 0u);
}

TEST(Draw, LinesCurvesAndSpriteTrees) {
    auto sprite = std::make_shared<Sprite>();
    auto& g = sprite->get_graphics();
    g.lineStyle(2.0, 0xFF0000, 1);
    g.moveTo(0, 10);
    g.lineTo(40, 10);
    g.moveTo(0, 30);
    g.curveTo(20, 0, 40, 30);  // bends up towards (20, 0)
    auto child = std::make_shared<Shape>();
    child->get_graphics().beginFill(0x0000FF, 1);
    child->get_graphics().drawRoundRect(0, 0, 10, 10, 4);
    child->set_x(45);
    child->set_y(5);
    sprite->addChild(child);
    sprite->set_x(500);  // the source's own position is not applied
    BitmapData bmp(60, 40, true, 0);
    bmp.draw(*sprite);
    EXPECT_GT(redOf(bmp.getPixel32(20, 10)), 200);
    EXPECT_EQ(alphaOf(bmp.getPixel32(20, 20)), 0);
    EXPECT_GT(alphaOf(bmp.getPixel32(20, 15)), 100);  // the curve's top at t = 0.5 is y 15
    EXPECT_EQ(bmp.getPixel32(50, 10), 0xFF0000FFu);
    EXPECT_LT(alphaOf(bmp.getPixel32(45, 5)), 128);  // a rounded corner is only partly covered
    // A Bitmap child draws its pixels through the tree's matrices.
    auto pixels = std::make_shared<BitmapData>(2, 2, true, 0xFFFFFF00);
    auto holder = std::make_shared<Sprite>();
    auto bitmap = std::make_shared<Bitmap>(pixels);
    bitmap->set_scaleX(3);
    holder->addChild(bitmap);
    BitmapData out(10, 10, true, 0);
    Matrix shift(1, 0, 0, 1, 2, 2);
    out.draw(*holder, &shift);
    EXPECT_EQ(out.getPixel32(7, 3), 0xFFFFFF00u);
    EXPECT_EQ(out.getPixel32(8, 3), 0u);
}

}  // namespace
