/*
 * Checks how graphics are keyed, shared and disposed. Tests build them from rectangles, bitmaps,
 * assets, bitmap classes and frames, then look them up or remove them through PixG::bitmap, the
 * cache they share. Unique copies without a free key draw on a running counter in that cache, so
 * their expected names are built from its current value. Frame collections hang off the graphic
 * and are destroyed together with it.
 */
#include "GraphicsTestSupport.h"
#include "PixAtlasFrames.h"
#include "PixBitmapClass.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTileFrames.h"

namespace {

// A bitmap class whose instances are 3 x 2 and green, whatever size is asked for.
class GraphicGreen : public displaykit::BitmapData {
public:
    GraphicGreen(int, int) : displaykit::BitmapData(3, 2, true, 0xFF00FF00) {}
    static const PixBitmapClass& bitmapClass() {
        // A function-local static, so each call returns the same object; the class test compares
        // its address with assetsClass.
        static const PixBitmapClass cls = PixBitmapClass::of<GraphicGreen>("pix.test.GraphicGreen");
        return cls;
    }
};

using PixGraphicTest = GraphicsTest;

TEST_F(PixGraphicTest, RectanglesAreKeyedBySizeAndSignedColourAndShared) {
    auto white = PixGraphic::fromRectangle(1, 1, PixColor::WHITE);
    auto black = PixGraphic::fromRectangle(1, 1, PixColor::BLACK);
    // The key holds the size and the ARGB colour read as a signed 32-bit number: 0xFFFFFFFF gives
    // -1, 0xFF000000 gives -16777216.
    EXPECT_EQ(white->key, "1x1:-1");
    EXPECT_EQ(black->key, "1x1:-16777216");
    EXPECT_EQ(white->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixGraphic::fromRectangle(1, 1, PixColor::WHITE), white);

    // Passing true asks for a separate graphic. The plain key is taken, so it is filed under that
    // key plus a suffix, yet its unique flag stays false.
    auto other = PixGraphic::fromRectangle(1, 1, PixColor::WHITE, true);
    ASSERT_NE(other, white);
    EXPECT_EQ(other->key->rfind("1x1:-1", 0), 0u);
    EXPECT_NE(other->key, "1x1:-1");
    EXPECT_FALSE(other->unique);
    EXPECT_EQ(PixG::bitmap->get(*other->key), other);
}

TEST_F(PixGraphicTest, BitmapDataIsFoundByIdentityAndSharedPixelsDieWithTheirLastHolder) {
    auto b = bitmap(4, 4);
    auto first = PixGraphic::fromBitmapData(b);
    first->assetsKey = "images/origin.png";
    EXPECT_EQ(PixGraphic::fromBitmapData(b), first);
    EXPECT_EQ(first->width, 4);

    // An explicit key bypasses the search by identity: a second graphic wraps the same bitmap and
    // receives the first one's asset key.
    auto second = PixGraphic::fromBitmapData(b, false, std::string("mine"));
    ASSERT_NE(second, first);
    EXPECT_EQ(second->key, "mine");
    EXPECT_EQ(second->bitmap, b);
    EXPECT_EQ(second->assetsKey, "images/origin.png");

    // Destroying one holder leaves the pixels the other still shows.
    PixG::bitmap->remove(first);
    EXPECT_FALSE(b->disposed());
    EXPECT_EQ(second->bitmap->getPixel32(1, 1), 0xFF336699u);
    // This drops the last holder, so the pixels are disposed. The bitmap pointer stays set, so
    // code still holding the graphic can't take a non-null bitmap as usable pixels.
    PixG::bitmap->remove(second);
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(second->bitmap, b);
    EXPECT_FALSE(second->key.has_value());
}

TEST_F(PixGraphicTest, UniqueCopiesOwnTheirPixels) {
    auto b = bitmap(2, 2);
    auto g = PixGraphic::fromBitmapData(b);
    auto copy = PixGraphic::fromBitmapData(b, true);
    ASSERT_NE(copy, g);
    EXPECT_NE(copy->bitmap, b);
    EXPECT_TRUE(copy->unique);
    // The copy has its own bitmap, which leaves g as the sole holder of b; removing g disposes b
    // and spares the copy.
    PixG::bitmap->remove(g);
    EXPECT_TRUE(b->disposed());
    EXPECT_FALSE(copy->bitmap->disposed());
}

TEST_F(PixGraphicTest, FromGraphicReturnsItselfOrAUniqueCopyUnderAFreeKey) {
    auto g = PixGraphic::fromRectangle(2, 2, PixColor::RED);
    EXPECT_EQ(PixGraphic::fromGraphic(g), g);
    EXPECT_EQ(PixGraphic::fromGraphic(g, false, std::string("ignored")), g);

    auto named = PixGraphic::fromGraphic(g, true, std::string("copy"));
    EXPECT_EQ(named->key, "copy");
    EXPECT_TRUE(named->unique);
    EXPECT_NE(named->bitmap, g->bitmap);
    EXPECT_EQ(named->bitmap->getPixel32(0, 0), g->bitmap->getPixel32(0, 0));

    // Both calls below advance the counter by one. If it stands at 5, the taken key "copy" becomes
    // "copy6", and the call without a key appends 7 to g's own key, giving "2x2:-655367".
    int counter = PixG::bitmap->_lastUniqueKeyIndex;
    auto again = PixGraphic::fromGraphic(g, true, std::string("copy"));
    EXPECT_EQ(again->key, "copy" + std::to_string(counter + 1));
    auto numbered = PixGraphic::fromGraphic(g, true);
    EXPECT_EQ(numbered->key, "2x2:-65536" + std::to_string(counter + 2));
}

TEST_F(PixGraphicTest, AssetsLoadBypassingTheKitCacheAndMissingOnesGiveNull) {
    addImageAsset("images/box.png", 5, 3, 0xFF112233);
    auto g = PixGraphic::fromAssetKey("images/box.png");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->key, "images/box.png");
    EXPECT_EQ(g->assetsKey, "images/box.png");
    EXPECT_EQ(g->width, 5);
    EXPECT_TRUE(g->get_canBeDumped());
    EXPECT_FALSE(displaykit::Assets::cache.hasBitmapData("images/box.png"));
    EXPECT_EQ(PixG::bitmap->add("images/box.png"), g);

    // The last argument keeps the graphic out of the cache. It then carries neither key nor asset
    // key, and without an origin to reload from it can't be dumped.
    auto loose = PixGraphic::fromAssetKey("images/box.png", false, std::nullopt, false);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->key.has_value());
    EXPECT_FALSE(loose->assetsKey.has_value());
    EXPECT_FALSE(loose->get_canBeDumped());

    size_t before = PixG::bitmap->_cache.size();
    EXPECT_EQ(PixGraphic::fromAssetKey("images/missing.png"), nullptr);
    EXPECT_EQ(PixG::bitmap->add(nullptr), nullptr);
    EXPECT_EQ(PixG::bitmap->_cache.size(), before);
}

TEST_F(PixGraphicTest, ClassesAreKeyedByTheirNameAndReadAgain) {
    auto g = PixGraphic::fromClass(GraphicGreen::bitmapClass());
    EXPECT_EQ(g->key, "pix.test.GraphicGreen");
    EXPECT_EQ(g->assetsClass, &GraphicGreen::bitmapClass());
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(PixGraphic::fromClass(GraphicGreen::bitmapClass()), g);

    // With isDumped set by hand, onContext reads the class again, installs a new bitmap and clears
    // the flag. The previous bitmap is replaced but not disposed, so holders of it keep valid
    // pixels.
    auto old = g->bitmap;
    g->isDumped = true;
    PixG::bitmap->onContext();
    EXPECT_FALSE(g->isDumped);
    EXPECT_NE(g->bitmap, old);
    EXPECT_FALSE(old->disposed());
    EXPECT_EQ(g->bitmap->getPixel32(2, 1), 0xFF00FF00u);

    // Pixels made in code have no asset or class to reload from, so undump leaves the bitmap in
    // place.
    auto noOrigin = PixGraphic::fromBitmapData(bitmap(1, 1));
    auto kept = noOrigin->bitmap;
    noOrigin->undump();
    EXPECT_EQ(noOrigin->bitmap, kept);
}

TEST_F(PixGraphicTest, UseCountAndDestroyOnNoUseRemoveAtOnce) {
    auto g = PixGraphic::fromRectangle(3, 3, PixColor::BLUE);
    g->set_useCount(2);
    g->set_useCount(0);
    EXPECT_EQ(g->get_useCount(), 0);
    EXPECT_FALSE(PixG::bitmap->checkCache("3x3:-16776961"));
    EXPECT_TRUE(g->bitmap->disposed());

    // Two ways to outlive a count that isn't above zero: persist, or destroyOnNoUse switched off.
    // The count is stored as given, so -1 is not clamped to 0.
    auto kept = PixGraphic::fromRectangle(4, 4, PixColor::BLUE);
    kept->persist = true;
    kept->set_useCount(0);
    auto noAuto = PixGraphic::fromRectangle(5, 5, PixColor::BLUE);
    noAuto->set_destroyOnNoUse(false);
    noAuto->set_useCount(-1);
    EXPECT_EQ(PixG::bitmap->get("4x4:-16776961"), kept);
    EXPECT_EQ(PixG::bitmap->get("5x5:-16776961"), noAuto);
    EXPECT_EQ(noAuto->get_useCount(), -1);

    // Switching the flag on tests the count at once; it is still -1, so the graphic goes without
    // another count change.
    noAuto->set_destroyOnNoUse(true);
    EXPECT_FALSE(PixG::bitmap->checkCache("5x5:-16776961"));

    // Without a key the flag only is stored; the count still removes it.
    auto loose = PixGraphic::fromBitmapData(bitmap(1, 1), false, std::nullopt, false);
    loose->set_destroyOnNoUse(false);
    loose->set_destroyOnNoUse(true);
    EXPECT_FALSE(loose->bitmap->disposed());
    loose->set_useCount(0);
    EXPECT_TRUE(loose->bitmap->disposed());
}

TEST_F(PixGraphicTest, CollectionsAreFiledByTypeAndDestroyedWithTheGraphic) {
    auto g = PixGraphic::fromRectangle(32, 16, PixColor::WHITE);
    auto untyped = make<PixFramesCollection>(g);
    EXPECT_TRUE(g->frameCollectionTypes->empty());

    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(16, 16));
    auto image = g->get_imageFrame();
    EXPECT_EQ(g->get_imageFrame(), image);
    EXPECT_EQ(g->get_atlasFrames(), nullptr);
    ASSERT_EQ(g->frameCollectionTypes->size(), 3u);  // TILES, IMAGE, and ATLAS from the lookup
    EXPECT_EQ((*g->frameCollectionTypes)[0], PixFrameCollectionType::TILES);
    EXPECT_EQ((*g->frameCollectionTypes)[1], PixFrameCollectionType::IMAGE);
    EXPECT_EQ(g->getFramesCollections(PixFrameCollectionType::TILES).size(), 1u);

    // Holding the frame and the collections across the removal shows that destruction reaches
    // them: their fields are cleared although the shared pointers keep the objects alive.
    auto frame = image->get_frame();
    EXPECT_EQ(frame->frame->width, 32);
    PixG::bitmap->remove(g);
    EXPECT_EQ(tiles->get_numFrames(), 0);
    EXPECT_EQ(tiles->tileSize, nullptr);
    EXPECT_EQ(frame->frame, nullptr);
    EXPECT_FALSE(g->frameCollections.has_value());
    EXPECT_EQ(g->shader, nullptr);
    EXPECT_EQ(untyped->get_numFrames(), 0);
}

TEST_F(PixGraphicTest, FramesBecomeGraphicsOfTheirPixels) {
    auto sheet = bitmap(4, 2, 0xFF0000FF);
    sheet->fillRect(displaykit::Rectangle(2, 0, 2, 2), 0xFFFF0000);
    auto g = PixGraphic::fromBitmapData(sheet, false, std::string("sheet"));
    auto tiles = PixTileFrames::fromGraphic(g, PixPoint::get(2, 2));
    auto right = tiles->frames[1];

    auto unnamed = PixGraphic::fromFrame(right);
    EXPECT_EQ(unnamed->key->rfind("sheet:(x: 2 | y: 0 | w: 2 | h: 2", 0), 0u) << *unnamed->key;
    EXPECT_EQ(unnamed->width, 2);
    EXPECT_EQ(unnamed->bitmap->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixGraphic::fromFrame(right), unnamed);

    // The derived key now uses the name instead of the region, so the next call makes a new
    // graphic rather than finding the unnamed one.
    right->name = "red";
    auto named = PixGraphic::fromFrame(right);
    EXPECT_EQ(named->key, "sheet:red");
    EXPECT_EQ(named->get_imageFrame()->get_frame()->name, "red");

    auto empty = g->getEmptyFrame(PixPoint::weak(7, 8));
    EXPECT_EQ(empty->type, PixFrame::EMPTY);
    EXPECT_EQ(empty->sourceSize->x, 7);
    EXPECT_EQ(empty->frame->width, 0);
}

}  // namespace
