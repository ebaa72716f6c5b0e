/*
 * Checks the pixel helpers: spacing and bordering the frames of a sheet, comparing, merging and
 * recolouring bitmaps, and drawing a sheet of rotated copies. Source bitmaps are built so that the
 * expected pixels can be worked out by hand, and each result is read back with getPixel32. Some
 * helpers return a new bitmap, while merge and replaceColor write into the one they are given.
 */
#include <gtest/gtest.h>

#include "PixBitmapDataUtil.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {

// A 64 x 32 sheet of two 32 x 32 frames, each pixel coded by frame, column and row.
std::shared_ptr<displaykit::BitmapData> codedSheet() {
    auto b = std::make_shared<displaykit::BitmapData>(64, 32, true, 0);
    // Red holds the frame, green the column within it and blue the row, so each pixel tells where
    // it came from. Sheet position (33, 4) is frame 1, column 1, row 4: 0xFF010104.
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 64; x++) b->setPixel32(x, y, 0xFF000000u | (x / 32) << 16 | (x % 32) << 8 | y);
    return b;
}
// The expected colour for a place inside a frame; it must follow the same layout as the sheet
// above.
uint32_t code(int frame, int x, int y) { return 0xFF000000u | frame << 16 | x << 8 | y; }

TEST(PixBitmapDataUtilTest, SpacesAndBordersSurroundEveryFrame) {
    auto out = PixBitmapDataUtil::addSpacesAndBorders(codedSheet(), PixPoint::get(32, 32),
                                                      PixPoint::get(2, 0), PixPoint::get(1, 1));
    ASSERT_EQ(out->get_width(), 70);
    // A border of 1 makes each 32 x 32 frame 34 x 34. Two of them with a gap of 2 are 34 + 2 + 34
    // = 70 wide, and the pixels of frame 1 start at 34 + 2 + 1 = 37. There is no vertical gap.
    ASSERT_EQ(out->get_height(), 34);
    EXPECT_EQ(out->getPixel32(1, 1), code(0, 0, 0));
    EXPECT_EQ(out->getPixel32(37, 1), code(1, 0, 0));
    EXPECT_EQ(out->getPixel32(68, 32), code(1, 31, 31));
    // Border columns and rows repeat the edges; corners take the corner pixel.
    EXPECT_EQ(out->getPixel32(0, 5), code(0, 0, 4));
    EXPECT_EQ(out->getPixel32(33, 5), code(0, 31, 4));
    EXPECT_EQ(out->getPixel32(36, 5), code(1, 0, 4));
    EXPECT_EQ(out->getPixel32(69, 5), code(1, 31, 4));
    // Positions are shifted by the border, so output column 10 shows frame column 9, and row 0
    // repeats the frame's first row.
    EXPECT_EQ(out->getPixel32(10, 0), code(0, 9, 0));
    EXPECT_EQ(out->getPixel32(10, 33), code(0, 9, 31));
    EXPECT_EQ(out->getPixel32(0, 0), code(0, 0, 0));
    EXPECT_EQ(out->getPixel32(69, 33), code(1, 31, 31));
    // The spacing stays transparent.
    EXPECT_EQ(out->getPixel32(34, 5), 0u);
    // Columns 34 and 35 lie between the right border of frame 0 and the left border of frame 1.
    // Row 0 is a border row, and it must not run on across the gap.
    EXPECT_EQ(out->getPixel32(35, 0), 0u);
}

TEST(PixBitmapDataUtilTest, OnlyWholeFramesOfTheRegionAreCopied) {
    auto out = PixBitmapDataUtil::addSpacesAndBorders(codedSheet(), PixPoint::get(20, 20), nullptr, nullptr,
                                                      PixRect::get(4, 4, 50, 28));
    // Two whole columns and one row of 20 x 20 frames; the rest stays clear.
    ASSERT_EQ(out->get_width(), 50);
    // The output keeps the size of the region, 50 x 28, and is not cut down to the 40 x 20 that
    // the whole frames cover.
    ASSERT_EQ(out->get_height(), 28);
    EXPECT_EQ(out->getPixel32(0, 0), code(0, 4, 4));
    // The region starts at (4, 4), so output (39, 19) comes from sheet position (43, 23), which is
    // column 11 of frame 1.
    EXPECT_EQ(out->getPixel32(39, 19), code(1, 11, 23));
    EXPECT_EQ(out->getPixel32(45, 5), 0u);
    EXPECT_EQ(out->getPixel32(5, 25), 0u);
    // A frame size of 0 lays out nothing.
    auto none = PixBitmapDataUtil::addSpacesAndBorders(codedSheet(), PixPoint::get(0, 0));
    EXPECT_EQ(none->getPixel32(0, 0), 0u);
}

}  // namespace

namespace {
std::shared_ptr<displaykit::BitmapData> filled(int w, int h, uint32_t argb) {
    return std::make_shared<displaykit::BitmapData>(w, h, true, argb);
}
}  // namespace

TEST(PixBitmapDataUtilTest, CompareReportsSizeCodesAndDifferencePixels) {
    auto a = filled(10, 10, 0xFF0A0000);
    // The result is either a number or a bitmap, and std::get throws on the wrong kind. 0 means
    // equal, -3 a different width and -4 a different height.
    EXPECT_EQ(std::get<int>(PixBitmapDataUtil::compare(a, a)), 0);
    EXPECT_EQ(std::get<int>(PixBitmapDataUtil::compare(a, filled(12, 10, 0xFF0A0000))), -3);
    EXPECT_EQ(std::get<int>(PixBitmapDataUtil::compare(a, filled(10, 12, 0xFF0A0000))), -4);
    EXPECT_EQ(std::get<int>(PixBitmapDataUtil::compare(a, a->clone())), 0);

    auto b = a->clone();
    b->setPixel32(2, 3, 0xFF140000);  // red 20 against 10
    b->setPixel32(4, 5, 0x800A0000);  // alpha only
    auto result = PixBitmapDataUtil::compare(a, b);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<displaykit::BitmapData>>(result));
    auto diff = std::get<std::shared_ptr<displaykit::BitmapData>>(result);
    // Red is 10 - 20 = -10, which wraps to 246, or 0xF6. A pixel whose colour differs is made
    // opaque.
    EXPECT_EQ(diff->getPixel32(2, 3), 0xFFF60000u);
    // When only alpha differs, the pixel is white and its alpha is the difference: 0xFF - 0x80 =
    // 0x7F.
    EXPECT_EQ(diff->getPixel32(4, 5), 0x7FFFFFFFu);
    EXPECT_EQ(diff->getPixel32(0, 0), 0u);
}

TEST(PixBitmapDataUtilTest, ChannelArithmetic) {
    EXPECT_EQ(PixBitmapDataUtil::getDiff(3, 5), 254);
    EXPECT_EQ(PixBitmapDataUtil::getDiff(5, 3), 2);
    // The weight runs from 0 to 256, not 255: (255 * 128 + 0 * 128) / 256 is 127.5, cut to 127. At
    // 256 the first value is taken whole, at 0 the second.
    EXPECT_EQ(PixBitmapDataUtil::mergeColorComponent(255, 0, 128), 127);
    EXPECT_EQ(PixBitmapDataUtil::mergeColorComponent(200, 10, 256), 200);
    EXPECT_EQ(PixBitmapDataUtil::mergeColorComponent(200, 10, 0), 10);
    // Four bytes a pixel: 256 * 128 * 4 = 131072.
    EXPECT_EQ(PixBitmapDataUtil::getMemorySize(filled(256, 128, 0)), 131072);
}

TEST(PixBitmapDataUtilTest, MergeWeighsEachChannelAndClipsTheCallersArea) {
    auto source = filled(20, 10, 0xFFFF0000);
    // Column 0 is green and should be clipped away, so it would show in the target if the copy
    // started at the wrong column.
    for (int y = 0; y < 10; y++) source->setPixel32(0, y, 0xFF00FF00);
    auto dest = filled(30, 10, 0x000000FF);
    displaykit::Rectangle rect(0, 0, 20, 10);
    displaykit::Point point(-5, 0);
    PixBitmapDataUtil::merge(source, rect, dest, point, 256, 128, 0, 256);
    // The target x of -5 cuts five columns off the source area. merge writes the clipped values
    // back into the caller's rectangle and point, so they cannot be reused as if unchanged.
    EXPECT_EQ(rect.x, 5);
    EXPECT_EQ(rect.width, 15);
    EXPECT_EQ(point.x, 0);
    // Source column 5 onwards lands from x 0: red copied, green averaged (0),
    // blue kept, alpha copied.
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(dest->getPixel32(14, 9), 0xFFFF00FFu);
    // The 15 copied columns end at x 14, so x 15 still has its old value.
    EXPECT_EQ(dest->getPixel32(15, 0), 0x000000FFu);

    auto empty = filled(4, 4, 0xFF000000);
    displaykit::Rectangle outside(0, 0, 4, 4);
    displaykit::Point far(10, 0);
    // The area would land at x 10 in a bitmap 4 wide, so nothing is left to copy. Full weights
    // would have made any written pixel visible.
    PixBitmapDataUtil::merge(source, outside, empty, far, 256, 256, 256, 256);
    EXPECT_EQ(empty->getPixel32(0, 0), 0xFF000000u);

    // Green averaged: (255 * 128 + 0 * 128) / 256.
    auto green = filled(1, 1, 0xFF00FF00);
    auto black = filled(1, 1, 0xFF000000);
    displaykit::Rectangle one(0, 0, 1, 1);
    displaykit::Point origin(0, 0);
    PixBitmapDataUtil::merge(green, one, black, origin, 128, 128, 128, 256);
    EXPECT_EQ(black->getPixel32(0, 0), 0xFF007F00u);
}

TEST(PixBitmapDataUtilTest, ReplaceColorReportsWhatChanged) {
    auto data = filled(4, 3, 0xFF000000);
    // No match gives an empty optional. A match without the positions flag gives a list that is
    // present but empty, so the two cases stay apart.
    EXPECT_FALSE(
        PixBitmapDataUtil::replaceColor(data, PixColor(0xFFFFFFFF), PixColor(0xFF00FF00)).has_value());

    data->setPixel32(3, 0, 0xFFFFFFFF);
    data->setPixel32(1, 2, 0xFFFFFFFF);
    auto replaced = PixBitmapDataUtil::replaceColor(data, PixColor(0xFFFFFFFF), PixColor(0xFF00FF00));
    ASSERT_TRUE(replaced.has_value());
    EXPECT_TRUE(replaced->empty());
    EXPECT_EQ(data->getPixel32(3, 0), 0xFF00FF00u);
    EXPECT_EQ(data->getPixel32(1, 2), 0xFF00FF00u);

    auto positions = PixBitmapDataUtil::replaceColor(data, PixColor(0xFF00FF00), PixColor(0xFF0000FF), true);
    ASSERT_TRUE(positions.has_value());
    ASSERT_EQ(positions->size(), 2u);
    // Positions come row by row: (3, 0) is before (1, 2), though its column is larger.
    EXPECT_EQ((*positions)[0]->x, 3);
    EXPECT_EQ((*positions)[0]->y, 0);
    EXPECT_EQ((*positions)[1]->x, 1);
    EXPECT_EQ((*positions)[1]->y, 2);
    // The positions are pooled points that the caller gives back.
    for (auto& p : *positions) p->put();

    // Only inside the rectangle, and never outside the bitmap.
    auto inRect = PixBitmapDataUtil::replaceColor(data, PixColor(0xFF000000), PixColor(0xFFFF0000), true,
                                                  PixRect::get(2, 1, 10, 10));
    ASSERT_TRUE(inRect.has_value());
    // The rectangle from (2, 1) is cut to the 4 x 3 bitmap, leaving columns 2 and 3 in rows 1 and
    // 2. All four pixels there are still black, as the two recoloured earlier lie outside.
    EXPECT_EQ(inRect->size(), 4u);
    EXPECT_EQ(data->getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(data->getPixel32(2, 1), 0xFFFF0000u);
    EXPECT_EQ(data->getPixel32(3, 2), 0xFFFF0000u);
}

TEST(PixBitmapDataUtilTest, RotationSheetsHaveSquareCellsInRowsOfTheRootCount) {
    auto brush = filled(10, 20, 0xFFFFFFFF);
    auto sheet = PixBitmapDataUtil::generateRotations(brush, 16);
    // The longer side of the brush, 20, sets the cell size. 16 rotations make 4 rows of 4 cells,
    // so the sheet is 4 * 20 = 80 each way.
    EXPECT_EQ(sheet->get_width(), 80);
    EXPECT_EQ(sheet->get_height(), 80);
    // Cell 0 is upright (10 wide, 20 tall about the cell centre); cell 4 turned by 90 degrees.
    EXPECT_EQ(sheet->getPixel32(10, 2) >> 24, 255u);
    EXPECT_EQ(sheet->getPixel32(2, 10) >> 24, 0u);
    // The step is 360 / 16 = 22.5 degrees, so cell 4, the first of the second row, is turned by
    // 90. The brush now lies flat across y 25 to 34: (2, 30) is covered and (10, 22) is not.
    EXPECT_EQ(sheet->getPixel32(2, 30) >> 24, 255u);
    EXPECT_EQ(sheet->getPixel32(10, 22) >> 24, 0u);
    // The matrix is shared static state and keeps values from the drawing, so code that uses it
    // must not expect it to be the identity.
    EXPECT_TRUE(PixBitmapDataUtil::matrix.a != 1 || PixBitmapDataUtil::matrix.tx != 0);

    auto buffered = PixBitmapDataUtil::generateRotations(brush, 16, false, true);
    // Buffering makes the cells 120 / 4 = 30 wide, enough for the diagonal of the brush, about
    // 22.4, which a cell of 20 would cut off.
    EXPECT_EQ(buffered->get_width(), 120);
    EXPECT_EQ(buffered->get_height(), 120);
    auto ten = PixBitmapDataUtil::generateRotations(brush, 10);
    // The root of 10 is rounded up to 4 columns, and 10 cells then need 3 rows, which gives 80 x
    // 60 with two cells left over.
    EXPECT_EQ(ten->get_width(), 80);
    EXPECT_EQ(ten->get_height(), 60);
}
