// The nine-slice painter (sections cut, cached and painted, tile flags, ids
// and use records) and the nine-slice sprite's cached paintings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../support/UiKitTestSupport.h"
#include "PixGraphic.h"
#include "PixUI9SliceSprite.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {

using S9 = PixUI9SliceSprite;
using Bitmap = std::shared_ptr<displaykit::BitmapData>;

// An 11 × 11 source whose every pixel names its own position: red = x, green = y.
Bitmap grid() {
    auto b = std::make_shared<displaykit::BitmapData>(11, 11, true, 0);
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 11; x++)
            b->setPixel32(x, y, 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8));
    return b;
}
// The source position a painted pixel came from.
std::pair<int, int> from(const Bitmap& b, int x, int y) {
    // Reverses the packing of grid(). A pixel never painted on a cleared target also reads as (0,
    // 0), so that answer alone does not prove the corner was painted.
    uint32_t p = b->getPixel32(x, y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
}
using P = std::pair<int, int>;

// The section cache and use records live in statics that outlast a test, so they are cleared
// before and after each one. The count of cut bitmaps restarts in SetUp, and the cache switch goes
// back on because one test turns it off.
class NineSliceTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        S9::sectionCache.reset();
        S9::cacheCounter.reset();
        S9::bitmapsCreated = 0;
        S9::useSectionCache = true;
    }
    void TearDown() override {
        S9::sectionCache.reset();
        S9::cacheCounter.reset();
        S9::useSectionCache = true;
        UiKitTest::TearDown();
    }
    std::string paint(const Bitmap& target, S9::Slice9 slice, double w, double h, int tile = S9::TILE_NONE) {
        return S9::paintScale9(target, "grid", slice, PixRect::get(0, 0, w, h), tile, false, source);
    }
    Bitmap source = grid();
    // The first pair starts the middle section and the second pair the last one: on 11 pixels each
    // axis splits into 0-3, 4-6 and 7-10, or widths of 4, 3 and 4.
    S9::Slice9 slice = std::vector<int>{4, 4, 7, 7};
};

TEST_F(NineSliceTest, CornersKeepTheirSizeAndEdgesStretch) {
    auto t = std::make_shared<displaykit::BitmapData>(100, 40, true, 0);
    std::string id = paint(t, slice, 100, 40);
    EXPECT_EQ(id, "grid_4,4,7,7_(x: 0 | y: 0 | w: 100 | h: 40)");
    // The stretched part is 92 by 32 for a 3 by 3 middle. Target row 20 lies 16 into 32, halfway,
    // so it shows source row 4 + 1 = 5; column 96 is 100 - 4, where the right corner starts at
    // source column 7.
    struct Case {
        int x, y;
        P source;
    } cases[] = {
        {0, 0, {0, 0}},     {3, 3, {3, 3}},   {96, 0, {7, 0}},  {99, 3, {10, 3}},  {0, 36, {0, 7}},
        {99, 39, {10, 10}}, {96, 36, {7, 7}}, {4, 0, {4, 0}},   {95, 3, {6, 3}},   {0, 4, {0, 4}},
        {3, 35, {3, 6}},    {4, 4, {4, 4}},   {95, 35, {6, 6}}, {99, 20, {10, 5}}, {50, 39, {5, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(from(t, c.x, c.y), c.source) << c.x << "," << c.y;
}

TEST_F(NineSliceTest, HorizontalTilingRepeatsTopBottomAndMiddle) {
    auto t = std::make_shared<displaykit::BitmapData>(100, 40, true, 0);
    paint(t, slice, 100, 40, S9::TILE_H);
    // 92 is no multiple of 3, so the last tile is cut: k = 91 shows column 4 + 1 = 5.
    for (int k = 0; k < 92; k++) {
        EXPECT_EQ(from(t, 4 + k, 0).first, 4 + k % 3) << k;
        EXPECT_EQ(from(t, 4 + k, 39), P(4 + k % 3, 10)) << k;
        EXPECT_EQ(from(t, 4 + k, 20).first, 4 + k % 3) << k;
    }
    // The middle still stretches vertically, and so do the side edges.
    EXPECT_EQ(from(t, 4, 4).second, 4);
    EXPECT_EQ(from(t, 4, 35).second, 6);
    EXPECT_EQ(from(t, 0, 35), P(0, 6));
    EXPECT_EQ(from(t, 0, 4), P(0, 4));

    auto both = std::make_shared<displaykit::BitmapData>(20, 20, true, 0);
    paint(both, slice, 20, 20, S9::TILE_BOTH);
    for (int k = 0; k < 12; k++) {
        EXPECT_EQ(from(both, 4 + k, 4 + k), P(4 + k % 3, 4 + k % 3)) << k;
        EXPECT_EQ(from(both, 0, 4 + k), P(0, 4 + k % 3)) << k;
    }
}

TEST_F(NineSliceTest, ATargetSmallerThanTwoCornersLetsTheLastCornerWin) {
    // The nonzero fill makes an unpainted pixel stand out. Right and bottom corners start at 6 - 4
    // = 2 and overlap the others; the paint order decides, with bottom.right last. Pixel (5, 3)
    // therefore comes from (5 - 2 + 7, 3 - 2 + 7) = (10, 8).
    auto t = std::make_shared<displaykit::BitmapData>(6, 6, true, 0x12345678);
    paint(t, slice, 6, 6);
    EXPECT_EQ(from(t, 0, 0), P(0, 0));
    EXPECT_EQ(from(t, 1, 5), P(1, 10));  // bottom.left
    EXPECT_EQ(from(t, 5, 0), P(10, 0));  // top.right
    EXPECT_EQ(from(t, 2, 2), P(7, 7));   // bottom.right over all
    EXPECT_EQ(from(t, 5, 3), P(10, 8));
    EXPECT_EQ(from(t, 5, 5), P(10, 10));
}

TEST_F(NineSliceTest, NullAndShortSlicings) {
    auto t = std::make_shared<displaykit::BitmapData>(10, 10, true, 0x12345678);
    EXPECT_EQ(paint(t, std::nullopt, 10, 10), "");
    EXPECT_EQ(t->getPixel32(5, 5), 0x12345678u);
    EXPECT_FALSE(S9::cacheCounter);

    std::string id = paint(t, std::vector<int>{6, 6}, 10, 10);
    EXPECT_EQ(id, "grid_6,6_(x: 0 | y: 0 | w: 10 | h: 10)");
    // The shared rectangles still hold the last paint. Missing third and fourth entries count as
    // 0, so the right and bottom sections start at 0 and span all 11 pixels, and the middle is 0 -
    // 6 = -6 wide.
    auto& r = *S9::_staticRects;
    EXPECT_EQ(r["top.right"]->x, 0);
    EXPECT_EQ(r["top.right"]->width, 11);
    EXPECT_EQ(r["bottom.right"]->width, 11);
    EXPECT_EQ(r["bottom.right"]->height, 11);
    EXPECT_EQ(r["middle"]->width, -6);
    // Elements after the fourth are part of the id only.
    EXPECT_EQ(S9::makePaintScale9Id("a", std::vector<int>{1, 2, 3, 4, 5}, PixRect::get(1.23456, 0, 2.5, 3)),
              "a_1,2,3,4,5_(x: 1.235 | y: 0 | w: 2.5 | h: 3)");
}

TEST_F(NineSliceTest, SectionsAreCutOncePerSlicingAndReleasedByUse) {
    auto a = std::make_shared<displaykit::BitmapData>(30, 30, true, 0);
    auto b = std::make_shared<displaykit::BitmapData>(50, 20, true, 0);
    std::string idA = paint(a, slice, 30, 30);
    std::string idB = paint(b, slice, 50, 20);
    EXPECT_NE(idA, idB);
    // The second paint has another size but the same asset and slicing, so it reuses the nine
    // sections; only its id and record are new.
    EXPECT_EQ(S9::bitmapsCreated, 9);
    EXPECT_EQ(S9::sectionCache->size(), 9u);
    const S9::UseRecord& rec = S9::cacheCounter->at(idA);
    ASSERT_TRUE(rec.subKeys);
    ASSERT_EQ(rec.subKeys->size(), 9u);
    EXPECT_EQ((*rec.subKeys)[0], "grid_0_0_4_4_");
    EXPECT_EQ((*rec.subKeys)[1], "grid_4_0_3_4_");
    EXPECT_EQ((*rec.subKeys)[8], "grid_7_7_4_4_");
    // Painting alone counts no use; sprites add theirs.
    EXPECT_EQ(rec.useCount, 0);
    EXPECT_EQ(S9::cacheCounter->at(idB).subKeys, rec.subKeys);

    // The final true defers painting, so this sprite adds no record or use of its own and only
    // lends its methods.
    auto holder = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 1, 1), slice, S9::TILE_NONE, false,
                           std::string("other"), -1, nullptr, PixUISprite::RESIZE_RATIO_Y, true);
    S9::cacheCounter->at(idA).useCount = 2;
    holder->noLongerUsingCachedID(idA);
    EXPECT_EQ(S9::sectionCache->size(), 9u);
    // The first release took the count from 2 to 1. This one reaches 0 and drops the sections and
    // the record, so rec must not be read from here on.
    holder->noLongerUsingCachedID(idA);
    EXPECT_EQ(S9::sectionCache->size(), 0u);
    EXPECT_FALSE(S9::cacheCounter->count(idA));
    holder->noLongerUsingCachedID("");  // no record: ignored
    holder->purgeSections(idB);         // its sections are gone already: no error
    EXPECT_FALSE(S9::cacheCounter->count(idB));

    S9::useSectionCache = false;
    S9::sectionCache.reset();
    paint(a, slice, 30, 30);
    EXPECT_FALSE(S9::sectionCache);
    EXPECT_EQ(S9::bitmapsCreated, 18);
}

TEST_F(NineSliceTest, SliceTextsParse) {
    EXPECT_EQ(S9::getRectIntsFromString("6,6,11,11"), (std::vector<int>{6, 6, 11, 11}));
    // An element with no leading number becomes 0; hexadecimal, signs, leading spaces and trailing
    // letters are accepted. A count other than four gives no result.
    EXPECT_EQ(S9::getRectIntsFromString("a,6,0x10,-2"), (std::vector<int>{0, 6, 16, -2}));
    EXPECT_EQ(S9::getRectIntsFromString(" 3px, +4,0X1f,7"), (std::vector<int>{3, 4, 31, 7}));
    for (const char* bad : {"1,2,3", "1,2,3,4,5", ""}) EXPECT_FALSE(S9::getRectIntsFromString(bad)) << bad;
    auto r = S9::getRectFromString("2,2,15,15");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 2);
    // The fourth number is taken as the height itself, not as a bottom edge, which would give 15 -
    // 2 = 13.
    EXPECT_EQ(r->height, 15);
    EXPECT_FALSE(S9::getRectFromString("2,2"));
}

// --- The sprite.

S9::Ptr sprite(const PixGraphicSource& g, double w, double h, int tile = S9::TILE_NONE, bool smooth = false,
               bool defer = false) {
    return make<S9>(0, 0, g, displaykit::Rectangle(0, 0, w, h), std::nullopt, tile, smooth, std::nullopt, -1,
                    nullptr, PixUISprite::RESIZE_RATIO_Y, defer);
}

TEST_F(NineSliceTest, SpriteOfTheDefaultImagePaintsOnceUnderItsKey) {
    auto s = sprite(nullptr, 100, 40);
    EXPECT_EQ(s->_asset_id, "pix/pix-ui/img/chrome.png");
    EXPECT_EQ(s->_slice9, (std::vector<int>{4, 4, 7, 7}));
    ASSERT_TRUE(s->graphic);
    // The graphic's key holds tile flags and smoothing, which the paint id below leaves out. That
    // difference decides what plain and tiled sprites of one size share.
    EXPECT_EQ(s->graphic->key,
              std::optional<std::string>("pix/pix-ui/img/chrome.png_4,4,7,7_100x40_0_false"));
    EXPECT_EQ(s->get_width(), 100);
    EXPECT_EQ(s->get_height(), 40);
    EXPECT_EQ(s->paintScale9_id, "pix/pix-ui/img/chrome.png_4,4,7,7_(x: 0 | y: 0 | w: 100 | h: 40)");
    EXPECT_EQ(S9::cacheCounter->at(s->paintScale9_id).useCount, 1);
    EXPECT_TRUE(IResizable::staticClass().isInstance(s));
}

TEST_F(NineSliceTest, SpriteSizesAreRaisedToOneAndTruncatedForTheCanvas) {
    for (auto [w, h] : {std::pair{0.0, 0.0}, std::pair{0.5, -3.0}}) {
        auto s = sprite(source, w, h);
        EXPECT_EQ(s->get_width(), 1);
        EXPECT_EQ(s->graphic->bitmap->get_height(), 1);
    }
    auto s = sprite(source, 10, 10);
    s->resize(100.7, 40.2);
    EXPECT_EQ(s->graphic->bitmap->get_width(), 100);
    EXPECT_EQ(s->graphic->bitmap->get_height(), 40);
    EXPECT_NE(s->graphic->key->find("_100x40_"), std::string::npos);
    // The canvas is cut to whole pixels, but the paint rectangle, and so the id, keeps the
    // fractions.
    EXPECT_EQ(s->paintScale9_id, "_4,4,7,7_(x: 0 | y: 0 | w: 100.7 | h: 40.2)");
    EXPECT_EQ(from(s->graphic->bitmap, 99, 39), P(10, 10));
}

TEST_F(NineSliceTest, EqualRequestsShareOnePaintingAndCountUses) {
    auto first = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 60, 30), slice, S9::TILE_NONE, false,
                          std::string("grid"));
    int cut = S9::bitmapsCreated;
    std::string id = first->paintScale9_id;
    auto shown = first->graphic;
    first->resize(60, 30);  // same size again: nothing painted
    EXPECT_EQ(S9::bitmapsCreated, cut);
    EXPECT_EQ(first->paintScale9_id, id);
    EXPECT_EQ(first->graphic, shown);
    EXPECT_EQ(S9::cacheCounter->at(id).useCount, 1);

    auto second = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 60, 30), slice, S9::TILE_NONE, false,
                           std::string("grid"));
    // This sprite found the finished graphic by its key and painted nothing, so it holds no paint
    // id and no use.
    EXPECT_EQ(second->paintScale9_id, "");
    EXPECT_EQ(second->graphic, shown);

    auto tiled = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 60, 30), slice, S9::TILE_H, false,
                          std::string("grid"));
    EXPECT_NE(tiled->graphic->key, shown->key);
    // Tiling makes a new graphic key but is not part of the paint id, so this painting shares the
    // id and raises its count to 2.
    EXPECT_EQ(tiled->paintScale9_id, id);
    EXPECT_EQ(S9::cacheCounter->at(id).useCount, 2);

    // Its graphic gone from the cache, the same size is painted again: by the
    // second sprite as its own painting, by the first without a new use.
    std::string key = *first->graphic->key;
    PixG::bitmap->removeByKey(key);
    second->resize(60, 30);
    EXPECT_EQ(from(second->graphic->bitmap, 59, 29), P(10, 10));
    EXPECT_EQ(second->paintScale9_id, id);
    EXPECT_EQ(S9::cacheCounter->at(id).useCount, 3);
    PixG::bitmap->removeByKey(key);
    first->resize(60, 30);
    EXPECT_EQ(from(first->graphic->bitmap, 0, 0), P(0, 0));
    // The first sprite already held this id, so repainting adds no use; the second had none and
    // took the count to 3.
    EXPECT_EQ(first->paintScale9_id, id);
    EXPECT_EQ(S9::cacheCounter->at(id).useCount, 3);

    // Its painters repainting elsewhere or destroyed, the last release drops the sections.
    tiled->resize(70, 30);
    second->destroy();
    EXPECT_EQ(S9::cacheCounter->at(id).useCount, 1);
    EXPECT_EQ(S9::sectionCache->size(), 9u);
    first->destroy();
    EXPECT_FALSE(S9::cacheCounter->count(id));
    // The id stays readable after destroy, so it cannot tell whether the use was already given
    // back.
    EXPECT_EQ(first->paintScale9_id, id);
}

TEST_F(NineSliceTest, ASecondDestroyGivesBackNoFurtherUse) {
    auto a = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 40, 20), slice, S9::TILE_NONE, false,
                      std::string("grid"));
    // Tiled so that it has its own graphic key and paints; an equal request would share the
    // picture and hold no use.
    auto b = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 40, 20), slice, S9::TILE_H, false,
                      std::string("grid"));
    const std::string id = a->paintScale9_id;
    ASSERT_EQ(S9::cacheCounter->at(id).useCount, 2);
    a->destroy();
    a->destroy();
    // The other sprite still holds its use, and the sections stay for it.
    ASSERT_TRUE(S9::cacheCounter->count(id));
    // Had the second destroy counted, 2 - 2 = 0 would have dropped the record and sections that b
    // still relies on.
    EXPECT_EQ(S9::cacheCounter->at(id).useCount, 1);
    EXPECT_EQ(S9::sectionCache->size(), 9u);
    b->destroy();
    EXPECT_FALSE(S9::cacheCounter->count(id));
}

TEST_F(NineSliceTest, SpriteKeepsItsResizePointAndDefersPainting) {
    auto s = make<S9>(50, 20, source, displaykit::Rectangle(0, 0, 100, 40), slice, S9::TILE_NONE, false,
                      std::string("grid"), -1, PixPoint::get(0.5, 0.5));
    // The first paint grew the sprite from nothing about its centre.
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->y, 0);
    // Growing by 20 about the centre moves x left by 20 * 0.5 = 10, just as the first paint moved
    // it from 50 by 100 * 0.5 to 0.
    s->resize(120, 40);
    EXPECT_EQ(s->x, -10);
    EXPECT_EQ(s->y, 0);

    auto d = make<S9>(0, 0, source, displaykit::Rectangle(0, 0, 80, 80), slice, S9::TILE_NONE, false,
                      std::string("grid"), 2.0, nullptr, PixUISprite::RESIZE_RATIO_Y, true);
    EXPECT_FALSE(d->graphic);
    EXPECT_EQ(d->get_width(), 80);
    EXPECT_EQ(d->get_height(), 40);
    // The ratio of 2 has already set the height to 80 / 2 = 40, so this call changes no size, but
    // with no graphic yet it still has to paint.
    d->resize(80, 80);
    ASSERT_TRUE(d->graphic);
    EXPECT_EQ(d->graphic->bitmap->get_height(), 40);

    // A graphic source: its key is the asset id and its bitmap the raw pixels.
    auto g = PixG::bitmap->add(source, false, std::string("grid-graphic"));
    auto fromGraphic = sprite(g, 20, 20);
    EXPECT_EQ(fromGraphic->_asset_id, "grid-graphic");
    EXPECT_EQ(fromGraphic->_raw_pixels, source);
}

}  // namespace
