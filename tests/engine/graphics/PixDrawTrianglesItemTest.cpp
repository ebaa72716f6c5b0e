/*
 * Exercises a batch of textured triangles from filling to drawing. Requests go in as vertex, index
 * and texture coordinate lists or as whole quads, and are either appended to the shared arrays
 * with shifted indices or dropped whole. Filling depends on the game size in PixG when no camera
 * bounds are passed, and drawing depends on the tile and blit flags there, so the fixture pins
 * these globals around each test. The last test follows a batch through render, then reset, then
 * dispose.
 */
#include <gtest/gtest.h>

#include "PixCamera.h"
#include "PixDrawTrianglesItem.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/display/Sprite.h"

namespace {

// Four corners as x, y pairs, so 8 numbers make 4 vertices. The tests' expected counts and sums
// rest on this 10 x 10 size.
const std::vector<double> kSquare = {0, 0, 10, 0, 10, 10, 0, 10};
// Two triangles that share the diagonal from corner 0 to corner 2.
const std::vector<int> kSquareIndices = {0, 1, 2, 2, 3, 0};
const std::vector<double> kSquareUv = {0, 0, 1, 0, 1, 1, 0, 1};

// PixG holds static state that outlives a test, so the values found at the start are put back at
// the end; tests may change them freely in between.
class PixDrawTrianglesItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        savedTile = PixG::renderTile;
        savedBlit = PixG::renderBlit;
        PixG::width = 100;
        PixG::height = 50;
        PixG::renderTile = true;
        PixG::renderBlit = false;
    }
    void TearDown() override {
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        PixG::renderTile = savedTile;
        PixG::renderBlit = savedBlit;
    }
    int savedWidth = 0, savedHeight = 0;
    bool savedTile = false, savedBlit = false;
};

}  // namespace

TEST_F(PixDrawTrianglesItemTest, NewBatch) {
    auto item = std::make_shared<PixDrawTrianglesItem>();
    EXPECT_EQ(item->type, PixDrawItemType::TRIANGLES);
    EXPECT_FALSE(item->antialiasing);
    EXPECT_FALSE(item->colored);
    EXPECT_EQ(item->blending, 0);
    EXPECT_EQ(item->get_numVertices(), 0);
    ASSERT_NE(item->bounds, nullptr);
    EXPECT_EQ(PixDrawBaseItem::blendToInt(displaykit::BlendMode::ADD), 0);
    // Eight indices hold two whole triangles and two left over, and the leftover pair does not
    // count: 8 / 3 gives 2.
    item->indices = {0, 1, 2, 2, 3, 0, 4, 5};
    EXPECT_EQ(item->get_numTriangles(), 2);
}

TEST_F(PixDrawTrianglesItemTest, RequestsAppendWithRenumberedIndices) {
    auto item = std::make_shared<PixDrawTrianglesItem>();
    item->addTriangles(kSquare, kSquareIndices, kSquareUv);
    item->addTriangles(kSquare, kSquareIndices, kSquareUv, nullptr, PixPoint::weak(10, 20));
    // The first request left 4 vertices in the batch, so 4 is added to the second request's
    // indices: 0, 1, 2, 2, 3, 0 becomes 4, 5, 6, 6, 7, 4.
    EXPECT_EQ(item->indices, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(item->get_numVertices(), 8);
    EXPECT_EQ(item->get_numTriangles(), 4);
    // The position counters advance by array entries, not vertices: 8 vertices of two numbers give
    // 16.
    EXPECT_EQ(item->verticesPosition, 16);
    EXPECT_EQ(item->indicesPosition, 12);
    // The second request is shifted by its position; texture coordinates are copied as given.
    EXPECT_EQ(std::vector<double>(item->vertices.begin() + 8, item->vertices.end()),
              (std::vector<double>{10, 20, 20, 20, 20, 30, 10, 30}));
    EXPECT_EQ(std::vector<double>(item->uvtData.begin() + 8, item->uvtData.end()), kSquareUv);
    // The bounds describe the latest request alone. A union of both squares would start at x 0 and
    // be 20 wide and 30 high.
    EXPECT_EQ(item->bounds->x, 10);
    EXPECT_EQ(item->bounds->width, 10);
    EXPECT_EQ(item->bounds->height, 10);
}

TEST_F(PixDrawTrianglesItemTest, RequestsOutsideOrTouchingTheBoundsAreDropped) {
    // Sharing an edge is not an overlap. At x -10 the square spans -10 to 0 and is dropped, while
    // at -9.5 half a pixel reaches inside and the whole square is kept, uncut.
    struct Case {
        double x, y;
        bool taken;
    };
    // Camera bounds (0, 0, 100, 50) from the game size; the square is 10 x 10.
    const Case cases[] = {{-10, 0, false}, {-9.5, 0, true}, {100, 0, false},  {99, 49, true},
                          {0, 50, false},  {0, -10, false}, {200, 200, false}};
    for (const auto& c : cases) {
        auto item = std::make_shared<PixDrawTrianglesItem>();
        auto position = PixPoint::weak(c.x, c.y);
        item->addTriangles(kSquare, kSquareIndices, kSquareUv, nullptr, position);
        EXPECT_EQ(item->get_numVertices(), c.taken ? 4 : 0) << c.x << "," << c.y;
        EXPECT_EQ(item->indices.size(), c.taken ? 6u : 0u);
        EXPECT_EQ(item->uvtData.size(), c.taken ? 8u : 0u);
        EXPECT_TRUE(position->_inPool);  // a weak position goes back either way
    }
    // Camera bounds of their own, kept when not weak.
    auto item = std::make_shared<PixDrawTrianglesItem>();
    // Taken with get, so the caller still owns it after the call and must put it back. The square
    // spans 195 to 205 and overlaps these bounds by 5 on both axes.
    auto bounds = PixRect::get(200, 200, 50, 50);
    item->addTriangles(kSquare, kSquareIndices, kSquareUv, nullptr, PixPoint::weak(195, 195), bounds);
    EXPECT_EQ(item->get_numVertices(), 4);
    EXPECT_FALSE(bounds->_inPool);
    bounds->put();
}

TEST_F(PixDrawTrianglesItemTest, MalformedRequestsAreDropped) {
    const std::vector<int> colors = {1, 2, 3, 4};
    struct Case {
        const char* what;
        std::vector<double> vertices;
        std::vector<int> indices;
        std::vector<double> uv;
        bool colored;
        std::vector<int> colors;
    };
    // Each row breaks one rule. With 4 vertices the highest valid index is 3, 8 texture numbers
    // are needed, and a coloured batch needs 4 colours.
    const Case cases[] = {
        {"odd vertex floats", {0, 0, 10, 0, 10}, {0, 1, 1}, {0, 0, 1, 0, 1}, false, {}},
        {"index past the vertices", kSquare, {0, 1, 4}, kSquareUv, false, {}},
        {"negative index", kSquare, {0, -1, 2}, kSquareUv, false, {}},
        {"index count not a multiple of three", kSquare, {0, 1, 2, 3}, kSquareUv, false, {}},
        {"too few texture coordinates", kSquare, kSquareIndices, {0, 0, 1, 0}, false, {}},
        {"too few colours", kSquare, kSquareIndices, kSquareUv, true, {1, 2, 3}},
        {"no colours", kSquare, kSquareIndices, kSquareUv, true, {}},
    };
    for (const auto& c : cases) {
        auto item = std::make_shared<PixDrawTrianglesItem>();
        item->colored = c.colored;
        // A valid request goes in first, so a bad one that was appended in part, or that wiped
        // earlier data, would show in the sizes below.
        item->addTriangles(kSquare, kSquareIndices, kSquareUv, c.colored ? &colors : nullptr);
        const auto before = item->vertices;
        // At (1, 1) the square lies well inside the camera bounds, so a drop comes from the
        // malformed data and not from the bounds check.
        auto position = PixPoint::weak(1, 1);
        // An empty colour list is passed as a null pointer, which is how the last row covers a
        // coloured batch given no colours at all.
        item->addTriangles(c.vertices, c.indices, c.uv, c.colors.empty() ? nullptr : &c.colors, position);
        EXPECT_EQ(item->vertices, before) << c.what;
        EXPECT_EQ(item->indices.size(), 6u) << c.what;
        EXPECT_EQ(item->uvtData.size(), 8u) << c.what;
        EXPECT_EQ(item->colors.size(), c.colored ? 4u : 0u) << c.what;
        EXPECT_EQ(item->verticesPosition, 8) << c.what;
        EXPECT_TRUE(position->_inPool) << c.what;
    }
}

TEST_F(PixDrawTrianglesItemTest, ColouredRequestsKeepOneColourPerVertex) {
    auto item = std::make_shared<PixDrawTrianglesItem>();
    item->colored = true;
    const std::vector<int> colors = {1, 2, 3, 4, 5, 6};  // extra entries are ignored
    item->addTriangles(kSquare, kSquareIndices, kSquareUv, &colors);
    EXPECT_EQ(item->colors, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(item->colorsPosition, 4);
}

TEST_F(PixDrawTrianglesItemTest, InflateBounds) {
    auto b = PixRect::get(10, 10, 0, 0);
    // Grows the rectangle just enough to reach the point (5, 20). The left edge moves to 5 while
    // the right stays at 10, giving width 5; the bottom moves to 20, giving height 10.
    PixDrawTrianglesItem::inflateBounds(b, 5, 20);
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->y, 10);
    EXPECT_EQ(b->width, 5);
    EXPECT_EQ(b->height, 10);
    // Now the right edge moves to 30 and the top to 0, while left 5 and bottom 20 hold: width 25,
    // height 20.
    PixDrawTrianglesItem::inflateBounds(b, 30, 0);
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->y, 0);
    EXPECT_EQ(b->width, 25);
    EXPECT_EQ(b->height, 20);
    b->put();
}

TEST_F(PixDrawTrianglesItemTest, QuadsAreTwoTrianglesWithTheirColour) {
    auto graphic = PixGraphic::fromBitmapData(
        std::make_shared<displaykit::BitmapData>(40, 20, true, 0xFFFFFFFF), false, std::nullopt, false);
    auto frame = graphic->get_imageFrame()->get_frame();
    auto item = std::make_shared<PixDrawTrianglesItem>();
    item->colored = true;
    // Doubles x and then moves by (5, 6), so the 40 x 20 frame's far corner lands at 2 * 40 + 5 =
    // 85 and 20 + 6 = 26.
    PixMatrix matrix(2, 0, 0, 1, 5, 6);
    item->addQuad(frame, matrix);
    // Multipliers for red, green, blue and alpha. Packed with alpha on top, 0.25 gives 0x40, 0.5
    // gives 0x80, 1 gives 0xFF and 0 gives 0x00.
    displaykit::ColorTransform tint(0.5, 1, 0, 0.25);
    item->addQuad(frame, matrix, &tint);
    EXPECT_EQ(item->indices, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(std::vector<double>(item->vertices.begin(), item->vertices.begin() + 8),
              (std::vector<double>{5, 6, 85, 6, 85, 26, 5, 26}));
    EXPECT_EQ(std::vector<double>(item->uvtData.begin(), item->uvtData.begin() + 8),
              (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
    ASSERT_EQ(item->colors.size(), 8u);
    // Colours are stored as signed ints, so the cast is needed to compare them with unsigned
    // literals. A quad without a tint gets opaque white.
    EXPECT_EQ(static_cast<uint32_t>(item->colors[0]), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(item->colors[4]), 0x4080FF00u);  // red 0.5 gives 128
    EXPECT_EQ(item->colorsPosition, 8);
    EXPECT_EQ(item->verticesPosition, 16);
    EXPECT_EQ(item->indicesPosition, 12);
}

TEST_F(PixDrawTrianglesItemTest, RenderDrawsOnceInTileModeOnly) {
    PixG::width = 100;
    auto camera = make<PixCamera>(0, 0, 100, 50, 1);
    auto graphic = PixGraphic::fromBitmapData(
        std::make_shared<displaykit::BitmapData>(4, 4, true, 0xFFFF0000), false, std::nullopt, false);
    auto item = std::make_shared<PixDrawTrianglesItem>();
    item->graphics = graphic;
    auto& g = camera->canvas->get_graphics();
    // Starts from an empty canvas, so the emptiness checks below reflect only what render adds.
    g.clear();

    // The counter is static and may hold draws from earlier tests.
    PixDrawBaseItem::drawCalls = 0;
    item->render(camera);  // nothing to draw
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 0);
    EXPECT_TRUE(g.empty());

    item->addTriangles(kSquare, kSquareIndices, kSquareUv);
    PixG::renderTile = false;
    PixG::renderBlit = true;
    item->render(camera);  // blit mode draws no triangles
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 0);
    EXPECT_TRUE(g.empty());

    PixG::renderTile = true;
    PixG::renderBlit = false;
    item->render(camera);
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 1);
    EXPECT_FALSE(g.empty());
    EXPECT_EQ(g.bounds().width, 10);

    // Reset empties the arrays and lets go of the graphic but keeps the bounds and type, which
    // only dispose clears.
    item->reset();
    EXPECT_TRUE(item->vertices.empty());
    EXPECT_TRUE(item->indices.empty());
    EXPECT_EQ(item->verticesPosition, 0);
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_NE(item->bounds, nullptr);
    EXPECT_EQ(item->type, PixDrawItemType::TRIANGLES);
    item->dispose();
    EXPECT_EQ(item->bounds, nullptr);
    EXPECT_FALSE(item->type.has_value());
}
