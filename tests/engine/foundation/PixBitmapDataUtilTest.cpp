#include <gtest/gtest.h>

#include "PixBitmapDataUtil.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/BitmapData.h"

namespace {

// A 64 x 32 sheet of two 32 x 32 frames, each pixel coded by frame, column and row.
std::shared_ptr<displaykit::BitmapData> codedSheet() {
    auto b = std::make_shared<displaykit::BitmapData>(64, 32, true, 0);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) b->setPixel32(x, y, 0xFF000000u | (x / 32) << 16 | (x % 32) << 8 | y);
    return b;
}
uint32_t code(int frame, int x, int y) { return 0xFF000000u | frame << 16 | x << 8 | y; }

TEST(PixBitmapDataUtilTest, SpacesAndBordersSurroundEveryFrame) {
    auto out = PixBitmapDataUtil::addSpacesAndBorders(codedSheet(), PixPoint::get(32, 32),
                                                      PixPoint::get(2, 0), PixPoint::get(1, 1));
    ASSERT_EQ(out->get_width(), 70);
    ASSERT_EQ(out->get_height(), 34);
    EXPECT_EQ(out->getPixel32(1, 1), code(0, 0, 0));
    EXPECT_EQ(out->getPixel32(37, 1), code(1, 0, 0));
    EXPECT_EQ(out->getPixel32(68, 32), code(1, 31, 31));
    // Border columns and rows repeat the edges; corners take the corner pixel.
    EXPECT_EQ(out->getPixel32(0, 5), code(0, 0, 4));
    EXPECT_EQ(out->getPixel32(33, 5), code(0, 31, 4));
    EXPECT_EQ(out->getPixel32(36, 5), code(1, 0, 4));
    EXPECT_EQ(out->getPixel32(69, 5), code(1, 31, 4));
    EXPECT_EQ(out->getPixel32(10, 0), code(0, 9, 0));
    EXPECT_EQ(out->getPixel32(10, 33), code(0, 9, 31));
    EXPECT_EQ(out->getPixel32(0, 0), code(0, 0, 0));
    EXPECT_EQ(out->getPixel32(69, 33), code(1, 31, 31));
    // The spacing stays transparent.
    EXPECT_EQ(out->getPixel32(34, 5), 0u);
    EXPECT_EQ(out->getPixel32(35, 0), 0u);
}

TEST(PixBitmapDataUtilTest, OnlyWholeFramesOfTheRegionAreCopied) {
    auto out = PixBitmapDataUtil::addSpacesAndBorders(codedSheet(), PixPoint::get(20, 20), nullptr, nullptr,
                                                      PixRect::get(4, 4, 50, 28));
    // Two whole columns and one row of 20 x 20 frames; the rest stays clear.
    ASSERT_EQ(out->get_width(), 50);
    ASSERT_EQ(out->get_height(), 28);
    EXPECT_EQ(out->getPixel32(0, 0), code(0, 4, 4));
    EXPECT_EQ(out->getPixel32(39, 19), code(1, 11, 23));
    EXPECT_EQ(out->getPixel32(45, 5), 0u);
    EXPECT_EQ(out->getPixel32(5, 25), 0u);
    // A frame size of 0 lays out nothing.
    auto none = PixBitmapDataUtil::addSpacesAndBorders(codedSheet(), PixPoint::get(0, 0));
    EXPECT_EQ(none->getPixel32(0, 0), 0u);
}

}  // namespace
