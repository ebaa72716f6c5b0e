/*
 * Checks pixel-exact hits between two sprites, hits of one point on a sprite, and the four walls
 * built around a camera's view. The helpers make solid blocks and bare cameras with known
 * positions, so each expected result can be worked out by hand. Point checks depend on the static
 * render flags and rotated checks leave bitmaps in a static pool; the fixture therefore restores
 * the flags and empties the pool around each test.
 */
#include <gtest/gtest.h>

#include "PixBitmapDataPool.h"
#include "PixCamera.h"
#include "PixCollision.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixTileblock.h"
#include "PixTypedGroup.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
using SpritePtr = std::shared_ptr<PixSprite>;

// The top byte of color is the alpha that the tolerance is compared with, so the default block is
// fully opaque.
SpritePtr block(double x, double y, int w = 10, int h = 10, uint32_t color = 0xFFFFFFFF) {
    auto s = make<PixSprite>(x, y);
    s->makeGraphic(w, h, PixColor(color), true);
    return s;
}

// Fills in the fields directly, including a scroll point of its own that a test may move without
// touching another camera.
std::shared_ptr<PixCamera> camera(double x, double y, int w, int h) {
    auto c = std::make_shared<PixCamera>();
    c->x = x;
    c->y = y;
    c->width = w;
    c->height = h;
    c->scroll = std::make_shared<PixPoint>();
    return c;
}

class PixCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedTile = PixG::renderTile;
        savedBlit = PixG::renderBlit;
        // One test counts the pooled bitmaps, so leftovers from earlier work would spoil its
        // numbers.
        PixBitmapDataPool::clear();
    }
    void TearDown() override {
        PixG::renderTile = savedTile;
        PixG::renderBlit = savedBlit;
        PixBitmapDataPool::clear();
    }
    bool savedTile = false, savedBlit = false;
    // GoogleTest builds a new fixture object for each test, so a scroll set in one test does not
    // reach the next.
    std::shared_ptr<PixCamera> cam = camera(0, 0, 640, 480);
};
}  // namespace

TEST_F(PixCollisionTest, UnrotatedSpritesNeedAWholePixelOfOverlap) {
    auto a = block(0, 0);
    // The first block covers x from 0 to 10. A block at 9 shares one full pixel column, at 9.5
    // just half of one, which does not count, and at 10 nothing, so even tolerance 0 fails there.
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(a, block(9, 0), 255, cam));
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(a, block(9.5, 0), 255, cam));
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(a, block(10, 0), 0, cam));
    EXPECT_EQ(PixBitmapDataPool::length, 0);
}

TEST_F(PixCollisionTest, ToleranceDecidesOverTheAlphaOfBothFrames) {
    auto clearA = block(0, 0, 10, 10, 0x00000000);
    auto clearB = block(5, 5, 10, 10, 0x00000000);
    // A pixel counts when its alpha is at least the tolerance, so clear pixels pass at 0 and fail
    // at 1. At 256 no 8-bit alpha can pass.
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(clearA, clearB, 0, cam));
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(clearA, clearB, 1, cam));
    auto solidA = block(0, 0);
    auto solidB = block(5, 5);
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(solidA, solidB, 256, cam));
    auto halfA = block(0, 0, 10, 10, 0x80FFFFFF);
    // 0x80 is 128, so the half-clear block passes at 128 and fails at 129 although the other block
    // is opaque: both pixels must reach the tolerance.
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(halfA, solidB, 128, cam));
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(halfA, solidB, 129, cam));
}

TEST_F(PixCollisionTest, OnlyTheOverlapsOpaquePixelsCount) {
    // A 3 x 1 overlap: the one opaque pixel is found whether it is even or odd.
    for (int opaque = 0; opaque < 3; opaque++) {
        auto a = block(0, 0, 3, 1, 0x00000000);
        a->get_pixels()->setPixel32(opaque, 0, 0xFFFFFFFF);
        // setPixel32 changed the bitmap directly, so the sprite is told by hand that its graphic
        // changed.
        a->dirty = true;
        auto b = block(0, 0, 3, 1);
        EXPECT_TRUE(PixCollision::pixelPerfectCheck(a, b, 255, cam)) << opaque;
    }
    // An opaque corner outside the overlap does not count.
    auto a = block(0, 0, 10, 10, 0x00000000);
    a->get_pixels()->setPixel32(0, 0, 0xFFFFFFFF);
    a->dirty = true;
    // The overlap starts at (1, 1) and leaves out the opaque pixel at (0, 0); the 1 x 1 block on
    // the next line overlaps exactly that pixel.
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(a, block(1, 1), 1, cam));
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(a, block(0, 0, 1, 1), 1, cam));
}

TEST_F(PixCollisionTest, CameraScrollMovesSpritesByTheirScrollFactor) {
    cam->scroll->set(5, 0);
    auto fixed = block(0, 0);
    fixed->scrollFactor->set(0, 0);
    auto scrolled = block(14, 0);
    // With factor 0 the first block stays at 0 to 10, and the other appears at 14 - 5 = 9, one
    // column inside it. With factor 1 the first moves to -5 to 5 and the hit is lost, until a
    // block at 9 - 5 = 4 meets it again.
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(fixed, scrolled, 255, cam));
    fixed->scrollFactor->set(1, 1);
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(fixed, scrolled, 255, cam));
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(fixed, block(9, 0), 255, cam));
}

TEST_F(PixCollisionTest, RotatedSpritesAreTestedOnRotatedCopiesFromThePool) {
    auto a = block(0, 0);
    a->origin->set(5, 5);
    // Turned about its centre, the square reaches 5 * sqrt(2), about 7.07, to each side. Its right
    // corner is near x 12.07, past the other block's edge at 11.
    a->set_angle(45);
    auto b = block(11, 0);
    b->origin->set(5, 5);
    // Unrotated they would not touch; the turned square reaches past x 10.
    EXPECT_TRUE(PixCollision::pixelPerfectCheck(a, b, 255, cam));
    // Two bitmaps lie in the pool afterwards, even though just one of the sprites was turned.
    EXPECT_EQ(PixBitmapDataPool::length, 2);

    // Far apart along the diagonal: the bounding squares overlap, the pixels do not.
    auto c = block(0, 0);
    c->origin->set(5, 5);
    c->set_angle(45);
    auto d = block(12, 12);
    d->origin->set(5, 5);
    d->set_angle(45);
    // The centres are 12 * sqrt(2), about 17, apart, and each turned square extends 5 along that
    // diagonal, which leaves a gap of about 7.
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(c, d, 255, cam));

    auto e = block(0, 0);
    e->origin->set(0, 0);
    e->set_angle(30);
    EXPECT_FALSE(PixCollision::pixelPerfectCheck(e, block(0, 0), 1, cam));
}

TEST_F(PixCollisionTest, PointCheckReadsThePixelUnderThePoint) {
    PixG::renderTile = false;
    PixG::renderBlit = true;
    auto s = block(10, 10, 16, 16);
    EXPECT_TRUE(PixCollision::pixelPerfectPointCheck(10, 10, s));
    EXPECT_TRUE(PixCollision::pixelPerfectPointCheck(25, 25, s, 255));
    EXPECT_FALSE(PixCollision::pixelPerfectPointCheck(26, 26, s, 1));
    // The block's last pixel is at 25, so 26 is just past it. That point is not turned away
    // outright: it passes at 0 and fails at 1, as a clear pixel would. A point left of the block
    // fails even at 0.
    EXPECT_TRUE(PixCollision::pixelPerfectPointCheck(26, 26, s, 0));
    EXPECT_FALSE(PixCollision::pixelPerfectPointCheck(9, 12, s, 0));
}

TEST_F(PixCollisionTest, PointCheckInTileModeScalesBySpriteAlpha) {
    PixG::renderTile = true;
    PixG::renderBlit = false;
    auto s = block(0, 0, 4, 4);
    // Written directly, so the frame itself keeps alpha 255 and only the check scales it.
    s->alpha = 0.5;
    // 255 * 0.5 is 127.5, which lies between the two tolerances tried here.
    EXPECT_TRUE(PixCollision::pixelPerfectPointCheck(1, 1, s, 127));
    EXPECT_FALSE(PixCollision::pixelPerfectPointCheck(1, 1, s, 128));
}

TEST_F(PixCollisionTest, CameraWallsFrameTheViewOutsideOrInside) {
    struct Rect {
        double x, y, w, h;
    };
    auto expectWalls = [](const std::shared_ptr<PixTypedGroup<PixTileblock>>& walls,
                          const std::vector<Rect>& want) {
        // Guards the indexing below. A failed ASSERT leaves only this lambda, so the calls after
        // it still run.
        ASSERT_EQ(walls->length, 4);
        for (int i = 0; i < 4; i++) {
            auto wall = walls->members[i];
            EXPECT_EQ(wall->x, want[i].x) << i;
            EXPECT_EQ(wall->y, want[i].y) << i;
            EXPECT_EQ(wall->get_width(), want[i].w) << i;
            EXPECT_EQ(wall->get_height(), want[i].h) << i;
            EXPECT_FALSE(wall->active);
            EXPECT_TRUE(wall->immovable);
            EXPECT_FALSE(wall->moves);
        }
    };
    // Walls come in the order left, right, top, bottom. Outside the view, top and bottom are 640 +
    // 2 * 16 = 672 wide, and the side walls are 480 - 2 * 16 = 448 high.
    expectWalls(PixCollision::createCameraWall(cam, true, 16),
                {{-16, 16, 16, 448}, {640, 16, 16, 448}, {-16, -16, 672, 16}, {-16, 480, 672, 16}});
    // Inside the view the walls start at 640 - 16 = 624 and 480 - 16 = 464, and the top and bottom
    // keep the view's own width.
    expectWalls(PixCollision::createCameraWall(cam, false, 16),
                {{0, 16, 16, 448}, {624, 16, 16, 448}, {0, 0, 640, 16}, {0, 464, 640, 16}});
    // Moving the camera down by 100 adds 100 to each y, as in 16 + 100 = 116, and leaves x and the
    // sizes alone.
    expectWalls(PixCollision::createCameraWall(camera(0, 100, 640, 480), true, 16),
                {{-16, 116, 16, 448}, {640, 116, 16, 448}, {-16, 84, 672, 16}, {-16, 580, 672, 16}});
}

TEST_F(PixCollisionTest, CameraWallsCanSetTheWorldBounds) {
    ASSERT_NE(PixG::worldBounds, nullptr);
    // The world bounds are static and the fixture does not restore them, so this test keeps a
    // pooled copy, writes it back at the end and returns it to the pool.
    auto saved = PixG::worldBounds->copyTo(PixRect::get());
    PixCollision::createCameraWall(cam, true, 16, false);
    EXPECT_EQ(PixG::worldBounds->width, saved->width);
    PixCollision::createCameraWall(cam, true, 16, true);
    // Outer walls widen the bounds by one thickness on each side: 640 + 32 = 672 and 480 + 32 =
    // 512. Inner walls leave them at the view's size.
    EXPECT_EQ(PixG::worldBounds->x, -16);
    EXPECT_EQ(PixG::worldBounds->y, -16);
    EXPECT_EQ(PixG::worldBounds->width, 672);
    EXPECT_EQ(PixG::worldBounds->height, 512);
    PixCollision::createCameraWall(cam, false, 16, true);
    EXPECT_EQ(PixG::worldBounds->x, 0);
    EXPECT_EQ(PixG::worldBounds->width, 640);
    EXPECT_EQ(PixG::worldBounds->height, 480);
    PixG::worldBounds->set(saved->x, saved->y, saved->width, saved->height);
    saved->put();
}
