/*
 * Cuts graphics and atlas frames into equal tiles and checks the counts, rectangles and pixels
 * that come back. Most tests wrap a bitmap in a PixGraphic, ask a PixTileFrames factory for a set
 * and compare the result. Comparing two sets with EXPECT_EQ compares the pointers, so those checks
 * show that a cached cut was reused rather than an equal one built. Tests that must show where
 * pixels went start from a sheet whose tiles carry their own index as colour. Empty or unusable
 * input is expected to give a null pointer.
 */
#include "GraphicsTestSupport.h"
#include "PixAtlasFrames.h"
#include "PixFrame.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTileFrames.h"

namespace {

class PixTileFramesTest : public GraphicsTest {
protected:
    // The x and y of every tile, in order.
    static std::vector<std::pair<double, double>> positions(const PixTileFrames::Ptr& tiles) {
        // Order matters here: the tests compare this list with expected rows, so it keeps the
        // sequence of the frames and does not sort them.
        std::vector<std::pair<double, double>> out;
        for (auto& f : tiles->frames) out.emplace_back(f->frame->x, f->frame->y);
        return out;
    }
    // A 16 x 16 tile sheet of 4 x 4 tiles, tile i filled with colour 0xFF000000 + i.
    static std::shared_ptr<displaykit::BitmapData> numberedSheet() {
        auto b = bitmap(64, 64, 0);
        // The column is i % 4 and the row i / 4, so tile 6 fills the square at (32, 16) with
        // 0xFF000006. One sampled pixel is then enough to tell which tile was copied to a place.
        for (int i = 0; i < 16; i++)
            b->fillRect(displaykit::Rectangle((i % 4) * 16, (i / 4) * 16, 16, 16), 0xFF000000u + i);
        return b;
    }
};

TEST_F(PixTileFramesTest, GridsAreCutRowByRow) {
    auto g = PixGraphic::fromBitmapData(bitmap(100, 50));
    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(32, 25));
    // Three tiles of 32 take 96 of the 100 pixels, and the 4 left over make no partial tile.
    EXPECT_EQ(tiles->numCols, 3);
    EXPECT_EQ(tiles->numRows, 2);
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(positions(tiles), (P{{0, 0}, {32, 0}, {64, 0}, {0, 25}, {32, 25}, {64, 25}}));
    EXPECT_EQ(tiles->frames[5]->frame->width, 32);
    EXPECT_EQ(tiles->type, PixFrameCollectionType::TILES);

    // The step is tile plus gap, 34 across and 26 down. Three tiles with two gaps take 3 * 32 + 2
    // * 2 = 100 pixels, the exact width, so the last tile needs no gap after it.
    auto spaced = PixTileFrames::fromGraphic(g, PixPoint::get(32, 24), nullptr, PixPoint::get(2, 2));
    EXPECT_EQ(spaced->numCols, 3);
    EXPECT_EQ(spaced->numRows, 2);
    EXPECT_EQ(positions(spaced), (P{{0, 0}, {34, 0}, {68, 0}, {0, 26}, {34, 26}, {68, 26}}));

    // A zero in the tile size stands for the full side: (0, 10) gives one column of 50 / 10 = 5
    // rows, and (10, 0) gives a single row.
    auto strip = PixTileFrames::fromGraphic(g, PixPoint::get(0, 10));
    EXPECT_EQ(strip->numCols, 1);
    EXPECT_EQ(strip->numRows, 5);
    auto column = PixTileFrames::fromGraphic(g, PixPoint::get(10, 0));
    EXPECT_EQ(column->numRows, 1);

    auto region = PixTileFrames::fromGraphic(g, PixPoint::get(30, 50), PixRect::get(10, 0, 0, 0));
    // A region of zero width reaches to the edge of the graphic: 100 - 10 = 90, which holds three
    // tiles of 30. Frame positions stay relative to the graphic, so the first tile starts at 10
    // and not at 0.
    EXPECT_EQ(region->region->width, 90);
    EXPECT_EQ(region->numCols, 3);
    EXPECT_EQ(region->frames[0]->frame->x, 10);
}

TEST_F(PixTileFramesTest, CutsAreReusedByEqualRequests) {
    auto g = PixGraphic::fromBitmapData(bitmap(100, 50));
    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(32, 25));
    EXPECT_EQ(PixTileFrames::fromGraphic(g, PixPoint::get(32, 25)), tiles);
    // Naming the whole graphic as the region finds the same cut as leaving the region out.
    EXPECT_EQ(PixTileFrames::fromGraphic(g, PixPoint::get(32, 25), PixRect::get(0, 0, 100, 50)), tiles);

    auto fractional = PixTileFrames::fromGraphic(g, PixPoint::get(32.7, 16.2));
    EXPECT_EQ(fractional->tileSize->x, 32);
    EXPECT_EQ(fractional->tileSize->y, 16);
    // The stored size has lost its fraction but the lookup compares the size as requested, so 32.7
    // does not match the stored 32 and another set is cut. The whole-number request on the next
    // line matches, and gets the first of the two.
    EXPECT_NE(PixTileFrames::fromGraphic(g, PixPoint::get(32.7, 16.2)), fractional);
    EXPECT_EQ(PixTileFrames::fromGraphic(g, PixPoint::get(32, 16)), fractional);
    // The border is part of the match, so a cut without one does not answer a request for a border
    // of 1. findFrame searches without cutting, which is why the miss shows as null.
    EXPECT_EQ(
        PixTileFrames::findFrame(g, PixPoint::get(32, 16), nullptr, nullptr, nullptr, PixPoint::get(1, 1)),
        nullptr);

    // A weak request point goes back to the pool once compared.
    auto weakSize = PixPoint::weak(32, 25);
    EXPECT_EQ(PixTileFrames::findFrame(g, weakSize), tiles);
    EXPECT_TRUE(weakSize->_inPool);
}

TEST_F(PixTileFramesTest, TilePositionsAndBorders) {
    auto g = PixGraphic::fromBitmapData(bitmap(48, 32));
    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(16, 16));
    // The sheet has 3 columns and 2 rows, and the index is row * 3 + column: (1, 1) is 4. Column 3
    // of row 0 runs on to index 3, the first tile of the next row, while (0, 2) gives 6, past the
    // last frame, and yields null.
    EXPECT_EQ(tiles->getByTilePosition(1, 1), tiles->frames[4]);
    EXPECT_EQ(tiles->getByTilePosition(3, 0), tiles->frames[3]);
    EXPECT_EQ(tiles->getByTilePosition(0, 2), nullptr);
    EXPECT_EQ(tiles->getByTilePosition(-1, 0), nullptr);

    auto border = PixPoint::get(1, 1);
    // The cast is needed because addBorder hands back the general collection type.
    auto bordered = std::static_pointer_cast<PixTileFrames>(tiles->addBorder(border));
    EXPECT_EQ(bordered->tileSize->x, 14);
    EXPECT_EQ(bordered->tileSize->y, 14);
    EXPECT_EQ(bordered->border->x, 1);
    EXPECT_EQ(bordered->get_numFrames(), 6);
    // The bordered copy has its six frames but no grid counts, which matters to callers that go
    // through rows and columns.
    EXPECT_EQ(bordered->numCols, 0);
    EXPECT_EQ(bordered->numRows, 0);
    // The border is taken from inside the tile: frame 1 began at 16 with width 16, so it now
    // begins at 17 and is 16 - 2 = 14 wide.
    EXPECT_EQ(bordered->frames[1]->frame->x, 17);
    EXPECT_EQ(bordered->frames[1]->frame->width, 14);
    EXPECT_EQ(tiles->addBorder(border), bordered);
}

TEST_F(PixTileFramesTest, AtlasFramesAreCutInTheirSourceSpace) {
    auto g = PixGraphic::fromBitmapData(bitmap(128, 64), false, std::string("atlas"));
    // In this text the numbers after a name are x, y, width and height, so the strip lies at (32,
    // 16) and measures 64 x 16.
    auto atlas =
        PixAtlasFrames::fromSpriteSheetPacker(g, std::string("strip = 32 16 64 16\nother = 0 0 8 8"));
    auto strip = atlas->getByName("strip");
    ASSERT_TRUE(strip);
    auto tiles = PixTileFrames::fromFrame(strip, PixPoint::get(16, 16));
    EXPECT_EQ(tiles->numCols, 4);
    EXPECT_EQ(tiles->numRows, 1);
    EXPECT_EQ(tiles->atlasFrame, strip);
    // Both pointers lead to the same rectangle object, so the tile set borrows it from the atlas
    // frame and must not release it when destroyed.
    EXPECT_EQ(tiles->region, strip->frame);
    // Tiles are placed in the coordinates of the whole graphic: the third begins at 32 + 2 * 16 =
    // 64.
    EXPECT_EQ(tiles->frames[2]->frame->x, 64);
    EXPECT_EQ(tiles->frames[2]->frame->y, 16);
    EXPECT_EQ(PixTileFrames::fromFrame(strip, PixPoint::get(16, 16)), tiles);
    // A request without the frame never finds a cut of it.
    EXPECT_EQ(PixTileFrames::findFrame(g, PixPoint::get(16, 16), PixRect::get(32, 16, 64, 16)), nullptr);

    // Destroying the tiles leaves the atlas frame's own rectangle in use.
    auto region = strip->frame;
    tiles->destroy();
    EXPECT_FALSE(region->_inPool);
    EXPECT_EQ(strip->frame, region);
}

TEST_F(PixTileFramesTest, RunsOfFramesByPrefixInNumericOrder) {
    auto g = PixGraphic::fromBitmapData(bitmap(64, 8));
    auto atlas = PixAtlasFrames::fromSpriteSheetPacker(
        g, std::string("run10.png = 0 0 8 8\nrun2.png = 8 0 8 8\nidle = 16 0 8 8\nrun1.png = 24 0 8 8\r\n"));
    // The atlas lists run10 first, and sorting by text would put run10 before run2. The expected
    // order 1, 2, 10 needs the digits after the prefix compared as a number. The idle frame lacks
    // the prefix and is left out.
    auto run = PixTileFrames::fromAtlasByPrefix(atlas, "run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->numCols, 3);
    EXPECT_EQ(run->numRows, 1);
    // The set holds the atlas frames themselves, not copies.
    EXPECT_EQ(run->frames[0], atlas->getByName("run1.png"));
    EXPECT_EQ(run->frames[1], atlas->getByName("run2.png"));
    EXPECT_EQ(run->frames[2], atlas->getByName("run10.png"));
    EXPECT_EQ(run->getByName("run2.png"), atlas->getByName("run2.png"));
    EXPECT_EQ(PixTileFrames::fromAtlasByPrefix(atlas, "jump"), nullptr);

    auto odd = make<PixFrame>(g);
    odd->set_frame(PixRect::get(0, 0, 4, 4));
    odd->sourceSize->set(4, 4);
    // The idle frame is 8 x 8 and the other 4 x 4; frames of different sizes cannot form one set,
    // so the result is null.
    EXPECT_EQ(PixTileFrames::fromFrames({atlas->getByName("idle"), odd}), nullptr);
    EXPECT_EQ(PixTileFrames::fromFrames({}), nullptr);
}

TEST_F(PixTileFramesTest, CombinedSetsKeepTheirOrder) {
    auto g = PixGraphic::fromBitmapData(numberedSheet());
    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(16, 16));
    auto combined = PixTileFrames::combineTileFrames({tiles});
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->get_parent()->width, 64);
    EXPECT_EQ(combined->get_parent()->height, 64);
    EXPECT_EQ(combined->numCols, 4);
    EXPECT_EQ(combined->numRows, 4);
    ASSERT_EQ(combined->get_numFrames(), 16);
    auto pixels = combined->get_parent()->bitmap;
    for (int i = 0; i < 16; i++) {
        auto& f = combined->frames[i];
        // The sample is taken 8 pixels into the tile, at its middle.
        EXPECT_EQ(pixels->getPixel32(PixNumber::toInt(f->frame->x) + 8, PixNumber::toInt(f->frame->y) + 8),
                  0xFF000000u + i);
    }

    // With spacing and borders every tile sits inside its own extruded border.
    auto spaced = PixTileFrames::combineTileFrames({tiles}, PixPoint::get(2, 2), PixPoint::get(1, 1));
    ASSERT_TRUE(spaced);
    auto sheet = spaced->get_parent()->bitmap;
    // A cell is the tile plus a border on both sides, 16 + 2 = 18. Four cells and the three gaps
    // between them make 78.
    EXPECT_EQ(sheet->get_width(), 4 * 18 + 3 * 2);
    EXPECT_EQ(spaced->frames[1]->frame->x, 1 + 18 + 2);
    // Tile 1's cell begins at 18 + 2 = 20, so this pixel belongs to the border and must repeat the
    // tile's colour. Columns 18 and 19 are the gap before it.
    EXPECT_EQ(sheet->getPixel32(20, 0), 0xFF000001u);  // top-left border corner of tile 1
    EXPECT_EQ(sheet->getPixel32(19, 5), 0u);           // spacing stays clear
}

TEST_F(PixTileFramesTest, CombiningNothingGivesNull) {
    EXPECT_EQ(PixTileFrames::combineTileFrames({}), nullptr);
    auto g = PixGraphic::fromBitmapData(bitmap(32, 16));
    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(16, 16));
    tiles->numCols = 0;  // no area: no column to fill
    EXPECT_EQ(PixTileFrames::combineTileFrames({tiles}), nullptr);
    // addBorder leaves the counts at zero, so this set is refused for the same reason although it
    // has frames.
    auto bordered = std::static_pointer_cast<PixTileFrames>(tiles->addBorder(PixPoint::get(1, 1)));
    EXPECT_EQ(PixTileFrames::combineTileFrames({bordered}), nullptr);
    EXPECT_EQ(PixTileFrames::combineTileSets({std::string("no/such.png")}, PixPoint::get(16, 16)), nullptr);
}

TEST_F(PixTileFramesTest, SpacesAndBordersAreAddedToACachedCopy) {
    auto g = PixGraphic::fromBitmapData(numberedSheet(), false, std::string("sheet"));
    auto tiles = PixTileFrames::fromBitmapAddSpacesAndBorders(g, PixPoint::get(16, 16), PixPoint::get(2, 2),
                                                              PixPoint::get(1, 1));
    ASSERT_TRUE(tiles);
    auto copy = tiles->get_parent();
    // The key joins the source key with the tile size, spacing and border, so copies made with
    // different settings get different keys.
    EXPECT_EQ(copy->key, "sheet_FrameSize:16_16_Spaces:2_2_Border:1_1");
    EXPECT_EQ(copy->width, 4 * 18 + 3 * 2);
    EXPECT_EQ(tiles->get_numFrames(), 16);
    EXPECT_EQ(tiles->tileSize->x, 16);
    EXPECT_EQ(tiles->frames[1]->frame->x, 21);
    EXPECT_EQ(tiles->frames[1]->frame->width, 16);
    // Tile 1 proper starts at (21, 1); the pixel at (20, 0), checked next, is its border corner
    // and has the same colour.
    EXPECT_EQ(copy->bitmap->getPixel32(21, 1), 0xFF000001u);
    EXPECT_EQ(copy->bitmap->getPixel32(20, 0), 0xFF000001u);

    auto plain = PixTileFrames::fromRectangle(g, PixPoint::get(32, 32));
    // The source graphic is still 64 x 64 after the copy was made, so it gives 2 x 2 tiles of 32.
    EXPECT_EQ(plain->get_numFrames(), 4);
    EXPECT_EQ(PixTileFrames::fromRectangle(std::string("no/such.png"), PixPoint::get(8, 8)), nullptr);
}

}  // namespace
