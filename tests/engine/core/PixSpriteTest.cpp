/*
 * Checks the state a sprite holds after its loaders and setters have run: sizes, origin, frames,
 * flips, colour, baked pixels and pre-rotated sheets. The usual path is that a bitmap becomes a
 * graphic in the global cache PixG::bitmap, the graphic is cut into frames, and the sprite takes
 * its sizes, origin and current frame from those. Sprites given the same bitmap share one graphic,
 * so its use count shows when a sprite takes hold of it or lets go. The fixture switches the
 * global render flags before a test body and restores them after it; expectations that hold in one
 * mode stand behind GetParam(), which is true for blitting. No camera is set up here, so tests
 * that need pixels read framePixels, call drawFrame themselves or look into the sheet.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixPrerotatedAnimation.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Image.h"

namespace {

using Bitmap = std::shared_ptr<displaykit::BitmapData>;

// Each call makes a new bitmap object. A test that wants two sprites on one graphic must therefore
// keep the pointer and pass it twice, as GraphicUseCounts does.
Bitmap bitmapOf(int w, int h, uint32_t argb = 0xFFFF0000) {
    return std::make_shared<displaykit::BitmapData>(w, h, true, argb);
}

// Runs every test in both render modes (tile first).
class PixSpriteTest : public ::testing::TestWithParam<bool> {
protected:
    // The two flags are set as opposites, so exactly one mode is on. They have to be set before a
    // sprite is made, because a new sprite already takes its useFramePixels from the mode.
    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        PixG::renderBlit = GetParam();
        PixG::renderTile = !GetParam();
    }
    // The flags are globals that outlive the fixture. GoogleTest also calls this after a failed
    // ASSERT, so a test that stops early does not leave its mode to the next one.
    void TearDown() override {
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
    }
    bool savedBlit = false, savedTile = false;
};

// Records the graphicLoaded hook.
class HookedSprite : public PixSprite {
public:
    // Counts the calls, so a test can tell one call from none or from two.
    int loaded = 0;
    void graphicLoaded() override { ++loaded; }
};

}  // namespace

// The parameter is the value of renderBlit: false gives the tests ending in Tile, true those
// ending in Blit.
INSTANTIATE_TEST_SUITE_P(RenderModes, PixSpriteTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Blit" : "Tile"; });

TEST_P(PixSpriteTest, NewSpriteHasTheInitialValues) {
    auto s = make<PixSprite>(3, 4);
    EXPECT_EQ(s->x, 3);
    EXPECT_EQ(s->y, 4);
    EXPECT_EQ(s->pixType, 1);
    ASSERT_NE(s->animation, nullptr);
    EXPECT_EQ(s->animation->_sprite, s.get());
    // -1 stands for no frame yet; loading a graphic moves it to 0, as LoadGraphicCutsFrames
    // checks.
    EXPECT_EQ(s->animation->frameIndex, -1);
    EXPECT_EQ(s->scale->x, 1);
    EXPECT_EQ(s->scale->y, 1);
    EXPECT_EQ(s->offset->x, 0);
    EXPECT_EQ(s->origin->x, 0);
    EXPECT_EQ(s->facing, PixObject::RIGHT);
    EXPECT_EQ(static_cast<uint32_t>(s->color), 0xFFFFFFu);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_FALSE(s->useColorTransform);
    EXPECT_EQ(s->frame, nullptr);
    EXPECT_EQ(s->graphic, nullptr);
    EXPECT_EQ(s->get_pixels(), nullptr);
    // Blit mode always bakes its frames; tile mode does not by default.
    EXPECT_EQ(s->useFramePixels, GetParam());
}

TEST_P(PixSpriteTest, LoadGraphicCutsFrames) {
    struct Case {
        int w, h;
        bool animated;
        int frameWidth, frameHeight;
        int expectedFrames, expectedWidth, expectedHeight;
    };
    // With both sizes 0 the shorter side of the image gives the square: 100 x 20 has frames of 20
    // x 20, and 100 / 20 = 5 of them.
    const Case cases[] = {
        {100, 20, true, 0, 0, 5, 20, 20},      // square frames by default
        {90, 20, true, 30, 0, 3, 30, 20},      // frame height from the image
        {100, 20, false, 30, 10, 1, 100, 20},  // not animated: sizes have no effect
        {20, 100, true, 0, 0, 5, 20, 20},      // a column of square frames
    };
    for (const auto& c : cases) {
        auto s = make<PixSprite>();
        EXPECT_EQ(s->loadGraphic(bitmapOf(c.w, c.h), c.animated, c.frameWidth, c.frameHeight), s);
        ASSERT_NE(s->frames, nullptr);
        EXPECT_EQ(s->numFrames, c.expectedFrames) << c.w << "x" << c.h;
        EXPECT_EQ(s->frameWidth, c.expectedWidth);
        EXPECT_EQ(s->frameHeight, c.expectedHeight);
        EXPECT_EQ(s->get_width(), c.expectedWidth);
        EXPECT_EQ(s->get_height(), c.expectedHeight);
        // Loading puts the origin at the middle of one frame, not of the whole sheet: 10 for the
        // 100 x 20 strip cut into 20 x 20 frames.
        EXPECT_EQ(s->origin->x, c.expectedWidth * 0.5);
        EXPECT_EQ(s->origin->y, c.expectedHeight * 0.5);
        EXPECT_EQ(s->frame, s->frames->frames[0]);
        ASSERT_NE(s->_frame, nullptr);
        EXPECT_NE(s->_frame, s->frame);  // the sprite's own copy
        EXPECT_EQ(s->animation->frameIndex, 0);
        // The bitmap is new for each case, so this sprite is the graphic's one user.
        EXPECT_EQ(s->graphic->get_useCount(), 1);
    }
}

TEST_P(PixSpriteTest, SimpleGraphicAndGraphicLoadedHook) {
    auto bitmap = bitmapOf(8, 6);
    auto s = make<PixSprite>(1, 2, bitmap);
    EXPECT_EQ(s->get_pixels(), bitmap);
    EXPECT_EQ(s->frameWidth, 8);
    // A subclass is needed to see the hook, since the base sprite gives no sign that it ran.
    auto hooked = make<HookedSprite>();
    hooked->makeGraphic(4, 4);
    EXPECT_EQ(hooked->loaded, 1);
    // A source the cache cannot turn into a graphic leaves the sprite unchanged.
    hooked->loadGraphic("no/such/image.png");
    // Both the size and the call count stay as makeGraphic left them, so a failed load neither
    // clears the old frames nor runs the hook again.
    EXPECT_EQ(hooked->frameWidth, 4);
    EXPECT_EQ(hooked->loaded, 1);
}

TEST_P(PixSpriteTest, MakeGraphicIsSolidColour) {
    auto s = make<PixSprite>();
    // Without a colour argument the fill is opaque white. The first and last pixels are read to
    // show that it covers the whole 10 x 10.
    s->makeGraphic(10, 10);
    ASSERT_NE(s->get_pixels(), nullptr);
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s->get_pixels()->getPixel32(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(s->get_width(), 10);
    if (GetParam()) {
        ASSERT_NE(s->framePixels, nullptr);  // baked at once in blit mode
        EXPECT_EQ(s->framePixels->getPixel32(5, 5), 0xFFFFFFFFu);
    }
}

TEST_P(PixSpriteTest, AnImageDecodesItsPixelsOnlyWhenTheFrameIsRead) {
    // An image read from its file makes its pixels on their first use.
    std::vector<uint32_t> px(6 * 4);
    // Each pixel gets its own colour, so a wrong index shows. The largest product, 23 * 0x0A0B0C =
    // 0xE6FE14, stays below the alpha byte, which keeps the pixels opaque.
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 0x0A0B0C);
    // The process id keeps test runs that go on at the same time from writing to one another's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pix-sprite-test-" + std::to_string(::getpid()) + ".png"))
            .string();
    windowkit::Image(6, 4, px).saveToFile(path);
    auto image = displaykit::BitmapData::fromFile(path);
    // The file is gone before the sprite loads the image, so the pixels read further down cannot
    // come from opening the path again.
    std::filesystem::remove(path);
    auto s = make<PixSprite>();
    s->loadGraphic(image);
    EXPECT_EQ(s->frameWidth, 6);
    // This has to come before framePixels is read, because in blit mode that read is what makes
    // the image decode.
    EXPECT_FALSE(image->hasCpuPixels()) << "loading alone reads nothing";
    if (GetParam()) {
        ASSERT_NE(s->framePixels, nullptr);
        // Row 2, column 4 of a 6-wide image is index 16, whose colour is 0xFFA0B0C0.
        EXPECT_EQ(s->framePixels->getPixel32(4, 2), px[2 * 6 + 4]);
        EXPECT_TRUE(image->hasCpuPixels());
    }
}

TEST_P(PixSpriteTest, GraphicSizeAndHitbox) {
    auto s = make<PixSprite>();
    s->makeGraphic(50, 20, 0xFF00FF00, true);
    // A 0 means that this side follows the other: 100 / 50 = 2 is used for both axes.
    s->setGraphicSize(100, 0);
    EXPECT_EQ(s->scale->x, 2);
    EXPECT_EQ(s->scale->y, 2);
    // Only the scale changes; the hitbox keeps the frame's size until updateHitbox is called.
    EXPECT_EQ(s->get_width(), 50);
    EXPECT_EQ(s->get_height(), 20);
    // Now the height leads: 10 / 20 = 0.5 on both axes. The ratio is taken from the frame size,
    // not from the size the earlier scale gave.
    s->setGraphicSize(0, 10);
    EXPECT_EQ(s->scale->x, 0.5);
    EXPECT_EQ(s->scale->y, 0.5);
    // With no side to go by, the scale stays as it was.
    s->setGraphicSize(0, 0);
    EXPECT_EQ(s->scale->x, 0.5);
    // Two given sides are scaled apart, so the picture may be stretched: 25 / 50 = 0.5 and 40 / 20
    // = 2.
    s->setGraphicSize(25, 40);
    EXPECT_EQ(s->scale->x, 0.5);
    EXPECT_EQ(s->scale->y, 2);

    auto t = make<PixSprite>();
    t->makeGraphic(10, 10, 0xFF0000FF, true);
    t->scale->set(-2, 1);
    // The hitbox takes the size of the scaled frame without its sign: |-2| * 10 = 20 wide. The
    // offset is minus half the growth, -(20 - 10) / 2 = -5, and 0 down the unscaled height.
    t->updateHitbox();
    EXPECT_EQ(t->get_width(), 20);
    EXPECT_EQ(t->get_height(), 10);
    EXPECT_EQ(t->offset->x, -5);
    EXPECT_EQ(t->offset->y, 0);
    EXPECT_EQ(t->origin->x, 5);

    t->set_width(4);
    t->set_height(6);
    t->set_x(100);
    // The offset becomes half of what the frame has over the hitbox: (10 - 4) / 2 = 3 and (10 - 6)
    // / 2 = 2. Passing true also adds it to the position, 100 + 3 = 103, so the picture stays
    // where it was.
    t->centerOffsets(true);
    EXPECT_EQ(t->offset->x, 3);
    EXPECT_EQ(t->offset->y, 2);
    EXPECT_EQ(t->x, 103);
    // The middle is that of the 10-wide frame, 103 + 5 = 108; the 4-wide hitbox would give 105.
    auto mid = t->getGraphicMidpoint();
    EXPECT_EQ(mid->x, 108);
    mid->put();
}

TEST_P(PixSpriteTest, ClipRectIsRoundedInPlaceAndShownAtOnce) {
    auto s = make<PixSprite>();
    s->makeGraphic(20, 10, 0xFFFFFFFF, true);
    auto clip = PixRect::get(0.5, 1.4, 10.5, 3.49);
    // The sprite keeps the caller's own rectangle and rounds that object, so the caller sees the
    // new numbers. Halves go up here: 0.5 becomes 1 and 10.5 becomes 11, while 1.4 and 3.49 go
    // down.
    EXPECT_EQ(s->set_clipRect(clip), clip);
    EXPECT_EQ(clip->x, 1);
    EXPECT_EQ(clip->y, 1);
    EXPECT_EQ(clip->width, 11);
    EXPECT_EQ(clip->height, 3);
    EXPECT_EQ(s->clipRect, clip);
    ASSERT_NE(s->_frame, nullptr);
    // The clip is already in the sprite's copy of the frame, without a draw or an update in
    // between. The rounded rectangle lies inside the 20 x 10 frame, so nothing more is cut from
    // it.
    EXPECT_EQ(s->_frame->frame->x, 1);
    EXPECT_EQ(s->_frame->frame->y, 1);
    EXPECT_EQ(s->_frame->frame->width, 11);
    EXPECT_EQ(s->_frame->frame->height, 3);
    EXPECT_EQ(s->frame->frame->width, 20);  // the collection's frame is untouched
    // Passing null brings back the full frame, which is still whole in the collection.
    s->set_clipRect(nullptr);
    EXPECT_EQ(s->_frame->frame->width, 20);
    EXPECT_EQ(s->_frame->frame->height, 10);
}

TEST_P(PixSpriteTest, FacingAndFlips) {
    auto s = make<PixSprite>();
    s->setFacingFlip(PixObject::LEFT, true, false);
    s->set_flipY(true);
    // The entry for LEFT sets both flips, so it also clears the flipY that was turned on by hand
    // just before.
    s->set_facing(PixObject::LEFT);
    EXPECT_TRUE(s->flipX);
    EXPECT_FALSE(s->flipY);
    EXPECT_EQ(s->facing, PixObject::LEFT);
    s->set_facing(PixObject::UP);  // no entry: only stored
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->facing, PixObject::UP);
    if (!GetParam()) {
        // The multipliers are the flips as signs: -1 for the flipX that is on, 1 for the flipY
        // that is off.
        EXPECT_EQ(s->_facingHorizontalMult, -1);
        EXPECT_EQ(s->_facingVerticalMult, 1);
    }

    s->dirty = false;
    // flipX is still true from the LEFT entry, so this sets the same value and must not ask for a
    // new bake. The next call does change it and marks the sprite dirty.
    s->set_flipX(true);
    EXPECT_FALSE(s->dirty);
    s->set_flipX(false);
    EXPECT_TRUE(s->dirty);
}

TEST_P(PixSpriteTest, FlipsCombineFrameSpriteAndAnimation) {
    auto s = make<PixSprite>();
    s->loadGraphic(bitmapOf(40, 10), true, 10, 10);
    EXPECT_FALSE(s->checkFlipX());
    s->set_flipX(true);
    EXPECT_TRUE(s->checkFlipX());
    // The last two arguments are the animation's own flips, here across but not down.
    s->animation->add("mirrored", std::vector<int>{0, 1}, 10, true, true, false);
    s->animation->play("mirrored");
    // The flips combine as an exclusive or: the sprite's and the animation's cancel out across.
    // Down, the frame's flip below is the one that is set, so it shows.
    EXPECT_FALSE(s->checkFlipX());
    EXPECT_FALSE(s->checkFlipY());
    s->_frame->flipY = true;
    EXPECT_TRUE(s->checkFlipY());
}

TEST_P(PixSpriteTest, SetFramesNoneKeepsSizesAndReleasesTheGraphic) {
    auto s = make<PixSprite>();
    s->loadGraphic(bitmapOf(30, 10), true, 10, 10);
    // The sprite drops its own pointer in set_frames, so the test needs this one to read the count
    // afterwards.
    auto g = s->graphic;
    g->persist = true;  // keep it readable in the cache for the count
    s->set_frames(nullptr);
    EXPECT_EQ(s->frames, nullptr);
    EXPECT_EQ(s->frame, nullptr);
    EXPECT_EQ(s->graphic, nullptr);
    EXPECT_EQ(g->get_useCount(), 0);
    // Sizes and frame count are left from the last frames: 30 / 10 = 3 frames of 10 x 10. Code
    // that wants to know whether there is a picture must look at frames or graphic, not at the
    // sizes.
    EXPECT_EQ(s->numFrames, 3);
    EXPECT_EQ(s->frameWidth, 10);
    EXPECT_EQ(s->frameHeight, 10);
    g->persist = false;
}

TEST_P(PixSpriteTest, GraphicUseCounts) {
    auto bitmap = bitmapOf(16, 16);
    auto a = make<PixSprite>(0, 0, bitmap);
    auto b = make<PixSprite>(0, 0, bitmap);
    // Kept apart from the sprites, because destroy clears their graphic while the counts are still
    // to be read.
    auto g = a->graphic;
    ASSERT_EQ(g, b->graphic);
    EXPECT_EQ(g->get_useCount(), 2);
    a->loadGraphic(bitmap);  // the same graphic again: no second use
    EXPECT_EQ(g->get_useCount(), 2);
    a->destroy();
    // Destroying one user takes away one use, and the graphic stays for the other sprite. The
    // destroyed sprite has null members such as offset and animation, so it must not be used as a
    // normal sprite again.
    EXPECT_EQ(g->get_useCount(), 1);
    EXPECT_EQ(a->graphic, nullptr);
    EXPECT_EQ(a->offset, nullptr);
    EXPECT_EQ(a->animation, nullptr);
    b->destroy();
    EXPECT_EQ(g->get_useCount(), 0);
    // Unused and not persistent: gone from the cache.
    EXPECT_FALSE(PixG::bitmap->findKeyForBitmap(bitmap).has_value());
}

TEST_P(PixSpriteTest, PixelsSetterFindsOrAddsTheGraphic) {
    auto bitmap = bitmapOf(12, 7);
    auto s = make<PixSprite>();
    EXPECT_EQ(s->set_pixels(bitmap), bitmap);
    ASSERT_NE(s->graphic, nullptr);
    EXPECT_EQ(s->graphic->bitmap, bitmap);
    EXPECT_EQ(s->graphic->get_useCount(), 1);
    EXPECT_EQ(s->frameWidth, 12);
    auto other = make<PixSprite>();
    // The second sprite finds the graphic already made for this bitmap instead of adding another,
    // so the count goes to 2.
    other->set_pixels(bitmap);
    EXPECT_EQ(other->graphic, s->graphic);
    EXPECT_EQ(s->graphic->get_useCount(), 2);
}

TEST_P(PixSpriteTest, SetFramesKeepsAnimations) {
    auto s = make<PixSprite>();
    s->loadGraphic(bitmapOf(40, 10), true, 10, 10);
    s->animation->add("walk", std::vector<int>{1, 2, 3}, 10);
    // The last argument is a position in the animation's list, not in the sheet: entry 2 of {1, 2,
    // 3} is sheet frame 3.
    s->animation->play("walk", false, false, 2);
    EXPECT_EQ(s->animation->frameIndex, 3);
    auto other = make<PixSprite>();
    other->loadGraphic(bitmapOf(40, 10, 0xFF00FF00), true, 10, 10);
    // The animation holds frame numbers, so it can go on over another sheet: it stays at entry 2
    // and now shows frame 3 of the new frames. The new sheet has four frames as well, so the
    // numbers remain valid.
    s->setFrames(other->frames);
    EXPECT_EQ(s->frames, other->frames);
    ASSERT_NE(s->animation->getByName("walk"), nullptr);
    EXPECT_EQ(s->animation->get_name(), std::optional<std::string>("walk"));
    EXPECT_EQ(s->animation->_curAnim->curFrame, 2);
    EXPECT_EQ(s->frame, other->frames->frames[3]);
    // Without keeping them the animations go.
    s->setFrames(other->frames, false);
    EXPECT_EQ(s->animation->getByName("walk"), nullptr);
    EXPECT_FALSE(s->animation->get_name().has_value());
}

TEST_P(PixSpriteTest, CloneSharesFramesAnimationsAndClipButNotLooks) {
    auto s = make<PixSprite>(50, 60);
    s->loadGraphic(bitmapOf(40, 10), true, 10, 10);
    s->animation->add("idle", {0, 1}, 5);
    s->animation->play("idle");
    s->scale->set(3, 3);
    s->set_color(0xFF0000);
    auto clip = PixRect::get(0, 0, 5, 5);
    s->set_clipRect(clip);
    auto c = s->clone();
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);
    EXPECT_EQ(c->scale->x, 1);
    EXPECT_EQ(static_cast<uint32_t>(c->color), 0xFFFFFFu);
    EXPECT_EQ(c->frames, s->frames);
    // Both sprites point to the same rectangle object, so a change made inside it is seen through
    // either one.
    EXPECT_EQ(c->clipRect, clip);
    ASSERT_NE(c->animation->getByName("idle"), nullptr);
    EXPECT_EQ(c->animation->get_name(), std::optional<std::string>("idle"));
    // The clone counts as a user of its own, which keeps the graphic alive if the first sprite is
    // destroyed.
    EXPECT_EQ(c->graphic->get_useCount(), 2);
}

TEST_P(PixSpriteTest, AlphaAndColour) {
    auto s = make<PixSprite>();
    s->makeGraphic(4, 4, 0xFFFFFFFF, true);
    // The setter returns the value it stored after clamping to 0..1, not the one it was given.
    EXPECT_EQ(s->set_alpha(1.5), 1);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_EQ(s->set_alpha(-1), 0);
    EXPECT_EQ(s->alpha, 0);
    s->set_alpha(1);
    s->dirty = false;
    s->set_alpha(1);  // the current value changes nothing
    EXPECT_FALSE(s->dirty);

    s->set_color(0xFF0000);
    EXPECT_TRUE(s->useColorTransform);
    EXPECT_EQ(s->colorTransform->redMultiplier, 1);
    EXPECT_EQ(s->colorTransform->greenMultiplier, 0);
    EXPECT_EQ(s->colorTransform->blueMultiplier, 0);
    EXPECT_EQ(s->colorTransform->alphaMultiplier, 1);
    // White at full alpha would change no pixel, so the transform is switched off and its
    // multipliers go back to 1.
    s->set_color(0xFFFFFF);
    EXPECT_FALSE(s->useColorTransform);
    EXPECT_EQ(s->colorTransform->greenMultiplier, 1);
    // The colour is white here too, but its top byte is set, so it differs from plain 0xFFFFFF and
    // the transform is switched on.
    s->set_color(0xFFFFFFFF);
    EXPECT_TRUE(s->useColorTransform);

    s->set_color(0xFFFFFF);
    // The multipliers are turned back into a colour: 0.5 * 255 = 127.5 is rounded up to 128, or
    // 0x80, in each channel.
    s->setColorTransform(0.5, 0.5, 0.5);
    EXPECT_EQ(static_cast<uint32_t>(s->color), 0x808080u);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_TRUE(s->useColorTransform);
    // An offset is enough to need the transform, even with the multipliers at 1.
    s->setColorTransform(1, 1, 1, 1, 10);
    EXPECT_TRUE(s->useColorTransform);
    EXPECT_EQ(s->colorTransform->redOffset, 10);
    // The last argument is the alpha offset. On its own it does not switch the transform on,
    // unlike the red offset above.
    s->setColorTransform(1, 1, 1, 1, 0, 0, 0, 40);
    EXPECT_FALSE(s->useColorTransform);
}

TEST_P(PixSpriteTest, BakedFramePixelsCarryFlipsAndColour) {
    // Two 2 x 1 frames: red then blue, and green then green.
    auto bitmap = std::make_shared<displaykit::BitmapData>(2, 2, true, 0xFF00FF00);
    bitmap->setPixel32(0, 0, 0xFFFF0000);
    bitmap->setPixel32(1, 0, 0xFF0000FF);
    auto s = make<PixSprite>();
    s->loadGraphic(bitmap, true, 2, 1);
    s->set_flipX(true);
    s->set_color(0xFFFF00);
    // Blit mode bakes without being asked; this call is what makes tile mode bake too.
    s->set_useFramePixels(true);
    s->drawFrame(true);
    ASSERT_NE(s->framePixels, nullptr);
    // The flip turns red, blue into blue, red, and the yellow tint has no blue: the first pixel
    // becomes black and the second stays red. Alpha is kept in both.
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF000000u) << std::hex << s->framePixels->getPixel32(0, 0);
    EXPECT_EQ(s->framePixels->getPixel32(1, 0), 0xFFFF0000u) << std::hex << s->framePixels->getPixel32(1, 0);
    if (!GetParam()) {
        // Tile mode draws the baked pixels through an uncached graphic of them.
        ASSERT_NE(s->_frameGraphic, nullptr);
        EXPECT_EQ(s->_frameGraphic->bitmap, s->framePixels);
        EXPECT_FALSE(s->_frameGraphic->key.has_value());
        EXPECT_EQ(s->_frame->get_parent(), s->_frameGraphic);
    }
    // Another frame is baked afresh.
    s->animation->set_frameIndex(1);
    s->drawFrame(true);
    ASSERT_NE(s->framePixels, nullptr);
    EXPECT_EQ(s->framePixels->get_width(), 2);
    // Flip and tint apply again but leave no mark: both pixels are the same green, and yellow
    // keeps green whole. A leftover of the first frame would show black here.
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF00FF00u) << std::hex << s->framePixels->getPixel32(0, 0);
    if (!GetParam()) {
        EXPECT_EQ(s->_frameGraphic->bitmap, s->framePixels);
    }
}

TEST_P(PixSpriteTest, AngleSetterMarksTheTrigStale) {
    auto s = make<PixSprite>();
    // Sine and cosine are worked out on demand. This call brings them up to date and clears the
    // stale flag.
    s->updateTrig();
    EXPECT_FALSE(s->_angleChanged);
    EXPECT_EQ(s->_cosAngle, 1);
    s->set_angle(90);
    EXPECT_TRUE(s->_angleChanged);
    s->updateTrig();
    EXPECT_NEAR(s->_sinAngle, 1, 1e-12);
    EXPECT_NEAR(s->_cosAngle, 0, 1e-12);
    // The angle is the same as before, so the stored sine and cosine stay valid.
    s->set_angle(90);
    EXPECT_FALSE(s->_angleChanged);
}

TEST_P(PixSpriteTest, MotionThenAnimation) {
    auto s = make<PixSprite>();
    s->loadGraphic(bitmapOf(40, 10), true, 10, 10);
    s->animation->add("run", std::vector<int>{0, 1, 2, 3}, 10);
    s->animation->play("run");
    s->velocity->set(10, 0);
    // One step of 0.15 s moves the sprite by 10 * 0.15 = 1.5. At 10 frames a second an animation
    // frame lasts 0.1 s, so the same step passes one frame change, from 0 to 1.
    s->update(0.15);
    EXPECT_DOUBLE_EQ(s->x, 1.5);
    EXPECT_EQ(s->animation->frameIndex, 1);
    EXPECT_EQ(s->frame, s->frames->frames[1]);
}

// --- Pre-rotated sheets

TEST_P(PixSpriteTest, RotatedGraphicSheet) {
    auto brush = bitmapOf(32, 16);
    auto s = make<PixSprite>();
    s->loadRotatedGraphic(brush, 8);
    ASSERT_NE(s->graphic, nullptr);
    const std::string key = *s->graphic->key;
    ASSERT_GE(key.size(), 8u);
    // The key ends with the number of rotations and the buffer flag, so sheets that differ in
    // either get different cache entries.
    EXPECT_EQ(key.substr(key.size() - 8), ":8:false");
    // The angle between tiles is 360 / 8 = 45. A tile is a square on the brush's longer side, 32,
    // so the 32 x 16 brush has room in it when turned by a quarter.
    EXPECT_EQ(s->bakedRotationAngle, 45);
    EXPECT_EQ(s->frameWidth, 32);
    EXPECT_EQ(s->frameHeight, 32);
    EXPECT_EQ(s->numFrames, 8);  // 4 columns by 2 rows of 32 x 32
    ASSERT_NE(s->animation->_prerotated, nullptr);
    EXPECT_EQ(s->animation->_prerotated->rotations, 8);
    EXPECT_EQ(s->graphic->width, 32 * 4);
    EXPECT_EQ(s->graphic->height, 32 * 2);

    auto second = make<PixSprite>();
    // The same brush and settings give the same key, so the sheet is found in the cache and not
    // painted again.
    second->loadRotatedGraphic(brush, 8);
    EXPECT_EQ(second->graphic, s->graphic);

    auto buffered = make<PixSprite>();
    // The last argument asks for a buffered tile, half as large again: 32 * 1.5 = 48. The hitbox
    // keeps the brush's 32 x 16, and the offset centres it in the tile: (48 - 32) / 2 = 8 and (48
    // - 16) / 2 = 16.
    buffered->loadRotatedGraphic(brush, 8, -1, false, true);
    EXPECT_EQ(buffered->frameWidth, 48);
    EXPECT_EQ(buffered->frameHeight, 48);
    EXPECT_EQ(buffered->get_width(), 32);
    EXPECT_EQ(buffered->get_height(), 16);
    EXPECT_EQ(buffered->offset->x, 8);
    EXPECT_EQ(buffered->offset->y, 16);
    EXPECT_NE(buffered->graphic, s->graphic);
    const std::string bufferedKey = *buffered->graphic->key;
    EXPECT_EQ(bufferedKey.substr(bufferedKey.size() - 7), ":8:true");
}

TEST_P(PixSpriteTest, RotatedGraphicFromOneFrameOfAStrip) {
    auto strip = bitmapOf(64, 16);
    for (int x = 16; x < 32; ++x) strip->setPixel32(x, 0, 0xFF00FF00);  // frame 1 has a green top row
    auto s = make<PixSprite>();
    // The strip holds 64 / 16 = 4 square frames, so frame 5 wraps round to 5 % 4 = 1. The key
    // carries this wrapped number ahead of the rotations.
    s->loadRotatedGraphic(strip, 4, 5);
    const std::string key = *s->graphic->key;
    EXPECT_EQ(key.substr(key.size() - 10), ":1:4:false");
    // Tile 0 is frame 1 unrotated.
    EXPECT_EQ(s->graphic->bitmap->getPixel32(8, 0), 0xFF00FF00u);
    // Below its top row the frame is still red, so the tile holds the frame's own rows and not a
    // plain green fill.
    EXPECT_EQ(s->graphic->bitmap->getPixel32(8, 8), 0xFFFF0000u);
}

TEST_P(PixSpriteTest, RotatedGraphicCountsAreClamped) {
    // A bitmap narrower than it is tall still holds one frame.
    auto narrow = make<PixSprite>();
    // 8 / 16 gives no whole square frame, so the count is raised to 1 and frame 3 wraps to 0.
    // Without that the wrap would divide by zero.
    narrow->loadRotatedGraphic(bitmapOf(8, 16), 4, 3);
    const std::string key = *narrow->graphic->key;
    EXPECT_EQ(key.substr(key.size() - 10), ":0:4:false");
    EXPECT_EQ(narrow->frameWidth, 16);
    // No rotations means one unrotated tile.
    auto none = make<PixSprite>();
    none->loadRotatedGraphic(bitmapOf(10, 10), 0);
    // The count is raised to 1 before the division, which gives 360 / 1 = 360 and leaves tile 0 as
    // the choice for the angle set below.
    EXPECT_EQ(none->bakedRotationAngle, 360);
    EXPECT_EQ(none->numFrames, 1);
    none->set_angle(123);
    EXPECT_EQ(none->animation->frameIndex, 0);
}

TEST_P(PixSpriteTest, RotatedSpritePicksItsTileFromTheAngle) {
    auto s = make<PixSprite>();
    s->loadRotatedGraphic(bitmapOf(10, 10), 16);
    // Tiles are 360 / 16 = 22.5 degrees apart and the nearest one is shown: 34 / 22.5 is about 1.5
    // and rounds up to tile 2. Likewise -10 lies nearer to 0 than to a full step back, so tile 0
    // is shown.
    s->set_angle(34);
    EXPECT_EQ(s->animation->frameIndex, 2);
    EXPECT_EQ(s->frame, s->frames->frames[2]);
    s->set_angle(-10);
    EXPECT_EQ(s->frame, s->frames->frames[0]);
    // Drawing stays upright: the hitbox is the tile.
    EXPECT_EQ(s->get_width(), 10);
}

TEST_P(PixSpriteTest, RotatedFrameIsPaintedOnceAndCached) {
    auto sheet = make<PixSprite>();
    sheet->loadGraphic(bitmapOf(20, 10), true, 10, 10);
    auto frame = sheet->frames->frames[1];
    auto s = make<PixSprite>();
    s->loadRotatedFrame(frame, 4);
    // The key joins the source sheet's key and the frame's rectangle, so two frames of one sheet
    // cannot be taken for each other.
    const std::string expected = *sheet->graphic->key + ":" + frame->frame->toString();
    EXPECT_NE(PixG::bitmap->get(expected), nullptr);
    EXPECT_EQ(s->frameWidth, 10);
    EXPECT_EQ(s->bakedRotationAngle, 90);
}

TEST_P(PixSpriteTest, LoadGraphicFromSpriteKeepsTheBakedAngle) {
    auto s = make<PixSprite>();
    s->loadRotatedGraphic(bitmapOf(20, 10), 8, -1, false, true);
    auto copy = make<PixSprite>();
    copy->loadGraphicFromSprite(s);
    EXPECT_EQ(copy->bakedRotationAngle, 45);
    EXPECT_EQ(copy->get_width(), 20);
    EXPECT_EQ(copy->get_height(), 10);
    // The copy takes over the buffered layout: the tile is 20 * 1.5 = 30 wide, so the offset is
    // (30 - 20) / 2 = 5 around a hitbox of the brush's size.
    EXPECT_EQ(copy->offset->x, 5);
    // The copy has its own animation controller, which needs the pre-rotated animation as well in
    // order to choose a tile from the angle.
    ASSERT_NE(copy->animation->_prerotated, nullptr);
    EXPECT_EQ(copy->animation->_prerotated->baked, 45);
}
