// Loading a tile map from text, lists and images, auto-tiling, remapping,
// random variation, tile properties and cell access.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "PixBaseTilemap.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixRandom.h"
#include "PixReflect.h"
#include "TileTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

using tiletest::errorOf;
using tiletest::TestTilemap;
using Mode = PixTilemapAutoTiling;

TEST(PixBaseTilemapTest, ConstructedEmptyAndReachableByName) {
    const PixClass* cls = PixClass::byName("pix.tile.PixBaseTilemap");
    ASSERT_NE(cls, nullptr);
    auto map = std::dynamic_pointer_cast<PixBaseTilemap>(cls->create());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->pixType, 3);
    EXPECT_TRUE(map->immovable);
    EXPECT_FALSE(map->moves);
    EXPECT_EQ(map->auto_, Mode::OFF);
    EXPECT_EQ(map->widthInTiles, 0);
    EXPECT_EQ(map->totalTiles, 0);
    EXPECT_EQ(map->_data, nullptr);
    EXPECT_FALSE(map->customTileRemap);
    EXPECT_TRUE(map->_tileObjects.empty());
    EXPECT_EQ(map->getTile(0, 0), 0);

    EXPECT_EQ(toString(Mode::ALT), "PixTilemapAutoTiling.ALT");
    EXPECT_EQ(pixEnumFromName<Mode>("FULL"), Mode::FULL);
    EXPECT_EQ(pixEnumOrdinal(Mode::AUTO), 1);
    // Reflection uses the name "auto", which C++ reserves, hence the member auto_; the text is
    // turned into the enum value.
    PixReflect::setField(*map, "auto", Dynamic("FULL"));
    EXPECT_EQ(map->auto_, Mode::FULL);
}

TEST(PixBaseTilemapTest, EveryHookOfTheBaseSaysItMustBeImplemented) {
    auto map = make<PixBaseTilemap>();
    auto p = PixPoint::get();
    // The hook's name in the table is also the start of the expected message, so a hook that gains
    // a base version must leave the table.
    const std::vector<std::pair<std::string, std::function<void()>>> hooks = {
        {"updateTile", [&] { map->updateTile(1); }},
        {"cacheGraphics", [&] { map->cacheGraphics(8, 8, nullptr); }},
        {"initTileObjects", [&] { map->initTileObjects(); }},
        {"updateMap", [&] { map->updateMap(); }},
        {"computeDimensions", [&] { map->computeDimensions(); }},
        {"getTileIndexByCoords", [&] { map->getTileIndexByCoords(p); }},
        {"getTileCoordsByIndex", [&] { map->getTileCoordsByIndex(0, true); }},
        {"overlapsWithCallback", [&] { map->overlapsWithCallback(make<PixObject>()); }},
        {"setDirty", [&] { map->setDirty(true); }},
        {"ray", [&] { map->ray(p, p); }},
    };
    for (const auto& [name, call] : hooks) EXPECT_EQ(errorOf(call), name + " must be implemented");
    p->put();
}

TEST(PixBaseTilemapTest, BaseLoadersDoTheDataWorkThenStopAtTheGraphics) {
    auto map = make<PixBaseTilemap>();
    // Cleared to 1, 0, 3, 4, the filled cells are numbered 1 + their filled sides, with up 1,
    // right 2, down 4 and left 8, and outside the map counts as filled. Cell 0 has up, down and
    // left: 1 + 13 = 14. Cell 2 has all four: 16. Cell 3 lacks up: 1 + 14 = 15.
    EXPECT_EQ(errorOf([&] { map->loadMapFromCSV("1,-2\n3,4", nullptr, 0, 0, Mode::AUTO, 5, 7, 9); }),
              "cacheGraphics must be implemented");
    EXPECT_EQ(map->widthInTiles, 2);
    EXPECT_EQ(map->heightInTiles, 2);
    EXPECT_EQ(map->totalTiles, 4);
    EXPECT_EQ(*map->_data, (std::vector<int>{14, 0, 16, 15})) << "negatives cleared, then auto-tiled";
    EXPECT_EQ(map->_startingIndex, 1);
    EXPECT_EQ(map->_drawIndex, 1);
    EXPECT_EQ(map->_collideIndex, 1);

    // setTileByIndex stores the value before the first hook it reaches.
    EXPECT_EQ(errorOf([&] { map->setTileByIndex(1, 3); }), "setDirty must be implemented");
    EXPECT_EQ((*map->_data)[1], 3);
    EXPECT_TRUE(map->setTileByIndex(0, 0, false));
    EXPECT_EQ((*map->_data)[0], 0);
}

TEST(PixBaseTilemapTest, HelperRunsItsStepsAndHooksInOrder) {
    auto map = make<TestTilemap>();
    map->loadMapFromArray({-1, 2, 3, -7}, 2, 2, "tiles.png", 16, 8, std::nullopt, 4, 3, 2);
    // The order matters to a concrete map: it has its graphics before its tile objects, and its
    // dimensions before the update.
    EXPECT_EQ(map->calls, (std::vector<std::string>{"cacheGraphics 16 8 tiles.png", "initTileObjects",
                                                    "computeDimensions", "updateMap"}));
    EXPECT_EQ(map->data(), (std::vector<int>{0, 2, 3, 0}));
    EXPECT_EQ(map->auto_, Mode::OFF);
    EXPECT_EQ(map->_startingIndex, 4);
    EXPECT_EQ(map->_drawIndex, 3);
    EXPECT_EQ(map->_collideIndex, 2);
    EXPECT_EQ(map->width, 20) << "the concrete map's dimensions";

    map->loadMapFromArray({1}, 1, 1, nullptr, 0, 0, std::nullopt, -3);
    EXPECT_EQ(map->_startingIndex, 0) << "a negative starting index is 0";

    for (Mode mode : {Mode::AUTO, Mode::ALT, Mode::FULL}) {
        map->loadMapFromArray({1}, 1, 1, nullptr, 0, 0, mode, 6, 7, 8);
        EXPECT_EQ(map->auto_, mode);
        EXPECT_EQ(map->_startingIndex, 1) << toString(mode);
        EXPECT_EQ(map->_drawIndex, 1) << toString(mode);
        EXPECT_EQ(map->_collideIndex, 1) << toString(mode);
    }
}

TEST(PixBaseTilemapTest, MapTextIsReadRowByRow) {
    struct Case {
        const char* text;
        int width, height;
        std::vector<int> data;
    };
    // The first row fixes the width, so the 7 in the second case is dropped, and blank lines and a
    // trailing comma add nothing. Numbers are read up to the first other character, so 12abc is
    // 12. A 0x prefix means hexadecimal, 0x1f being 31, but after a leading space the reading
    // stops at the x and gives 0. 4294967297 is 2^32 + 1 and wraps to 1.
    const std::vector<Case> cases = {
        {"1,0,\r\n\r\n0,1,\n", 2, 2, {1, 0, 0, 1}},
        {"1,2,3\n4,5,6,7", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"-3,0x10, 7,12abc,0X1f", 5, 1, {0, 16, 7, 12, 31}},
        {"  1, 2  \n \t \n\t3,4 ", 2, 2, {1, 2, 3, 4}},
        {"1\r2\r\n3\n\n", 1, 3, {1, 2, 3}},
        {" 0x10,+5", 2, 1, {0, 5}},
        {"4294967297", 1, 1, {1}},
        {"", 0, 0, {}},
        {"\n \n", 0, 0, {}},
    };
    for (const auto& c : cases) {
        auto map = make<TestTilemap>()->load(c.text);
        EXPECT_EQ(map->widthInTiles, c.width) << c.text;
        EXPECT_EQ(map->heightInTiles, c.height) << c.text;
        EXPECT_EQ(map->data(), c.data) << c.text;
        EXPECT_EQ(map->totalTiles, static_cast<int>(c.data.size())) << c.text;
    }
}

TEST(PixBaseTilemapTest, MapTextWithABadValueNamesItsPlace) {
    struct Case {
        const char* text;
        const char* message;
        std::vector<int> kept;
    };
    // Rows are counted without the blank lines, so the last case names row 1 for its third line. A
    // row shorter than the first one reports its missing cell as "null". The cells read before the
    // bad one stay in the list.
    const std::vector<Case> cases = {
        {"1,2,3\n4,5", "String in row 1, column 2 is not a valid integer: \"null\"", {1, 2, 3, 4, 5}},
        {"1,abc", "String in row 0, column 1 is not a valid integer: \"abc\"", {1}},
        {"1,,2", "String in row 0, column 1 is not a valid integer: \"\"", {1}},
        {"7\n0x", "String in row 1, column 0 is not a valid integer: \"0x\"", {7}},
        {"1,2\n\n-,3", "String in row 1, column 0 is not a valid integer: \"-\"", {1, 2}},
    };
    for (const auto& c : cases) {
        auto map = make<TestTilemap>();
        EXPECT_EQ(errorOf([&] { map->loadMapFromCSV(c.text); }), c.message) << c.text;
        EXPECT_EQ(map->data(), c.kept) << c.text;
        EXPECT_TRUE(map->calls.empty()) << "nothing after the reading ran: " << c.text;
    }
}

namespace {
// Registers a folder of map files as the default asset library, so the tests can name them by
// asset id. The folder carries the process id, which keeps parallel runs apart.
class TilemapAssetTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        root = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
               ("tile-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "maps");
        // Each stream is a temporary that closes at the end of its line, so the files are complete
        // before the library reads the folder.
        std::ofstream(root / "maps/level.csv") << "0,1,1\n1,0,1\n";
        std::ofstream(root / "maps/bad.csv") << "0,1\n1,x\n";
        auto library = windowkit::AssetLibrary::fromFolder("default", root.string());
        library->load();
        windowkit::Assets::registerLibrary("default", library);
    }
    void TearDown() override {
        windowkit::Assets::registerLibrary("default", nullptr);
        std::filesystem::remove_all(root);
    }
};
}  // namespace

TEST_F(TilemapAssetTest, MapTextComesFromAnAssetAndBadAssetsAreNamed) {
    auto map = make<TestTilemap>();
    // The same call takes map text or an asset id; given an id, it reads the file's text and
    // parses that.
    map->loadMapFromCSV("maps/level.csv");
    EXPECT_EQ(map->widthInTiles, 3);
    EXPECT_EQ(map->data(), (std::vector<int>{0, 1, 1, 1, 0, 1}));

    EXPECT_EQ(errorOf([&] { map->loadMapFromCSV("maps/bad.csv"); }),
              "Tile map \"maps/bad.csv\": String in row 1, column 1 is not a valid integer: \"x\"");
    EXPECT_EQ(errorOf([&] { map->loadMapFromGraphic("maps/missing.png"); }),
              "Tile map image \"maps/missing.png\" could not be found");
    const std::string damaged = errorOf([&] { map->loadMapFromGraphic("maps/level.csv"); });
    EXPECT_NE(damaged.find("Tile map image \"maps/level.csv\""), std::string::npos) << damaged;
}

TEST(PixBaseTilemapTest, ListsAreCopiedAsTheyAre) {
    std::vector<int> flat{1, 2, 3, 4, 5};
    auto map = make<TestTilemap>();
    // Five cells for a 2 by 2 map: the list is taken whole and totalTiles is its length, not 2 *
    // 2.
    map->loadMapFromArray(flat, 2, 2);
    flat[0] = 9;
    EXPECT_EQ(map->data(), (std::vector<int>{1, 2, 3, 4, 5})) << "a copy, its length not checked";
    EXPECT_EQ(map->totalTiles, 5);

    // Width comes from the first row and height from the number of rows. Short rows are joined
    // without padding, so 3 + 1 + 2 = 6 cells stand in a 3 by 3 map, and the cells after the short
    // row move up.
    map->loadMapFrom2DArray({{1, 2, 3}, {4}, {5, 6}});
    EXPECT_EQ(map->widthInTiles, 3);
    EXPECT_EQ(map->heightInTiles, 3);
    EXPECT_EQ(map->data(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    map->loadMapFrom2DArray({});
    EXPECT_EQ(map->widthInTiles, 0);
    EXPECT_EQ(map->heightInTiles, 0);
    EXPECT_TRUE(map->data().empty());
}

TEST(PixBaseTilemapTest, ImagesBecomeOneCellPerPixel) {
    // Row 0: black, white, red; row 1: white, black, black (alpha ignored).
    auto bitmap = std::make_shared<displaykit::BitmapData>(3, 2, true, 0xFFFFFFFF);
    bitmap->setPixel32(0, 0, 0xFF000000);
    bitmap->setPixel32(2, 0, 0xFFFF0000);
    bitmap->setPixel32(1, 1, 0x80000000);
    bitmap->setPixel32(2, 1, 0xFF000000);

    auto map = make<TestTilemap>();
    map->loadMapFromGraphic(bitmap);
    EXPECT_EQ(map->widthInTiles, 3);
    EXPECT_EQ(map->data(), (std::vector<int>{1, 0, 0, 0, 1, 1}));

    map->loadMapFromGraphic(bitmap, true);
    EXPECT_EQ(map->data(), (std::vector<int>{0, 1, 1, 1, 0, 0}));

    // With a colour list a cell gets the colour's place in it: white 0, red 1. Black is not
    // listed.
    std::vector<PixColor> colors{PixColor(0xFFFFFFFF), PixColor(0xFFFF0000)};
    map->loadMapFromGraphic(bitmap, false, 1, &colors);
    EXPECT_EQ(map->data(), (std::vector<int>{0, 0, 1, 0, 0, 0})) << "absent colours are -1, then 0";

    // A scale of 2 turns each pixel into 2 by 2 cells, so 3 by 2 pixels give 6 by 4 cells. Cell
    // (2, 1) comes from pixel (1, 0), which is white, and cell (5, 3) from pixel (2, 1), which is
    // black.
    map->loadMapFromGraphic(bitmap, false, 2, nullptr, "tiles.png", 8, 8, Mode::OFF);
    EXPECT_EQ(map->widthInTiles, 6);
    EXPECT_EQ(map->heightInTiles, 4);
    EXPECT_EQ(map->getTile(0, 1), 1);
    EXPECT_EQ(map->getTile(2, 1), 0);
    EXPECT_EQ(map->getTile(5, 3), 1);

    EXPECT_EQ(errorOf([&] { map->loadMapFromGraphic(nullptr); }),
              "Tile map image \"null\" could not be found");
}

namespace {
// Loads the cells in the mode and returns the tile numbers. The height is worked out from the cell
// count, so width must not be 0 and should divide it.
std::vector<int> autoTiled(Mode mode, int width, const std::vector<int>& cells) {
    auto map = make<TestTilemap>();
    map->loadMapFromArray(cells, width, static_cast<int>(cells.size()) / width, nullptr, 0, 0, mode);
    return map->data();
}
}  // namespace

TEST(PixBaseTilemapTest, AutoTilingFromTheFourEdges) {
    EXPECT_EQ(autoTiled(Mode::AUTO, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0}),
              (std::vector<int>{10, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "up and left are outside the map and count as filled";
    // Cell 0 has up, down and left, 13 + 1 = 14. Cell 3 has up, right and left, 11 + 1 = 12. Cell
    // 4 has left alone, 8 + 1 = 9.
    EXPECT_EQ(autoTiled(Mode::AUTO, 3, {1, 0, 0, 1, 1, 0, 0, 0, 0}),
              (std::vector<int>{14, 0, 0, 12, 9, 0, 0, 0, 0}));
    EXPECT_EQ(autoTiled(Mode::AUTO, 3, {0, 0, 0, 0, 7, 0, 0, 0, 0}),
              (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    // Each cell sees filled cells or the outside on its four sides, so the whole map gets 15 + 1 =
    // 16.
    EXPECT_EQ(autoTiled(Mode::AUTO, 3, std::vector<int>(9, 5)), std::vector<int>(9, 16));
    EXPECT_EQ(autoTiled(Mode::ALT, 3, std::vector<int>(9, 5)), std::vector<int>(9, 16));
}

TEST(PixBaseTilemapTest, AltOpensTheInnerCornerOfAnEmptyDiagonal) {
    struct Case {
        std::vector<int> empty;
        int centre;
    };
    // The numbers are places in a 3 by 3 grid read row by row, with the centre at 4. Where two
    // corners are empty the rule applied later decides: below-right over below-left, above-right
    // over above-left.
    const std::vector<Case> cases = {
        {{6}, 2},     // below-left
        {{0}, 3},     // above-left
        {{2}, 5},     // above-right
        {{8}, 9},     // below-right
        {{6, 8}, 9},  // the later rule wins
        {{0, 2}, 5},
    };
    for (const auto& c : cases) {
        std::vector<int> cells(9, 1);
        for (int e : c.empty) cells[e] = 0;
        EXPECT_EQ(autoTiled(Mode::ALT, 3, cells)[4], c.centre) << c.empty[0];
        // Plain auto-tiling looks at the four sides and not at the diagonals, so the same cells
        // give 16.
        EXPECT_EQ(autoTiled(Mode::AUTO, 3, cells)[4], 16) << c.empty[0];
    }
}

TEST(PixBaseTilemapTest, FullAutoTilingNumbersTheFortySevenNeighbourhoods) {
    // A mask adds up the filled neighbours clockwise from above: 1, 2, 4, 8, 16, 32, 64 and 128
    // for above-left. A corner counts when both sides next to it are filled, so 2 alone cannot
    // occur but 7 can, being above, above-right and right. That leaves 47 masks.
    const std::vector<int> masks = {0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,
                                    31,  64,  65,  68,  69,  71,  80,  81,  84,  85,  87,  92,
                                    93,  95,  112, 113, 116, 117, 119, 124, 125, 127, 193, 197,
                                    199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};
    // rank counts the possible masks met so far. The table holds what to take off a mask so that
    // mask - offset + 1 is its rank: 16 is the sixth, its offset is 11, and 16 - 11 + 1 = 6.
    // Impossible masks hold 0.
    for (int m = 0, rank = 0; m < 256; m++) {
        const bool possible = rank < static_cast<int>(masks.size()) && masks[rank] == m;
        if (possible) rank++;
        EXPECT_EQ(PixBaseTilemap::offsetAutoTile[m], possible ? m - (rank - 1) : 0) << "mask " << m;
        if (possible) {
            EXPECT_EQ(m - PixBaseTilemap::offsetAutoTile[m] + 1, rank) << "mask " << m;
        }
    }
    EXPECT_EQ(masks.size(), 47u);

    // The centre of a 5 × 5 map, with the given neighbours filled.
    auto centre = [](const std::vector<int>& filled) {
        std::vector<int> cells(25, 0);
        cells[12] = 1;
        for (int f : filled) cells[f] = 1;
        return autoTiled(Mode::FULL, 5, cells)[12];
    };
    EXPECT_EQ(centre({}), 1);
    EXPECT_EQ(centre({6, 7, 8, 11, 13, 16, 17, 18}), 47);
    EXPECT_EQ(centre({7, 13}), 4) << "above and right, not above-right";
    EXPECT_EQ(centre({7, 8, 13}), 5) << "above, above-right and right";
    EXPECT_EQ(centre({17}), 6) << "mask 16";
    EXPECT_EQ(centre({8}), 1) << "a corner alone does not count";
    EXPECT_EQ(autoTiled(Mode::FULL, 1, {3}), std::vector<int>{47}) << "walls all round";
    EXPECT_EQ(autoTiled(Mode::FULL, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}), std::vector<int>(9, 0));
}

TEST(PixBaseTilemapTest, RemapAfterAutoTiling) {
    auto map = make<TestTilemap>();
    map->setCustomTileMappings(std::vector<int>{0, 5, 6});
    map->loadMapFromArray({0, 1, 2, 3}, 4, 1);
    EXPECT_EQ(map->data(), (std::vector<int>{0, 5, 6, 3})) << "a value past the table stays";

    // A lone cell in a 1 by 1 map auto-tiles to 16. The table sends 16 to 40 and 1 to 0, so a
    // result of 40 shows that the remap comes second.
    std::vector<int> table(17, 0);
    table[16] = 40;
    map->setCustomTileMappings(table);
    map->loadMapFromArray({1}, 1, 1, nullptr, 0, 0, Mode::AUTO);
    EXPECT_EQ(map->data(), std::vector<int>{40});
}

TEST(PixBaseTilemapTest, RandomVariationPicksFromTheChoices) {
    auto map = make<TestTilemap>();
    int calls = 0;
    double next = 0.6;
    // Cell value 1 matches the first two indices. The second match picks from {8, 9} at 0.6 * 2 =
    // 1.2, cut to 1, which is 9. Value 2 picks 4. Values 0 and 3 match nothing, so the function is
    // called three times. Matching goes by the loaded value and not by an earlier pick.
    map->setCustomTileMappings(std::nullopt, std::vector<int>{1, 1, 2},
                               std::vector<std::vector<int>>{{7}, {8, 9}, {4}}, [&] {
                                   calls++;
                                   return next;
                               });
    map->loadMapFromArray({1, 0, 2, 3}, 4, 1);
    EXPECT_EQ(map->data(), (std::vector<int>{9, 0, 4, 3})) << "the second list for 1 wins";
    EXPECT_EQ(calls, 3) << "once per match";

    // 1.0 * 1 = 1 lies past a list of one choice, so a function has to stay below 1 to get a
    // listed tile.
    next = 1.0;
    map->loadMapFromArray({2}, 1, 1);
    EXPECT_EQ(map->data(), std::vector<int>{0}) << "a pick past the list is 0";

    // An index with no list of its own leaves its cells alone.
    map->_randomChoices = std::vector<std::vector<int>>{{7}};
    map->_randomIndices = std::vector<int>{3, 2};
    next = 0;
    map->loadMapFromArray({2, 3}, 2, 1);
    EXPECT_EQ(map->data(), (std::vector<int>{2, 7}));

    // Without a function of its own, the global generator.
    map->setCustomTileMappings(std::nullopt, std::vector<int>{5},
                               std::vector<std::vector<int>>{{20, 21, 22}});
    // A fixed seed makes the 50 picks the same in each run, so the check that all three choices
    // turn up cannot fail by chance.
    PixG::random->set_initialSeed(42);
    map->loadMapFromArray(std::vector<int>(50, 5), 10, 5);
    const std::vector<int> picked = map->data();
    const std::set<int> seen(picked.begin(), picked.end());
    EXPECT_EQ(seen, (std::set<int>{20, 21, 22}));
}

TEST(PixBaseTilemapTest, RandomIndicesNeedChoices) {
    const std::string message =
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
        "documentation "
        "of 'setCustomTileMappings' function.";
    auto map = make<TestTilemap>();
    EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(std::vector<int>{3}, std::vector<int>{1}); }),
              message);
    EXPECT_EQ(*map->customTileRemap, std::vector<int>{3}) << "stored all the same";
    EXPECT_EQ(*map->_randomIndices, std::vector<int>{1});
    EXPECT_EQ(errorOf([&] {
                  map->setCustomTileMappings(std::nullopt, std::vector<int>{1},
                                             std::vector<std::vector<int>>{});
              }),
              message);
    EXPECT_EQ(errorOf([&] { map->setCustomTileMappings(std::nullopt); }), "");
}

TEST(PixBaseTilemapTest, CellsByColumnAndRowOrByIndex) {
    auto map = make<TestTilemap>()->load("1,2,3\n4,5,6");
    // A cell's place is row * width + column: (1, 1) is 4, (3, 0) is 3 and holds 4, and (0, 2) is
    // 6, past the end.
    EXPECT_EQ(map->getTile(1, 1), 5);
    EXPECT_EQ(map->getTile(3, 0), 4) << "a column past the width reads into the next row";
    EXPECT_EQ(map->getTile(0, 2), 0);
    EXPECT_EQ(map->getTile(-1, 0), 0);
    EXPECT_EQ(map->getTileByIndex(5), 6);
    EXPECT_EQ(map->getTileByIndex(6), 0);
    EXPECT_EQ(map->getTileByIndex(-1), 0);

    // Writing is stricter than reading: column 3 is refused here although getTile maps it to the
    // next row, and a refused write reaches no hook.
    EXPECT_FALSE(map->setTile(3, 0, 9));
    EXPECT_FALSE(map->setTile(0, 2, 9));
    EXPECT_FALSE(map->setTileByIndex(6, 9));
    EXPECT_TRUE(map->calls.empty());

    EXPECT_TRUE(map->setTileByIndex(2, 9, false));
    EXPECT_EQ(map->data(), (std::vector<int>{1, 2, 9, 4, 5, 6}));
    EXPECT_TRUE(map->calls.empty());

    EXPECT_TRUE(map->setTile(1, 1, 7));
    EXPECT_EQ(map->getTile(1, 1), 7);
    EXPECT_EQ(map->calls, (std::vector<std::string>{"setDirty true", "updateTile 7"}));

    map->calls.clear();
    EXPECT_TRUE(map->setTileByIndex(-1, 8));
    EXPECT_EQ(map->data(), (std::vector<int>{1, 2, 9, 4, 7, 6})) << "below 0 nothing is stored";
}

TEST(PixBaseTilemapTest, SettingACellUnderAutoTilingRetilesItsNeighbourhood) {
    auto map = make<TestTilemap>()->load("0,0,0,0\n0,1,0,0\n0,0,0,0", Mode::AUTO);
    EXPECT_EQ(map->getTile(1, 1), 1);
    // Cell (2, 1) has a filled left side, 8 + 1 = 9, and its left neighbour now has a filled right
    // side, 2 + 1 = 3. This is why a write has to renumber the cells around it.
    EXPECT_TRUE(map->setTile(2, 1, 1));
    EXPECT_EQ(map->data(), (std::vector<int>{0, 0, 0, 0, 0, 3, 9, 0, 0, 0, 0, 0}));
    // Nine cells from (1, 0) to (3, 2), row by row.
    EXPECT_EQ(map->calls,
              (std::vector<std::string>{"setDirty true", "updateTile 0", "updateTile 0", "updateTile 0",
                                        "updateTile 3", "updateTile 9", "updateTile 0", "updateTile 0",
                                        "updateTile 0", "updateTile 0"}));

    map->calls.clear();
    // (1, 0) has the outside above and a filled cell below, 1 + 4 + 1 = 6; (1, 1) gains a filled
    // top, 1 + 2 + 1 = 4.
    EXPECT_TRUE(map->setTile(1, 0, 1));
    EXPECT_EQ(map->calls.size(), 7u) << "setDirty and the six cells inside the map";
    EXPECT_EQ(map->getTile(1, 0), 6);
    EXPECT_EQ(map->getTile(1, 1), 4);
    EXPECT_EQ(map->getTile(2, 1), 9);
    EXPECT_TRUE(map->setTile(1, 0, 0));
    EXPECT_EQ(map->getTile(1, 0), 0);
    EXPECT_EQ(map->getTile(1, 1), 3);

    map->calls.clear();
    EXPECT_TRUE(map->setTile(0, 0, 1));
    EXPECT_EQ(map->calls.size(), 5u) << "setDirty and the four cells inside the map";
    EXPECT_EQ(map->getTile(0, 0), 10);
}

TEST(PixBaseTilemapTest, NoWidthMeansNoColumns) {
    auto map = make<TestTilemap>();
    // Auto-tiling divides by the width to place a cell in its row, so a width of 0 raises an
    // error.
    EXPECT_EQ(errorOf([&] {
                  map->loadMapFromArray({1, 1}, 0, 2, nullptr, 0, 0, Mode::AUTO);
              }),
              "Division by zero");
    // Without auto-tiling nothing divides, so the same list loads; switching the mode on
    // afterwards moves the error to the first write.
    map->loadMapFromArray({1, 1}, 0, 2);
    map->auto_ = Mode::AUTO;
    EXPECT_EQ(errorOf([&] { map->setTileByIndex(0, 1); }), "Division by zero");
    map->loadMapFromArray({}, 0, 0, nullptr, 0, 0, Mode::FULL);
    EXPECT_TRUE(map->data().empty()) << "no cells, nothing to divide";
}

TEST(PixBaseTilemapTest, DataAndCollisions) {
    auto map = make<TestTilemap>()->load("0,1,2\n3,0,1");
    auto live = map->getData();
    EXPECT_EQ(live, map->_data);
    (*live)[0] = 5;
    EXPECT_EQ(map->getTile(0, 0), 5) << "the live list";

    map->setTileProperties(1, PixObject::NONE);
    // The simple form is a new list with 1 where the cell's tile collides. The cells are 5, 1, 2,
    // 3, 0, 1, and tile 1 was set to NONE above, so 1 and 0 both give 0.
    auto simple = map->getData(true);
    EXPECT_NE(simple, map->_data);
    EXPECT_EQ(*simple, (std::vector<int>{1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(map->getTileCollisions(1), PixObject::NONE);
    EXPECT_EQ(map->getTileCollisions(2), PixObject::ANY);
    EXPECT_EQ(map->getTileCollisions(0), PixObject::NONE);
    EXPECT_EQ(map->getTileCollisions(64), PixObject::NONE) << "a value without a tile object";
    (*map->_data)[0] = 99;
    EXPECT_EQ(map->getData(true)->at(0), 0);
}

TEST(PixBaseTilemapTest, TilePropertiesOverARange) {
    auto map = make<TestTilemap>();
    // tileCount is set before the load, since the load is what creates the tile objects.
    map->tileCount = 8;
    map->load("1");
    std::vector<std::string> hits;
    PixBaseTilemap::TileCallback callback([&](PixObject::ObjectPtr tile, PixObject::ObjectPtr object) {
        hits.push_back(std::to_string(std::static_pointer_cast<tiletest::TestTile>(tile)->index) + " " +
                       std::to_string(object->ID));
    });
    map->setTileProperties(2, PixObject::UP, callback, &PixObject::staticClass(), 3);
    for (int i = 0; i < 8; i++) {
        auto tile = std::static_pointer_cast<tiletest::TestTile>(map->_tileObjects[i]);
        const bool inRange = i >= 2 && i < 5;
        EXPECT_EQ(tile->allowCollisions, inRange  ? PixObject::UP
                                         : i >= 1 ? PixObject::ANY
                                                  : PixObject::NONE)
            << i;
        EXPECT_EQ(static_cast<bool>(tile->callbackFunction), inRange) << i;
        EXPECT_EQ(tile->filter, inRange ? &PixObject::staticClass() : nullptr) << i;
    }
    auto object = make<PixObject>();
    object->ID = 42;
    std::static_pointer_cast<tiletest::TestTile>(map->_tileObjects[4])
        ->callbackFunction(map->_tileObjects[4], object);
    EXPECT_EQ(hits, std::vector<std::string>{"4 42"});

    map->setTileProperties(6, PixObject::DOWN, nullptr, nullptr, 0);
    EXPECT_EQ(map->_tileObjects[6]->allowCollisions, PixObject::DOWN) << "range 0 is range 1";
    EXPECT_EQ(map->_tileObjects[7]->allowCollisions, PixObject::ANY);
    // Called with the tile alone, the defaults replace what the range set earlier: ANY for UP, and
    // no callback.
    map->setTileProperties(3);
    EXPECT_FALSE(std::static_pointer_cast<tiletest::TestTile>(map->_tileObjects[3])->callbackFunction);
    EXPECT_EQ(map->_tileObjects[3]->allowCollisions, PixObject::ANY);

    // The end of the range, 6 + 3 = 9, is checked against 8 before a tile is touched. In the next
    // call -2 is first raised to 1, which gives 8 + 1 = 9.
    EXPECT_EQ(
        errorOf([&] { map->setTileProperties(6, PixObject::NONE, nullptr, nullptr, 3); }),
        "Index 9 exceeds the maximum tile index of 8. Please verify the Tile (6) and Range (3) parameters.");
    EXPECT_EQ(
        errorOf([&] { map->setTileProperties(8, PixObject::NONE, nullptr, nullptr, -2); }),
        "Index 9 exceeds the maximum tile index of 8. Please verify the Tile (8) and Range (1) parameters.");
    EXPECT_EQ(map->_tileObjects[6]->allowCollisions, PixObject::DOWN) << "nothing changed";
    EXPECT_NE(errorOf([&] { map->setTileProperties(-1); }), "");

    auto bare = make<TestTilemap>();
    bare->bareTiles = true;
    bare->load("1");
    EXPECT_NE(errorOf([&] { bare->setTileProperties(1, PixObject::NONE); }).find("callbackFunction"),
              std::string::npos);
}
