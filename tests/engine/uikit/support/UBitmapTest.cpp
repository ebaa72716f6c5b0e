// Image and sound paths, bitmap fetching, scaled copies in the graphic cache,
// tile sheets, colour layers and resize fitting.
#include <cmath>

#include "PixError.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixUIAssets.h"
#include "U.h"
#include "UiKitTestSupport.h"
#include "displaykit/KitError.h"

namespace {

// Covers the route from a short image name to a cached, possibly scaled graphic. Names are turned
// into asset paths, pixels come from the graphic cache or the asset registry, and scaled copies
// are stored under a key made of the path and the size or factor. Because that key decides whether
// a copy is built again, several cases repeat a call and compare graphics by identity. Tile
// sheets, colour layers and resize fitting are covered alongside.
TEST(UPaths, ImageAndSoundPaths) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {U::gfx("UI/Button-Big"), "assets/gfx/ui/button_big.png"},
        {U::gfx("UI/Button-Big", "menus", "", "extra"), "assets/gfx/menus/ui/button_big.png"},
        {U::gfx("pic", "Menus", "Sub"), "assets/gfx/Menus/Sub/pic.png"},
        {U::gfx("RAW:Dir/Pic"), "dir/pic.png"},
        {U::gfx("raw:a-b"), "a-b.png"},
        {U::gfx("raw:x", "f"), "assets/gfx/f/raw:x.png"},
        {U::get_gfx("RAW:Dir/Pic"), "Dir/Pic.png"},
        {U::get_gfx("photo.jpg"), "assets/gfx/photo.jpg"},
        {U::get_gfx("a.png.old"), "assets/gfx/a.png.png"},
        {U::get_gfx("tiles.stitch.txt"), "assets/gfx/tiles.stitch.txt"},
        {U::get_gfx("assets/gfx/ui/box"), "assets/gfx/ui/box.png"},
        {U::get_gfx(".png"), "assets/gfx/.png.png"},
        {U::sfx("click"), "assets/sfx/click.ogg"},
        {U::sfx("RAW:snd/a"), "snd/a.ogg"},
        {U::sfx("raw:snd/a"), "assets/sfx/raw:snd/a.ogg"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UPaths, ResizeFitting) {
    // Axis 1 derives the height from the width, 100 / 2 = 50, and axis 0 the width from the
    // height, 10 / 2 = 5. A ratio that is not positive leaves the size alone, and results below 1
    // or not a number are raised to 1.
    struct Case {
        double ratio;
        int axis;
        double w, h, wantW, wantH;
    } cases[] = {{2, 1, 100, 10, 100, 50}, {2, 0, 100, 10, 5, 10},    {0, 1, 100, 10, 100, 10},
                 {0, 1, 0.5, 10, 1, 10},   {10, 1, 100, 10, 100, 10}, {-1, 0, NAN, 3, 1, 3}};
    for (const auto& c : cases) {
        auto p = U::applyResize(c.ratio, c.axis, c.w, c.h);
        EXPECT_DOUBLE_EQ(p->x, c.wantW) << c.ratio << " " << c.axis;
        EXPECT_DOUBLE_EQ(p->y, c.wantH) << c.ratio << " " << c.axis;
    }
    auto mine = make<PixPoint>(0, 0);
    // A point passed in is filled and returned, so no new one is needed.
    EXPECT_EQ(U::applyResize(0, 0, 4, 5, mine), mine);
    EXPECT_EQ(U::getMatrix().a, 1);
    // Both calls return the same object, so a change made through one reference is seen through
    // the other.
    EXPECT_EQ(&U::getMatrix(), &U::getMatrix());
}

class UBitmaps : public UiKitTest {};

TEST_F(UBitmaps, GetBmpPrefersTheCacheThenTheRegistry) {
    addImage("assets/gfx/pic.png", 4, 3, 0xFF00FF00);
    // The cached bitmap is 2 wide and the registered one 4, so the width tells which source
    // answered.
    auto own = bitmapOf(2, 2, 0xFF0000FF);
    EXPECT_EQ(U::getBmp(own), own);
    auto g = PixG::bitmap->add(own, false, std::string("assets/gfx/pic.png"));
    EXPECT_EQ(U::getBmp("assets/gfx/pic.png"), own);
    EXPECT_EQ(U::getBmp(g), own);
    // Removing the key is what lets the next lookup reach the registry.
    PixG::bitmap->removeByKey(std::string("assets/gfx/pic.png"));
    auto fresh = U::getBmp("assets/gfx/pic.png");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->get_width(), 4);
    EXPECT_NE(fresh, U::getBmp("assets/gfx/pic.png"));  // no registry cache: a new bitmap every time
    EXPECT_THROW(U::getBmp("assets/gfx/none.png"), displaykit::KitError);
}

TEST_F(UBitmaps, ScaledImagesAreBuiltOnceUnderTheirKeys) {
    addImage("assets/gfx/pic.png", 100, 40, 0xFFFF0000);
    // Negative sizes ask for no scaling: the plain path comes back and nothing is cached.
    EXPECT_EQ(*U::loadScaledImage("pic", -1, -1), "assets/gfx/pic.png");
    EXPECT_FALSE(PixG::bitmap->get("assets/gfx/pic.png"));
    EXPECT_EQ(*U::loadScaledImage("pic", 50.9, 20.2), "assets/gfx/pic.png_50x20");
    auto g = PixG::bitmap->get("assets/gfx/pic.png_50x20");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->bitmap->get_width(), 50);
    EXPECT_EQ(g->bitmap->get_height(), 20);
    EXPECT_EQ(g->bitmap->getPixel32(25, 10), 0xFFFF0000u);
    // Sizes are cut to whole pixels before the key is made, so 50.2 x 20.9 meets the same 50x20
    // entry as 50.9 x 20.2.
    U::loadScaledImage("pic", 50.2, 20.9);
    EXPECT_EQ(PixG::bitmap->get("assets/gfx/pic.png_50x20"), g);  // reused, not rebuilt
    EXPECT_THROW(U::loadScaledImage("none", 5, 5), displaykit::KitError);
}

TEST_F(UBitmaps, MonoScaledImagesAndErrors) {
    addImage("assets/gfx/pic.png", 20, 10, 0x80FFFFFF);
    // A factor this close to 1 counts as unscaled, but unlike the case above the image is cached
    // under its plain path.
    EXPECT_EQ(*U::loadMonoScaledImage("pic", 1.0005), "assets/gfx/pic.png");
    EXPECT_TRUE(PixG::bitmap->get("assets/gfx/pic.png"));
    EXPECT_EQ(*U::loadMonoScaledImage("pic", 0.5), "assets/gfx/pic.png_ScaleX0.5");
    EXPECT_EQ(PixG::bitmap->get("assets/gfx/pic.png_ScaleX0.5")->bitmap->get_width(), 10);
    // Zero is rejected along with negative factors, and the message repeats the offending value.
    for (double bad : {0.0, -1.0}) {
        try {
            U::loadMonoScaledImage("pic", bad);
            FAIL();
        } catch (const PixError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Error! Scale must be positive & > 0! (Scale was = " + PixNumber::toString(bad) + ")");
        }
    }
    EXPECT_FALSE(U::loadMonoScaledImage("other", 2, true, true));  // from the cache: nothing there
    // The factor is the wanted height over the real one, 20 / 10 = 2. A height of 0 therefore
    // gives factor 0 and the same error.
    EXPECT_EQ(*U::loadImageScaleToHeight("pic", 20), "assets/gfx/pic.png_ScaleX2");
    EXPECT_EQ(PixG::bitmap->get("assets/gfx/pic.png_ScaleX2")->bitmap->get_height(), 20);
    EXPECT_THROW(U::loadImageScaleToHeight("pic", 0), PixError);

    // A black underlay composites the colours over black and keeps the alpha.
    U::loadMonoScaledImage("pic", 2, false, false, true);
    // The underlay is not part of the key, so the existing X2 copy is reused as it is. The next
    // call takes factor 3 to get a fresh build.
    EXPECT_TRUE(PixG::bitmap->get("assets/gfx/pic.png_ScaleX2"));  // already built without underlay
    U::loadMonoScaledImage("pic", 3, false, false, true);
    auto under = PixG::bitmap->get("assets/gfx/pic.png_ScaleX3")->bitmap;
    uint32_t px = under->getPixel32(5, 5);
    EXPECT_EQ(px >> 24, 0x80u);
    // White at alpha 0x80 over black comes to about 255 * 128 / 255 = 128, or 0x80; the tolerance
    // of 2 allows for rounding.
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 0x80, 2);
}

TEST_F(UBitmaps, TileSheetsScaleTileByTile) {
    // The sheet holds 3 x 2 whole tiles, with 5 pixels left over on each axis. At 1.26 a tile of
    // 10 becomes 12.6, cut to 12, so the result is 36 x 24.
    std::vector<uint32_t> pixels(35 * 25, 0xFF0000FF);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++) pixels[y * 35 + x] = 0xFFFF0000;
    addImage("sheet.png", 35, 25, pixels);
    auto out = U::scaleTileBmp("sheet.png", 1.26, 10, 10);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->get_width(), 36);
    EXPECT_EQ(out->get_height(), 24);
    EXPECT_EQ(out->getPixel32(5, 5), 0xFFFF0000u);
    // Column 13 is inside the second tile, so red from the first must not have spread into it.
    EXPECT_EQ(out->getPixel32(13, 5), 0xFF0000FFu);
    // Near factor 1 the sheet is returned at full width, leftover pixels included.
    auto same = U::scaleTileBmp("sheet.png", 1.0004, 10, 10);
    EXPECT_EQ(same->get_width(), 35);

    EXPECT_EQ(U::scaleAndStoreTileset("sheet.png", 2, 10, 10), "sheet.png_x2");
    auto g = PixG::bitmap->get("sheet.png_x2");
    ASSERT_TRUE(g);
    // Three whole tiles of 20 make 60; scaling the entire width would have given 70.
    EXPECT_EQ(g->bitmap->get_width(), 60);
    // A second call does not touch the source, which may be gone by then.
    EXPECT_EQ(U::scaleAndStoreTileset("sheet.png", 2, 10, 10), "sheet.png_x2");
    EXPECT_EQ(PixG::bitmap->get("sheet.png_x2"), g);
    EXPECT_THROW(U::scaleTileBmp("gone.png", 2, 10, 10), displaykit::KitError);
}

TEST_F(UBitmaps, ColourLayers) {
    auto b = bitmapOf(2, 2, 0xFF000000);
    b->setPixel32(0, 0, 0xFF123456);
    // Pixels are compared without their alpha, so the wanted colour must have none: the same
    // colour with 0xFF on top matches nothing two lines below.
    EXPECT_EQ(U::bmpToCSVLayer(0x123456, *b), "1, 0\n0, 0");
    EXPECT_EQ(U::bmpToArrayIntLayer(0x123456, *b), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(U::bmpToArrayIntLayer(static_cast<int>(0xFF123456), *b), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(U::bmpToCSVLayer(0, *bitmapOf(0, 0, 0)), "");
}

TEST_F(UBitmaps, BuiltInImagesNeedNoFiles) {
    // No image was added in this test, so the bitmap has to come from the built-in drawings.
    auto b = U::getBmp(PixUIAssets::IMG_BUTTON);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->get_width(), 18);
    EXPECT_EQ(b->get_height(), 54);
    EXPECT_EQ(*U::loadScaledImage("RAW:pix/pix-ui/img/chrome", 36, 36), "pix/pix-ui/img/chrome.png_36x36");
}

}  // namespace
