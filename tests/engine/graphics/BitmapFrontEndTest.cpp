/*
 * Exercises the graphics cache from key creation to disposal, mostly with 1 x 1 bitmaps stored
 * under known keys. A graphic enters the cache through fromBitmapData or addGraphic and leaves it
 * by key, by use count, or in a bulk clear. The tests tell apart dropping an entry from disposing
 * its bitmap, and clearCache, which spares persistent and used graphics, from reset, which empties
 * the cache. The unique key counter lives in the same cache object but is not put back by reset,
 * so the first test sets it by hand before expecting exact numbers.
 */
#include "BitmapFrontEnd.h"
#include "GraphicsTestSupport.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixRect.h"

namespace {

using BitmapFrontEndTest = GraphicsTest;

PixGraphic::Ptr store(const std::string& key) {
    return PixGraphic::fromBitmapData(GraphicsTest::bitmap(1, 1), false, key);
}

TEST_F(BitmapFrontEndTest, UniqueKeysShareOneCounterThatSurvivesReset) {
    auto& cache = *PixG::bitmap;
    // The counter moves only when the plain key is taken: the first call returns "pixels" and
    // leaves it at 0, the next raises it to 1 and returns "pixels1".
    cache._lastUniqueKeyIndex = 0;
    EXPECT_EQ(cache.getUniqueKey(), "pixels");
    store("pixels");
    EXPECT_EQ(cache.getUniqueKey(), "pixels1");
    store("pixels1");
    EXPECT_EQ(cache.getUniqueKey(), "pixels2");
    // Nothing was stored under it, but the number is used up.
    EXPECT_EQ(cache.getUniqueKey(), "pixels3");
    EXPECT_EQ(cache._lastUniqueKeyIndex, 3);

    EXPECT_EQ(cache.getUniqueKey(std::string("bg_graphic_")), "bg_graphic_");
    EXPECT_EQ(cache._lastUniqueKeyIndex, 3);
    store("bg_graphic_");
    // The counter belongs to no single prefix, so after 4 the next taken key gets 5, whatever its
    // base name.
    cache._lastUniqueKeyIndex = 4;
    EXPECT_EQ(cache.getUniqueKey(std::string("bg_graphic_")), "bg_graphic_5");

    cache.reset();
    store("pixels");
    // "pixels1" is free again after the reset, yet the result is 6 because the count goes on from
    // 5.
    EXPECT_EQ(cache.getUniqueKey(), "pixels6");
}

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersTheUserKeyAndNumbersOnRequest) {
    auto& cache = *PixG::bitmap;
    store("a");
    store("b");
    EXPECT_EQ(cache.generateKey(std::string("a"), std::nullopt), "a");
    EXPECT_EQ(cache.generateKey(std::string("a"), std::string("b")), "b");
    EXPECT_EQ(cache.generateKey(std::string("free"), std::nullopt, true), "free");
    // Only the prefix is checked, since this test does not set the counter that supplies the
    // number.
    EXPECT_EQ(cache.generateKey(std::string("a"), std::nullopt, true).rfind("a", 0), 0u);
    EXPECT_NE(cache.generateKey(std::string("a"), std::nullopt, true), "a");
    EXPECT_EQ(cache.generateKey(std::nullopt, std::nullopt), "pixels");
}

TEST_F(BitmapFrontEndTest, FrameLayoutKeysListTheGivenPartsInOrder) {
    // The region comes first in the key although it is the last argument. Parts passed as null or
    // left out add nothing, not even a separator.
    std::string key = BitmapFrontEnd::getKeyWithSpacesAndBorders(
        "k", PixPoint::get(16, 16), PixPoint::get(2, 2), PixPoint::get(1, 1), PixRect::get(0, 0, 64, 32));
    EXPECT_EQ(key, "k_Region:0_0_64_32_FrameSize:16_16_Spaces:2_2_Border:1_1");
    EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("k", PixPoint::get(16, 16)), "k_FrameSize:16_16");
    EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("k", nullptr, nullptr, PixPoint::get(0.5, 1e20)),
              "k_Border:0.5_1e+20");
}

TEST_F(BitmapFrontEndTest, ClearCacheKeepsPersistentAndUsedGraphicsOnly) {
    auto& cache = *PixG::bitmap;
    auto persistent = store("persist");
    persistent->persist = true;
    auto used = store("used");
    used->set_useCount(2);
    auto unused = store("unused");
    unused->set_destroyOnNoUse(false);
    auto negative = store("negative");
    negative->set_destroyOnNoUse(false);
    negative->set_useCount(-1);

    // With destroyOnNoUse off, a graphic with no users outlives clearUnused, but not the
    // clearCache further down.
    cache.clearUnused();
    EXPECT_TRUE(cache.checkCache("unused"));
    cache.removeIfNoUse(negative);
    EXPECT_TRUE(cache.checkCache("negative"));

    cache.clearCache();
    EXPECT_EQ(cache.get("persist"), persistent);
    EXPECT_EQ(cache.get("used"), used);
    EXPECT_FALSE(cache.checkCache("unused"));
    EXPECT_FALSE(cache.checkCache("negative"));
    EXPECT_TRUE(unused->bitmap->disposed());

    // Unlike clearCache, reset ignores the persist flag and the use count, and disposes the
    // persistent bitmap too.
    cache.reset();
    EXPECT_TRUE(cache._cache.empty());
    EXPECT_TRUE(persistent->bitmap->disposed());
}

TEST_F(BitmapFrontEndTest, RemovalPathsAndTheKitCache) {
    auto& cache = *PixG::bitmap;
    auto g = store("x");
    // The entry is placed in the kit cache by hand so that removeKey has one to clear there as
    // well.
    displaykit::Assets::cache.bitmaps["x"] = g->bitmap;
    cache.removeKey(std::string("x"));
    EXPECT_FALSE(cache.checkCache("x"));
    EXPECT_FALSE(displaykit::Assets::cache.hasBitmapData("x"));
    // removeKey only unlinks the graphic. Its bitmap stays usable, which lets the same object be
    // added again below, whereas removeByKey disposes it.
    EXPECT_FALSE(g->bitmap->disposed());

    cache.addGraphic(g);
    EXPECT_EQ(cache.get("x"), g);
    cache.removeByKey(std::string("x"));
    EXPECT_TRUE(g->bitmap->disposed());
    // Absent keys and null graphics must be accepted quietly; there is no result to check.
    cache.removeByKey(std::nullopt);
    cache.remove(nullptr);
    cache.removeIfNoUse(nullptr);

    auto b = bitmap(1, 1);
    auto numbered = PixGraphic::fromBitmapData(b);
    // Bitmaps are matched by identity, not content: adding the same one returns the existing
    // graphic, while another 1 x 1 bitmap has no key.
    EXPECT_EQ(cache.add(b), numbered);
    EXPECT_EQ(cache.findKeyForBitmap(b), numbered->key);
    EXPECT_EQ(cache.findKeyForBitmap(bitmap(1, 1)), std::nullopt);
}

TEST_F(BitmapFrontEndTest, WhitePixelIsAPersistentTenByTenFrameForgottenOnReset) {
    auto& cache = *PixG::bitmap;
    auto white = cache.get_whitePixel();
    ASSERT_TRUE(white);
    EXPECT_EQ(cache.get_whitePixel(), white);
    auto graphic = cache.get("whitePixels");
    ASSERT_TRUE(graphic);
    EXPECT_TRUE(graphic->persist);
    EXPECT_EQ(white->get_parent(), graphic);
    EXPECT_EQ(white->frame->width, 10);
    EXPECT_EQ(graphic->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);

    cache.clearCache();
    EXPECT_EQ(cache.get_whitePixel(), white);
    cache.reset();
    // The remembered frame has to be dropped on reset, or this call would return one over a
    // disposed bitmap. The local still holds the old frame, so the new one cannot reuse its
    // address.
    auto fresh = cache.get_whitePixel();
    EXPECT_NE(fresh, white);
    EXPECT_FALSE(fresh->get_parent()->bitmap->disposed());
}

}  // namespace
