/*
 * Checks the built-in and loaded assets: the drawn logo, the rules that turn an image source into
 * a bitmap and a cache key, the frames of the virtual pad, and sounds and images read by id. The
 * first tests use plain TEST and need no asset folder; the last uses the graphics fixture, which
 * writes real files and registers them as the default library. Pixels are probed at chosen points
 * rather than compared as whole pictures.
 */
#include <gtest/gtest.h>

#include "BitmapFrontEnd.h"
#include "GraphicVirtualInput.h"
#include "GraphicsTestSupport.h"
#include "PixAssets.h"
#include "PixAtlasFrames.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/display/Shape.h"
#include "displaykit/sound/Sound.h"

namespace {

TEST(PixAssetsTest, LogoIsFivePiecesInTheirColours) {
    auto shape = std::make_shared<displaykit::Shape>();
    PixAssets::drawLogo(shape->get_graphics());
    // The canvas starts fully transparent, so a piece that is not drawn reads as 0 instead of a
    // colour.
    displaykit::BitmapData canvas(100, 100, true, 0);
    canvas.draw(*shape);
    struct Probe {
        int x, y;
        uint32_t argb;
    };
    for (auto p : {Probe{50, 50, 0xFF00B922}, Probe{4, 4, 0xFFFFC132}, Probe{95, 4, 0xFFF5274E},
                   Probe{4, 95, 0xFF3641FF}, Probe{95, 95, 0xFF04CDFB}})
        EXPECT_EQ(canvas.getPixel32(p.x, p.y), p.argb) << p.x << "," << p.y;
}

TEST(PixAssetsTest, SourcesResolveToBitmapsAndKeysByKind) {
    auto b = std::make_shared<displaykit::BitmapData>(2, 2);
    const auto& cls = GraphicVirtualInput::bitmapClass();

    // A bitmap has a key only when one is passed along; a class gives its name, a string is its
    // own key and null has none.
    EXPECT_EQ(PixAssets::resolveKey(b, std::string("given")), "given");
    EXPECT_EQ(PixAssets::resolveKey(b), std::nullopt);
    EXPECT_EQ(PixAssets::resolveKey(cls), "pix.system.GraphicVirtualInput");
    EXPECT_EQ(PixAssets::resolveKey("images/a.png"), "images/a.png");
    EXPECT_EQ(PixAssets::resolveKey(nullptr), std::nullopt);

    EXPECT_EQ(PixAssets::resolveBitmapData(b), b);
    auto made = PixAssets::resolveBitmapData(cls);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->get_width(), GraphicVirtualInput::WIDTH);
    EXPECT_EQ(PixAssets::resolveBitmapData("no/such/image.png"), nullptr);
    EXPECT_EQ(PixAssets::getBitmapData("no/such/image.png"), nullptr);
    EXPECT_EQ(PixAssets::resolveBitmapData(nullptr), nullptr);
    EXPECT_EQ(PixAssets::getSound("no/such/sound"), nullptr);
}

TEST(PixAssetsTest, VirtualPadFramesListEveryButton) {
    // Without the fixture the test has to empty the graphic cache itself, before and after.
    PixG::bitmap->reset();
    auto frames = PixAssets::getVirtualInputFrames();
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->get_numFrames(), 11);
    struct Expected {
        const char* name;
        double x, y, w, h;
    };
    // Regions are in sheet pixels. Buttons are 132 x 45 with one pixel between them, so columns
    // start at 0, 133 and 266 and rows at 0, 46, 92 and 138; base and thumb share the third column
    // below x.
    const Expected table[] = {
        {"base", 266, 46, 84, 84}, {"thumb", 266, 131, 52, 52}, {"a", 0, 0, 132, 45},
        {"b", 0, 46, 132, 45},     {"c", 0, 92, 132, 45},       {"down", 0, 138, 132, 45},
        {"left", 133, 0, 132, 45}, {"right", 133, 46, 132, 45}, {"up", 133, 92, 132, 45},
        {"x", 266, 0, 132, 45},    {"y", 133, 138, 132, 45}};
    auto pixels = frames->get_parent()->bitmap;
    for (size_t i = 0; i < 11; i++) {
        const auto& e = table[i];
        auto f = frames->frames[i];
        EXPECT_EQ(f->name, e.name);
        EXPECT_EQ(f->frame->x, e.x);
        EXPECT_EQ(f->frame->y, e.y);
        EXPECT_EQ(f->frame->width, e.w);
        EXPECT_EQ(f->frame->height, e.h);
        EXPECT_EQ(f->sourceSize->x, e.w);
        // Every frame shows something at its centre and nothing at its corner.
        int cx = static_cast<int>(e.x + e.w / 2), cy = static_cast<int>(e.y + e.h / 2);
        EXPECT_GT(pixels->getPixel32(cx, cy) >> 24, 0x80u) << e.name;
        EXPECT_EQ(pixels->getPixel32(static_cast<int>(e.x), static_cast<int>(e.y)) >> 24, 0u) << e.name;
    }
    EXPECT_TRUE(frames->get_parent()->key.has_value());
    PixG::bitmap->reset();
}

using PixAssetsSoundTest = GraphicsTest;

TEST_F(PixAssetsSoundTest, SoundsAreNamedWithoutTheirExtensionAndCached) {
    addSoundAsset("sounds/tick.ogg", 100);
    auto tick = PixAssets::getSound("sounds/tick");
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->get_length(), 100);
    EXPECT_EQ(PixAssets::getSound("sounds/tick"), tick);
    EXPECT_TRUE(displaykit::Assets::cache.hasSound("sounds/tick.ogg"));
    // The sound was cached under its id with the extension. It is removed so that the next lookup
    // cannot be answered from the cache; getSound adds the extension itself, so an id that already
    // ends in it finds nothing.
    displaykit::Assets::cache.removeSound("sounds/tick.ogg");
    EXPECT_EQ(PixAssets::getSound("sounds/tick.ogg"), nullptr);
    EXPECT_EQ(PixAssets::getSound("no/such/sound"), nullptr);

    // Bitmaps by id are read without the kit's cache.
    addImageAsset("images/dot.png", 2, 2, 0xFF00FF00);
    auto dot = PixAssets::getBitmapData("images/dot.png");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_NE(PixAssets::resolveBitmapData("images/dot.png"), dot);
    EXPECT_FALSE(displaykit::Assets::cache.hasBitmapData("images/dot.png"));
}

}  // namespace
