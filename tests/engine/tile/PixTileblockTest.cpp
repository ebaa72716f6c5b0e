// The tile block: its own transparent canvas, filling it with random tiles
// from a sheet, growing to whole tiles, empty places, one chosen tile.
#include <gtest/gtest.h>

#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixGraphic.h"
#include "PixRandom.h"
#include "PixSpriteUtil.h"
#include "PixTileFrames.h"
#include "PixTileblock.h"
#include "TileTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
// Builds tile blocks, loads them from a small two-colour sheet and reads the resulting canvas back
// pixel by pixel. sheet() makes the input, with tile 0 red and tile 1 blue, and places() boils a
// canvas down to one value per tile place, so a whole fill can be compared as a list. The random
// fills draw on the shared generator in PixG, which the fixture seeds before each test. Loading
// may swap the block's graphic for a new one, so a pointer taken earlier shows whether that
// happened.
constexpr uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, GREEN = 0xFF00FF00;

// A sheet of 16 × 16 tiles side by side, red then blue.
std::shared_ptr<displaykit::BitmapData> sheet() {
    auto bitmap = std::make_shared<displaykit::BitmapData>(32, 16, true, RED);
    for (int y = 0; y < 16; y++)
        for (int x = 16; x < 32; x++) bitmap->setPixel32(x, y, BLUE);
    return bitmap;
}

// The colour of every tile place (16 × 16), row by row; 1 when a place is not
// of one colour.
std::vector<uint32_t> places(const PixTileblock::Ptr& block, int tile = 16) {
    auto bitmap = block->graphic->bitmap;
    std::vector<uint32_t> out;
    // Strips at the right and bottom that are narrower than a tile are skipped: a 40 × 30 canvas
    // yields 2 × 1 places.
    for (int py = 0; py + tile <= bitmap->get_height(); py += tile)
        for (int px = 0; px + tile <= bitmap->get_width(); px += tile) {
            uint32_t c = bitmap->getPixel32(px, py);
            // A mismatch turns c into 1, and it stays 1 for the rest of the place. The value is
            // neither red, blue nor 0, so a mixed place fails the callers' checks.
            for (int y = py; y < py + tile; y++)
                for (int x = px; x < px + tile; x++)
                    if (bitmap->getPixel32(x, y) != c) c = 1;
            out.push_back(c);
        }
    return out;
}
}  // namespace

class PixTileblockTest : public tiletest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The seed comes after the base SetUp, which brings the generator into being. A fixed seed
        // makes the counts of red, blue and empty places repeatable.
        PixG::random->set_initialSeed(7);
    }
};

TEST_F(PixTileblockTest, AFreshBlockIsATransparentWall) {
    ASSERT_NE(PixClass::byName("pix.tile.PixTileblock"), nullptr);
    auto block = make<PixTileblock>(5, 6, 40, 30);
    EXPECT_EQ(block->x, 5);
    EXPECT_EQ(block->y, 6);
    EXPECT_EQ(block->width, 40);
    EXPECT_EQ(block->height, 30);
    EXPECT_FALSE(block->active);
    EXPECT_TRUE(block->immovable);
    EXPECT_FALSE(block->moves);
    EXPECT_EQ(block->tileSprite, nullptr);
    auto bitmap = block->graphic->bitmap;
    EXPECT_EQ(bitmap->get_width(), 40);
    EXPECT_EQ(bitmap->get_height(), 30);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    EXPECT_EQ(bitmap->getPixel32(39, 29), 0u);
    // Two blocks of equal size must not share a cached bitmap, or filling one would paint the
    // other.
    EXPECT_NE(make<PixTileblock>(0, 0, 40, 30)->graphic, block->graphic) << "a canvas of its own";
}

TEST_F(PixTileblockTest, GrowsToWholeTilesAndFillsEveryPlace) {
    auto block = make<PixTileblock>(0, 0, 100, 50);
    auto canvas = block->graphic;
    EXPECT_EQ(block->loadTiles(sheet(), 16, 16), block);
    // Sizes round up to whole tiles: 100 / 16 needs 7 columns (112) and 50 / 16 needs 4 rows (64),
    // giving the 28 places counted below.
    EXPECT_EQ(block->width, 112);
    EXPECT_EQ(block->height, 64);
    EXPECT_NE(block->graphic, canvas) << "a new canvas";
    EXPECT_EQ(block->graphic->bitmap->get_width(), 112);
    auto colours = places(block);
    ASSERT_EQ(colours.size(), 28u);
    int red = 0, blue = 0;
    for (uint32_t c : colours) {
        EXPECT_TRUE(c == RED || c == BLUE) << std::hex << c;
        red += c == RED;
        blue += c == BLUE;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    EXPECT_TRUE(block->dirty);
}

TEST_F(PixTileblockTest, AWholeBlockKeepsItsCanvasAndClearsIt) {
    auto block = make<PixTileblock>(0, 0, 64, 32);
    auto canvas = block->graphic;
    // Green occurs in neither tile, so any pixel that loading failed to clear would show up in the
    // check below.
    PixSpriteUtil::fill(block, PixColor(GREEN));
    // Empties are weighed against the sheet's two tiles, so a place gets a tile with a chance of
    // about 2 in a million.
    block->loadTiles(sheet(), 16, 16, 1000000);
    EXPECT_EQ(block->width, 64);
    EXPECT_EQ(block->height, 32);
    EXPECT_EQ(block->graphic, canvas);
    EXPECT_EQ(places(block), std::vector<uint32_t>(8, 0u)) << "cleared, and every place left empty";

    // The tile sprite is made once and reused.
    auto tiles = block->tileSprite;
    ASSERT_NE(tiles, nullptr);
    block->loadTiles(sheet(), 16, 16);
    EXPECT_EQ(block->tileSprite, tiles);
    for (uint32_t c : places(block)) EXPECT_TRUE(c == RED || c == BLUE);
}

TEST_F(PixTileblockTest, EmptiesLeaveTheirShareOfPlacesEmpty) {
    auto block = make<PixTileblock>(0, 0, 160, 160);
    // Two empties against two tiles make half of the draws empty; 160 × 160 pixels hold 10 × 10
    // places.
    block->loadTiles(sheet(), 16, 16, 2);
    int empty = 0;
    for (uint32_t c : places(block)) {
        EXPECT_TRUE(c == RED || c == BLUE || c == 0) << std::hex << c;
        empty += c == 0;
    }
    EXPECT_GT(empty, 25) << "about half of 100";
    EXPECT_LT(empty, 75);

    // This also proves that a reload clears first: tiles left from the half-full fill would keep
    // the empty count far below 85.
    block->loadTiles(sheet(), 16, 16, 98);
    empty = 0;
    for (uint32_t c : places(block)) empty += c == 0;
    EXPECT_GT(empty, 85) << "about 98 of 100";
}

TEST_F(PixTileblockTest, TileSizesFromTheSheet) {
    struct Case {
        int sheetWidth, sheetHeight, tileWidth, tileHeight;
        int expectWidth, expectHeight, frames;
    };
    // A tile size of 0 is derived. Without a width the shorter side of the sheet is used, so 48 ×
    // 32 gives one 32 × 32 frame and the last 16 columns are dropped. Without a height the width
    // is used: 16 × 64 at width 8 gives 2 × 8 = 16 frames.
    const std::vector<Case> cases = {
        {64, 16, 0, 0, 16, 16, 4}, {16, 64, 0, 0, 16, 16, 4}, {16, 64, 8, 0, 8, 8, 16},
        {48, 32, 0, 0, 32, 32, 1}, {32, 32, 8, 16, 8, 16, 8},
    };
    for (const auto& c : cases) {
        auto block = make<PixTileblock>(0, 0, 64, 64);
        block->loadTiles(std::make_shared<displaykit::BitmapData>(c.sheetWidth, c.sheetHeight, true, RED),
                         c.tileWidth, c.tileHeight);
        ASSERT_NE(block->tileSprite, nullptr);
        EXPECT_EQ(block->tileSprite->frameWidth, c.expectWidth) << c.sheetWidth << "x" << c.sheetHeight;
        EXPECT_EQ(block->tileSprite->frameHeight, c.expectHeight) << c.sheetWidth << "x" << c.sheetHeight;
        EXPECT_EQ(block->tileSprite->numFrames, c.frames) << c.sheetWidth << "x" << c.sheetHeight;
    }
}

TEST_F(PixTileblockTest, NothingToTileWithLeavesTheBlockAlone) {
    auto block = make<PixTileblock>(0, 0, 40, 30);
    auto canvas = block->graphic;
    EXPECT_EQ(block->loadTiles(nullptr), block);
    EXPECT_EQ(block->loadTiles("no/such/sheet.png"), block);
    EXPECT_EQ(block->loadFrames(nullptr), block);
    // The 32 × 16 sheet holds no whole tile of this size, so the call must end before it creates
    // the tile sprite or resizes the block.
    EXPECT_EQ(block->loadTiles(sheet(), 64, 64), block) << "tiles larger than the sheet";
    EXPECT_EQ(block->tileSprite, nullptr);
    EXPECT_EQ(block->graphic, canvas);
    EXPECT_EQ(block->width, 40);
    block->setTile(0, 0, 1);
    EXPECT_EQ(block->graphic->bitmap->getPixel32(0, 0), 0u) << "no tiles yet: nothing shown";
}

TEST_F(PixTileblockTest, OneChosenTileAtOnePlace) {
    auto block = make<PixTileblock>(0, 0, 64, 32);
    auto frames = PixTileFrames::fromGraphic(PixG::bitmap->add(sheet()), PixPoint::get(16, 16));
    block->loadFrames(frames, 1000000);
    // Reset here so that the later check can be satisfied by setTile alone.
    block->dirty = false;
    // The arguments are column, row and tile index. On this 4 × 2 block (1, 0) is list entry 1,
    // and (3, 1) is entry 1 × 4 + 3 = 7.
    block->setTile(1, 0, 1);
    block->setTile(3, 1, 0);
    EXPECT_TRUE(block->dirty);
    EXPECT_EQ(places(block), (std::vector<uint32_t>{0, BLUE, 0, 0, 0, 0, 0, RED}));
}

TEST_F(PixTileblockTest, DestroyTakesTheTileSpriteWithIt) {
    auto block = make<PixTileblock>(0, 0, 32, 16);
    block->loadTiles(sheet(), 16, 16);
    // This pointer outlives the block's own reference, so the sprite can still be inspected after
    // destroy.
    auto tiles = block->tileSprite;
    ASSERT_NE(tiles, nullptr);
    block->destroy();
    EXPECT_EQ(block->tileSprite, nullptr);
    EXPECT_EQ(tiles->frames, nullptr) << "destroyed";
}
