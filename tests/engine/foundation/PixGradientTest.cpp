/*
 * Checks gradients from the fill data up to finished sprites. The first tests look at the ratios,
 * alphas and matrix that describe a fill; the later ones draw it into bitmaps, arrays and sprites
 * and sample pixels. Drawn gradients are mostly compared by order or with a tolerance, since exact
 * shades depend on the rasteriser, while solid and untouched pixels are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixColor.h"
#include "PixGradient.h"
#include "PixMake.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
// Red alone tells how far along this gradient a pixel is, because all three channels rise
// together.
const std::vector<PixColor> kBlackToWhite{PixColor(0xFF000000), PixColor(0xFFFFFFFF)};

int red(uint32_t argb) { return (argb >> 16) & 0xFF; }
int alpha(uint32_t argb) { return argb >> 24; }
}  // namespace

TEST(PixGradientTest, RatiosSpreadEvenlyWithTheLastGapTakingTheRest) {
    // The step is 255 / (count - 1) with the fraction dropped. Five colours give 63, so the ratios
    // run 0, 63, 126, 189, and the final one is set to 255, leaving a last gap of 66. Counts of 0
    // and 1 still yield the pair 0 and 255.
    struct Case {
        size_t count;
        std::vector<int> ratios;
    } cases[] = {
        {0, {0, 255}},      {1, {0, 255}},          {2, {0, 255}},
        {3, {0, 127, 255}}, {4, {0, 85, 170, 255}}, {5, {0, 63, 126, 189, 255}},
    };
    for (const auto& c : cases) {
        std::vector<PixColor> colors(c.count, PixColor(0x80FF0000));
        GradientFillInfo info = PixGradient::createGradientMatrix(10, 10, colors);
        EXPECT_EQ(info.ratio, c.ratios) << c.count << " colours";
        ASSERT_EQ(info.alpha.size(), c.count);
        // The alpha byte 0x80 is 128, handed on as a fraction of 255.
        for (double a : info.alpha) EXPECT_DOUBLE_EQ(a, 128 / 255.0);
    }
}

TEST(PixGradientTest, BoxCoversTheBandedHeightAndTurnsByTheRotation) {
    GradientFillInfo down = PixGradient::createGradientMatrix(100, 40, kBlackToWhite, 4, 90);
    displaykit::Matrix expected;
    // A height of 40 in chunks of 4 leaves 10 bands, so the box is 10 high, and the 90 degrees
    // become radians.
    expected.createGradientBox(100, 10, 90 * M_PI / 180, 0, 0);
    EXPECT_TRUE(down.matrix.equals(expected));
}

TEST(PixGradientTest, BitmapRunsFromFirstToLastColourTopToBottom) {
    auto data = PixGradient::createGradientBitmapData(8, 100, kBlackToWhite);
    ASSERT_EQ(data->get_width(), 8);
    ASSERT_EQ(data->get_height(), 100);
    EXPECT_LT(red(data->getPixel32(3, 0)), 10);
    EXPECT_GT(red(data->getPixel32(3, 99)), 245);
    EXPECT_LT(red(data->getPixel32(3, 30)), red(data->getPixel32(3, 70)));
    EXPECT_EQ(alpha(data->getPixel32(3, 50)), 255);

    // Rotation 0 turns the run from left to right, so the samples move along x instead of y.
    auto across = PixGradient::createGradientBitmapData(100, 4, kBlackToWhite, 1, 0);
    EXPECT_LT(red(across->getPixel32(0, 2)), 10);
    EXPECT_GT(red(across->getPixel32(99, 2)), 245);

    // A size of zero is raised to one pixel each way.
    auto tiny = PixGradient::createGradientBitmapData(0, 0, kBlackToWhite);
    EXPECT_EQ(tiny->get_width(), 1);
    EXPECT_EQ(tiny->get_height(), 1);
}

TEST(PixGradientTest, ChunksDrawBandsAndLeaveTheRemainderTransparent) {
    // Ten rows in chunks of 3 make three whole bands over rows 0 to 8, and row 9 is left over.
    auto data = PixGradient::createGradientBitmapData(4, 10, kBlackToWhite, 3);
    for (int band = 0; band < 3; band++) {
        uint32_t first = data->getPixel32(1, band * 3);
        EXPECT_EQ(alpha(first), 255);
        EXPECT_EQ(data->getPixel32(1, band * 3 + 1), first) << "band " << band;
        EXPECT_EQ(data->getPixel32(1, band * 3 + 2), first) << "band " << band;
    }
    EXPECT_LT(red(data->getPixel32(1, 0)), red(data->getPixel32(1, 3)));
    EXPECT_LT(red(data->getPixel32(1, 3)), red(data->getPixel32(1, 6)));
    EXPECT_EQ(data->getPixel32(1, 9), 0u);
}

TEST(PixGradientTest, ArrayIsTheLeftColumn) {
    auto down = PixGradient::createGradientArray(6, 5, kBlackToWhite);
    ASSERT_EQ(down.size(), 5u);
    EXPECT_LT(red(down[0]), red(down[4]));
    auto across = PixGradient::createGradientArray(50, 5, kBlackToWhite, 1, 0);
    ASSERT_EQ(across.size(), 5u);
    // With the gradient running across, the left column lies at a single ratio, so its entries are
    // all equal.
    for (PixColor c : across) EXPECT_EQ(c, across[0]);
}

TEST(PixGradientTest, OverlayOnBitmapIsClippedToDestAndBlendsByAlpha) {
    auto dest = std::make_shared<displaykit::BitmapData>(4, 4, true, 0xFFFF0000);
    // Two equal colours make a solid fill, which allows exact pixel comparisons.
    const std::vector<PixColor> blue{PixColor(0xFF0000FF), PixColor(0xFF0000FF)};
    EXPECT_EQ(PixGradient::overlayGradientOnBitmapData(dest, 100, 100, blue, 2, 0), dest);
    // Moved by destX, not shrunk: columns 2 and 3 are covered, the rest falls outside.
    EXPECT_EQ(dest->getPixel32(1, 3), 0xFFFF0000u);
    EXPECT_EQ(dest->getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_EQ(dest->getPixel32(3, 3), 0xFF0000FFu);

    // With an alpha of zero, the blue must leave the red below it unchanged.
    const std::vector<PixColor> clear{PixColor(0x000000FF), PixColor(0x000000FF)};
    PixGradient::overlayGradientOnBitmapData(dest, 4, 4, clear);
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFFFF0000u);
}

TEST(PixGradientTest, SpriteCarriesTheGradientAndOverlayStampsOnIt) {
    auto sprite = PixGradient::createGradientPixSprite(10, 20, kBlackToWhite);
    ASSERT_NE(sprite->get_pixels(), nullptr);
    EXPECT_EQ(sprite->frameWidth, 10);
    EXPECT_EQ(sprite->frameHeight, 20);
    EXPECT_LT(red(sprite->get_pixels()->getPixel32(0, 0)), red(sprite->get_pixels()->getPixel32(0, 19)));

    auto dest = make<PixSprite>();
    dest->makeGraphic(4, 4, PixColor(0xFFFF0000), true);
    // Cleared first, so the final check passes only if the flag is raised again afterwards.
    dest->dirty = false;
    const std::vector<PixColor> blue{PixColor(0xFF0000FF), PixColor(0xFF0000FF)};
    // Two columns wide and placed at x = 1, it covers columns 1 and 2, and the height of 50 is cut
    // to the sprite's 4 rows.
    EXPECT_EQ(PixGradient::overlayGradientOnPixSprite(dest, 2, 50, blue, 1, 0), dest);
    auto pixels = dest->get_pixels();
    EXPECT_EQ(pixels->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(1, 3), 0xFF0000FFu);
    EXPECT_EQ(pixels->getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_EQ(pixels->getPixel32(3, 0), 0xFFFF0000u);
    EXPECT_TRUE(dest->dirty);
}
