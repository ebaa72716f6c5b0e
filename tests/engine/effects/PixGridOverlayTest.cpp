// Grid overlay: checkerboards and stripes, partial cells, the game-size
// defaults, null for areas smaller than a cell, and tinting a sprite's pixels.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "PixGraphic.h"
#include "PixGridOverlay.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {

constexpr uint32_t A = 0xFFE7E6E6, B = 0xFFD9D5D5;

class PixGridOverlayTest : public effectstest::EffectsTest {};

// The colour of the cell at column cx, row cy, read from its top-left pixel.
uint32_t cell(const PixGridOverlay::BitmapPtr& bitmap, int cx, int cy, int cw = 16, int ch = 16) {
    return bitmap->getPixel32(cx * cw, cy * ch);
}

}  // namespace

TEST_F(PixGridOverlayTest, CreateMakesACheckerboardSpriteAtTheOrigin) {
    auto sprite = PixGridOverlay::create(16, 16, 64, 64);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->x, 0);
    EXPECT_EQ(sprite->y, 0);
    EXPECT_TRUE(sprite->dirty);
    auto px = sprite->get_pixels();
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->get_width(), 64);
    EXPECT_EQ(px->get_height(), 64);
    EXPECT_EQ(sprite->frameWidth, 64);
    for (int cy = 0; cy < 4; cy++)
        for (int cx = 0; cx < 4; cx++) {
            const uint32_t expected = (cx + cy) % 2 == 0 ? A : B;
            EXPECT_EQ(cell(px, cx, cy), expected) << cx << "," << cy;
            // Each cell is filled through to its last pixel.
            EXPECT_EQ(px->getPixel32(cx * 16 + 15, cy * 16 + 15), expected);
        }
}

TEST_F(PixGridOverlayTest, RowStartsForEveryCellCount) {
    // Odd and even numbers of cells per row (partial ones included) give the
    // same rule: each row starts with the other colour than the row above.
    for (int width : {64, 70, 48, 40}) {
        auto grid = PixGridOverlay::createGrid(16, 16, width, 50, true, A, B);
        for (int cy = 0; cy < 4; cy++)
            EXPECT_EQ(cell(grid, 0, cy), cy % 2 == 0 ? A : B) << "width " << width << " row " << cy;
    }
    // Without alternate every row is the same: columns color1, color2, ...
    auto stripes = PixGridOverlay::createGrid(16, 16, 70, 50, false, A, B);
    for (int cy = 0; cy < 4; cy++)
        for (int cx = 0; cx < 5; cx++)
            EXPECT_EQ(cell(stripes, cx, cy), cx % 2 == 0 ? A : B) << cx << "," << cy;
}

TEST_F(PixGridOverlayTest, PartialLastColumnAndRow) {
    auto sprite = PixGridOverlay::create(16, 16, 70, 38);
    ASSERT_NE(sprite, nullptr);
    auto px = sprite->get_pixels();
    EXPECT_EQ(px->get_width(), 70);
    EXPECT_EQ(px->get_height(), 38);
    // The fifth cell of the first row is 6 pixels wide and coloured as the fifth cell.
    EXPECT_EQ(px->getPixel32(64, 0), A);
    EXPECT_EQ(px->getPixel32(69, 15), A);
    EXPECT_EQ(px->getPixel32(69, 16), B);
    // The third row is 6 pixels high.
    EXPECT_EQ(px->getPixel32(0, 32), A);
    EXPECT_EQ(px->getPixel32(16, 37), B);
}

TEST_F(PixGridOverlayTest, GameSizeDefaultsAndAreasSmallerThanACell) {
    auto full = PixGridOverlay::create(40, 40);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->get_pixels()->get_width(), 1280);
    EXPECT_EQ(full->get_pixels()->get_height(), 720);
    auto wide = PixGridOverlay::create(40, 40, 80);
    EXPECT_EQ(wide->get_pixels()->get_height(), 720);

    EXPECT_EQ(PixGridOverlay::create(16, 16, 10, 64), nullptr);
    EXPECT_EQ(PixGridOverlay::create(16, 16, 64, 10), nullptr);
    EXPECT_EQ(PixGridOverlay::create(16, 16, -2, 64), nullptr) << "only -1 means the game size";
    // A cell smaller than a pixel never advances: no grid.
    EXPECT_EQ(PixGridOverlay::create(0, 16, 64, 64), nullptr);
    EXPECT_EQ(PixGridOverlay::create(16, -4, 64, 64), nullptr);
    auto sprite = make<PixSprite>()->makeGraphic(32, 32, 0xFF000000, true);
    EXPECT_EQ(PixGridOverlay::overlay(sprite, 16, 16, 10, 10), nullptr);
    EXPECT_EQ(PixGridOverlay::overlay(sprite, 0, 0, 32, 32), nullptr);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), 0xFF000000u);
}

TEST_F(PixGridOverlayTest, EqualColoursGiveOneColour) {
    auto grid = PixGridOverlay::createGrid(7, 5, 30, 20, true, 0xFF102030, 0xFF102030);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) ASSERT_EQ(grid->getPixel32(x, y), 0xFF102030u) << x << "," << y;
}

TEST_F(PixGridOverlayTest, OverlayTintsTheAreaAndLeavesTheRest) {
    auto sprite = make<PixSprite>()->makeGraphic(48, 48, 0xFF000000, true);
    sprite->dirty = false;
    auto result = PixGridOverlay::overlay(sprite, 16, 16, 32, 32);
    EXPECT_EQ(result, sprite);
    EXPECT_FALSE(sprite->dirty);
    auto px = sprite->get_pixels();
    // 0x88 of the grey over black, source-over.
    const uint32_t first = px->getPixel32(0, 0), second = px->getPixel32(16, 0);
    EXPECT_EQ(first >> 24, 0xFFu);
    EXPECT_NEAR(int((first >> 16) & 0xFF), 0xE7 * 0x88 / 255, 1);
    EXPECT_NEAR(int((second >> 16) & 0xFF), 0xD9 * 0x88 / 255, 1);
    EXPECT_EQ(px->getPixel32(16, 16), first);
    // Outside the 32 x 32 area nothing changed.
    EXPECT_EQ(px->getPixel32(32, 0), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(0, 40), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(47, 47), 0xFF000000u);
}
