// The camera's geometry (view offsets, zoom, scroll bounds, the display tree's
// placement), following and the flash, fade and shake effects.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestSupport.h"
#include "PixObject.h"
#include "PixRandom.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace cameratest;

namespace {
// Checks a camera by calling its setters, follow and effect methods directly, then reading its
// public fields, its display tree or what it drew. Size and zoom fix the view offsets, and scroll
// bounds, following, hit tests and the effect overlay work from these. Following moves the scroll
// towards a target through a dead zone, and effects advance with the seconds given to update.
// Expected values assume a 1280x720 game stepped 120 times a second, so a one-second effect takes
// about 120 updates. The tests use tile mode, where a canvas shows the picture, except the last
// one, which switches to blit mode and its pixel buffer.
class PixCameraTest : public CameraTest {};
}  // namespace

TEST_F(PixCameraTest, DefaultCameraCoversTheGame) {
    auto c = make<PixCamera>();
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);
    EXPECT_EQ(c->width, 1280);
    EXPECT_EQ(c->height, 720);
    EXPECT_EQ(c->zoom, 1);
    EXPECT_EQ(c->initialZoom, 1);
    EXPECT_EQ(c->viewOffsetX, 0);
    EXPECT_EQ(c->viewOffsetY, 0);
    EXPECT_EQ(c->viewOffsetWidth, 1280);
    EXPECT_EQ(c->viewWidth, 1280);
    EXPECT_EQ(c->viewOffsetHeight, 720);
    EXPECT_EQ(c->viewHeight, 720);
    EXPECT_EQ(c->scroll->x, 0);
    EXPECT_EQ(static_cast<uint32_t>(c->color), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(c->bgColor), 0xFF000000u)
        << "the front end's colour without a main camera";
    EXPECT_DOUBLE_EQ(c->followLerp, 0.5) << "60 / 120 updates a second";
    EXPECT_FALSE(c->pixelPerfectRender);
}

TEST_F(PixCameraTest, ZoomNarrowsOrWidensTheVisiblePartAboutTheCentre) {
    struct Case {
        double zoom;
        double offsetX, offsetWidth, viewWidth, offsetY, viewHeight;
    };
    // The visible size is the camera size divided by the zoom, and half of what is lost becomes
    // the offset. Zoom 2 gives 1280 / 2 = 640 visible, an offset of (1280 - 640) / 2 = 320 and a
    // far edge at 320 + 640 = 960. Zooming out makes the offset negative: (1280 - 2560) / 2 =
    // -640.
    const Case cases[] = {
        {2, 320, 960, 640, 180, 360},
        {0.5, -640, 1920, 2560, -360, 1440},
        {1, 0, 1280, 1280, 0, 720},
    };
    auto c = make<PixCamera>();
    for (const auto& k : cases) {
        c->set_zoom(k.zoom);
        EXPECT_EQ(c->viewOffsetX, k.offsetX) << k.zoom;
        EXPECT_EQ(c->viewOffsetWidth, k.offsetWidth) << k.zoom;
        EXPECT_EQ(c->viewWidth, k.viewWidth) << k.zoom;
        EXPECT_EQ(c->viewOffsetY, k.offsetY) << k.zoom;
        EXPECT_EQ(c->viewHeight, k.viewHeight) << k.zoom;
        EXPECT_EQ(c->scaleX, k.zoom);
        EXPECT_EQ(c->scaleY, k.zoom);
    }
    // The default zoom is static, so it also reaches cameras made later; the next camera passes
    // its zoom explicitly and does not depend on it.
    PixCamera::defaultZoom = 3;
    EXPECT_EQ(c->set_zoom(0), 3) << "0 stands for the default zoom";
    EXPECT_EQ(c->zoom, 3);
    EXPECT_EQ(c->initialZoom, 1) << "fixed at construction";

    // A camera made at zoom 2 shows its own size at that zoom.
    auto zoomed = make<PixCamera>(0, 0, 640, 360, 2);
    // Offsets depend on the zoom relative to the initial zoom. Here both are 2, so nothing is cut
    // off and all 640 units stay visible.
    EXPECT_EQ(zoomed->initialZoom, 2);
    EXPECT_EQ(zoomed->viewOffsetX, 0);
    EXPECT_EQ(zoomed->viewWidth, 640);
}

TEST_F(PixCameraTest, SizeSettersIgnoreNonPositiveAndUnchangedSizes) {
    auto c = make<PixCamera>();
    int resized = 0;
    // The callback holds a reference to the local counter, so it has to be detached before the
    // test returns.
    PixG::cameras->cameraResized.add(
        PixCallback<void(std::shared_ptr<PixCamera>)>([&resized](std::shared_ptr<PixCamera>) { resized++; }));
    for (int w : {0, -5, 1280}) {
        // The setter hands back its argument even when it ignores it, so the return value does not
        // tell whether the width changed.
        EXPECT_EQ(c->set_width(w), w);
        EXPECT_EQ(c->width, 1280);
    }
    EXPECT_EQ(resized, 0);
    c->setSize(800);
    EXPECT_EQ(c->width, 800);
    EXPECT_EQ(c->height, 720) << "a missing height leaves the height alone";
    EXPECT_EQ(resized, 1);
    c->set_zoom(2);
    // At width 800 and zoom 2, 400 units stay visible, leaving (800 - 400) / 2 = 200 on each side.
    EXPECT_EQ(c->viewOffsetX, 200);
    EXPECT_EQ(resized, 2) << "a change of scale is a resize too";
    PixG::cameras->cameraResized.removeAll();
}

TEST_F(PixCameraTest, ScrollBoundsClampAndTheUpperBoundWins) {
    auto c = make<PixCamera>();
    for (double start : {-5000.0, -280.0, 0.0, 500.0, 5000.0}) {
        c->scroll->set(start, 0);
        // Setting bounds clamps the scroll at once, with no update in between. The lower limit is
        // 0 and the upper one 1000 - 1280 = -280, so they contradict each other. Whatever the
        // start, the result is -280: the upper limit has to be applied last, or a start of -5000
        // would end at 0.
        c->setScrollBounds(0, 1000, std::nullopt, std::nullopt);
        EXPECT_EQ(c->scroll->x, -280) << "bounds narrower than the view, from " << start;
        EXPECT_EQ(c->scroll->y, 0) << "absent bounds do not clamp";
    }
    // At zoom 2 the visible part reaches the bounds: [-320, 1000 + 320 - 1280].
    c->set_zoom(2);
    // The limits hold for what is visible, not for the camera's full size. At scroll -320 the left
    // visible edge is at world -320 + 320 = 0, and at scroll 40 the right one is at 40 + 960 =
    // 1000.
    c->scroll->set(-1000, 0);
    c->updateScroll();
    EXPECT_EQ(c->scroll->x, -320);
    c->scroll->set(1000, 0);
    c->updateScroll();
    EXPECT_EQ(c->scroll->x, 40);
    c->scroll->set(0, 0);
    c->updateScroll();
    EXPECT_EQ(c->scroll->x, 0);

    // The last argument also copies the rectangle into the global world bounds. The stored maximum
    // is the far edge of the rectangle, not the largest scroll value.
    c->setScrollBoundsRect(0, 0, 2000, 1000, true);
    EXPECT_EQ(PixG::worldBounds->width, 2000);
    EXPECT_EQ(PixG::worldBounds->height, 1000);
    EXPECT_EQ(c->maxScrollX, 2000);
    EXPECT_EQ(c->maxScrollY, 1000);
    // Absent values remove the limits set before; they do not mean "leave as it is".
    c->setScrollBounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(c->minScrollX.has_value());
}

TEST_F(PixCameraTest, ContainsPointIsStrictOnEveryEdge) {
    auto c = make<PixCamera>();
    // Zoom 2 leaves 320 to 960 visible across and 180 to 540 down. The cases sit on or just beside
    // these edges, and a box that merely touches an edge counts as outside.
    c->set_zoom(2);
    struct Case {
        double x, y, w, h;
        bool inside;
    };
    const Case cases[] = {
        {960, 10, 0, 0, false},                             // at viewOffsetWidth
        {959.9, 200, 0, 0, true},                           // just inside
        {315, 200, 5, 0, false},                            // right edge on viewOffsetX
        {315, 200, 6, 0, true},   {400, 175, 0, 5, false},  // bottom edge on viewOffsetY
        {400, 540, 0, 0, false},                            // at viewOffsetHeight
    };
    for (const auto& k : cases)
        EXPECT_EQ(c->containsPoint(PixPoint::get(k.x, k.y), k.w, k.h), k.inside) << k.x << "," << k.y;
}

TEST_F(PixCameraTest, DisplayTreeCentresTheRootClipsTheViewAndZoomsTheCanvas) {
    auto c = make<PixCamera>();
    // The root sits at the centre of the view, so its rotation turns the picture about that point.
    // The clip sprite below it is moved back by half the size, which puts its top left corner at
    // 640 - 640 = 0 on the stage.
    EXPECT_EQ(c->flashSprite->get_x(), 640);
    EXPECT_EQ(c->flashSprite->get_y(), 360);
    ASSERT_EQ(c->flashSprite->get_numChildren(), 1);
    EXPECT_EQ(c->flashSprite->getChildAt(0), c->_scrollRect);
    EXPECT_EQ(c->_scrollRect->get_x(), -640);
    EXPECT_EQ(c->_scrollRect->get_y(), -360);
    ASSERT_TRUE(c->_scrollRect->get_scrollRect());
    EXPECT_EQ(*c->_scrollRect->get_scrollRect(), displaykit::Rectangle(0, 0, 1280, 720));
    ASSERT_TRUE(c->canvas);
    EXPECT_EQ(c->_scrollRect->getChildAt(0), c->canvas);
    EXPECT_EQ(c->canvas->get_x(), 0);
    EXPECT_EQ(c->canvas->get_scaleX(), 1);

    c->set_zoom(2);
    // The canvas is shifted by the view offset times the zoom, 320 * 2 = 640 to the left, so that
    // the visible part starts at the clip window's edge.
    EXPECT_EQ(c->canvas->get_x(), -640);
    EXPECT_EQ(c->canvas->get_y(), -360);
    EXPECT_EQ(c->canvas->get_scaleX(), 2);
    EXPECT_EQ(c->canvas->get_scaleY(), 2);
    // Camera-space 320 lands on the clip window's left edge, 960 on its right.
    EXPECT_EQ(c->canvas->get_x() + 320 * 2, 0 - c->_scrollRect->get_x() - 640);
    EXPECT_EQ(c->canvas->get_x() + 960 * 2, 1280);

    // A stage scale of 0.5 halves everything on the stage side.
    PixG::scaleMode->scale->set(0.5, 0.5);
    auto small = make<PixCamera>(100, 40, 400, 200);
    // The position and half the size are both scaled: 100 * 0.5 = 50 plus 400 * 0.5 / 2 = 100.
    // Vertically that is 40 * 0.5 = 20 plus 200 * 0.5 / 2 = 50.
    EXPECT_EQ(small->flashSprite->get_x(), 50 + 100);
    EXPECT_EQ(small->flashSprite->get_y(), 20 + 50);
    EXPECT_EQ(*small->_scrollRect->get_scrollRect(), displaykit::Rectangle(0, 0, 200, 100));
    EXPECT_EQ(small->totalScaleX, 0.5);
    EXPECT_EQ(small->canvas->get_scaleX(), 0.5);

    // Moving the camera moves the root; onResize follows a new stage scale.
    small->setPosition(10, 20);
    EXPECT_EQ(small->flashSprite->get_x(), 5 + 100);
    PixG::scaleMode->scale->set(1, 1);
    // A new stage scale does not reach the camera through the assignment above; onResize has to be
    // called. The update with no elapsed time adds no effect progress, and the root ends at 10 * 1
    // + 400 / 2.
    small->onResize();
    small->update(0);
    EXPECT_EQ(small->flashSprite->get_x(), 10 + 200);
    EXPECT_EQ(small->totalScaleX, 1);
}

TEST_F(PixCameraTest, AppearanceGoesToTheDisplayTree) {
    auto c = make<PixCamera>();
    // The setter returns the value it was given, while the field holds it clamped to 0..1.
    EXPECT_EQ(c->set_alpha(1.5), 1.5);
    EXPECT_EQ(c->alpha, 1);
    c->set_alpha(-0.2);
    EXPECT_EQ(c->alpha, 0);
    c->set_alpha(0.25);
    EXPECT_EQ(c->canvas->get_alpha(), 0.25);

    // Each colour byte becomes a multiplier of byte / 255: 0xFF gives 1, 0x80 gives 128 / 255 and
    // 0 gives 0. The alpha multiplier keeps the 0.25 set just before, so colour and alpha can be
    // set independently.
    c->set_color(0x80FF8000);
    const auto& ct = c->canvas->colorTransform();
    EXPECT_EQ(ct.redMultiplier, 1);
    EXPECT_DOUBLE_EQ(ct.greenMultiplier, 128 / 255.0);
    EXPECT_EQ(ct.blueMultiplier, 0);
    EXPECT_EQ(ct.alphaMultiplier, 0.25) << "the colour's alpha byte is ignored";

    c->set_angle(30);
    EXPECT_EQ(c->flashSprite->get_rotation(), 30);
    c->set_visible(false);
    EXPECT_FALSE(c->flashSprite->get_visible());
    EXPECT_FALSE(c->visible);
}

TEST_F(PixCameraTest, DestroyTakesTheTreeApartAndReturnsThePooledPoints) {
    auto c = make<PixCamera>();
    // Destroy clears the camera's own pointers, so the root and the scroll point are held here to
    // look at them afterwards.
    auto root = c->flashSprite;
    auto scroll = c->scroll;
    // Following builds a dead zone, which gives destroy one more object to release.
    c->follow(make<PixObject>(0, 0, 10, 10));
    c->destroy();
    EXPECT_EQ(root->get_numChildren(), 0);
    EXPECT_EQ(c->flashSprite, nullptr);
    EXPECT_EQ(c->canvas, nullptr);
    EXPECT_EQ(c->scroll, nullptr);
    EXPECT_EQ(c->deadzone, nullptr);
    EXPECT_TRUE(c->target.expired());
    EXPECT_FALSE(c->exists);
    EXPECT_TRUE(scroll->_inPool);
}

// --- Following

TEST_F(PixCameraTest, FollowStylesLayOutTheDeadZone) {
    auto c = make<PixCamera>();
    auto target = make<PixObject>(0, 0, 100, 200);
    struct Case {
        PixCameraFollowStyle style;
        double x, y, w, h;
    };
    // LOCKON takes the target's size: x is (1280 - 100) / 2 = 590, and y is (720 - 200) / 2 = 260
    // less a quarter of 200, so 210. PLATFORMER is 1280 / 8 by 720 / 3, also raised by a quarter
    // of its height: 240 - 60 = 180. The TOPDOWN zones are centred squares with sides of 1280 / 4
    // and 1280 / 8.
    const Case cases[] = {
        {PixCameraFollowStyle::LOCKON, 590, 210, 100, 200},
        {PixCameraFollowStyle::PLATFORMER, 560, 180, 160, 240},
        {PixCameraFollowStyle::TOPDOWN, 480, 200, 320, 320},
        {PixCameraFollowStyle::TOPDOWN_TIGHT, 560, 280, 160, 160},
        {PixCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 1280, 720},
    };
    for (const auto& k : cases) {
        // One camera serves all the cases, so each call also has to replace the zone left by the
        // previous style.
        c->follow(target, k.style);
        ASSERT_TRUE(c->deadzone) << pixEnumName(k.style);
        EXPECT_EQ(c->deadzone->x, k.x) << pixEnumName(k.style);
        EXPECT_EQ(c->deadzone->y, k.y) << pixEnumName(k.style);
        EXPECT_EQ(c->deadzone->width, k.w) << pixEnumName(k.style);
        EXPECT_EQ(c->deadzone->height, k.h) << pixEnumName(k.style);
        EXPECT_EQ(c->style, k.style);
    }
    c->follow(target, PixCameraFollowStyle::NO_DEAD_ZONE);
    EXPECT_EQ(c->deadzone, nullptr);

    // No target: an empty zone at the view's centre, and nothing to follow.
    c->follow(nullptr);
    ASSERT_TRUE(c->deadzone);
    // The default style centres a zone of the target's size. Without a target that size is 0,
    // which leaves x at 1280 / 2.
    EXPECT_EQ(c->deadzone->x, 640);
    EXPECT_EQ(c->deadzone->width, 0);
    EXPECT_TRUE(c->target.expired());
}

TEST_F(PixCameraTest, LockOnPutsTheTargetInItsDeadZone) {
    auto c = make<PixCamera>();
    auto target = make<PixObject>(3000, 1000, 100, 200);
    c->follow(target);
    // The default lerp of 0.5 covers the whole distance in a single step at 120 updates a second,
    // so one update is enough: the scroll lands on 3000 - 590 = 2410 and 1000 - 210 = 790.
    c->update(1.0 / 120);
    EXPECT_EQ(target->x - c->scroll->x, 590);
    EXPECT_EQ(target->y - c->scroll->y, 210) << "a quarter of its height above the centre";

    // The bounds win over following.
    c->setScrollBounds(0, 2000, 0, 1000);
    // Following still asks for 2410 and 790, but the clamp comes after it and cuts them to 720 and
    // 280.
    c->update(1.0 / 120);
    EXPECT_EQ(c->scroll->x, 2000 - 1280);
    EXPECT_EQ(c->scroll->y, 1000 - 720);
}

TEST_F(PixCameraTest, LerpIsAFractionPerStepAndIsClamped) {
    auto c = make<PixCamera>();
    // This setter returns the clamped value, unlike the alpha setter, which returns its argument.
    EXPECT_EQ(c->set_followLerp(0.9), 0.5);
    EXPECT_EQ(c->set_followLerp(-1), 0);
    auto target = make<PixObject>(590 + 1000, 210, 100, 200);
    c->follow(target, PixCameraFollowStyle::LOCKON, 0.04);
    EXPECT_EQ(c->followLerp, 0.04);
    // Calling updateFollow directly leaves out the rest of update. A lerp of 0.04 is meant per
    // sixtieth of a second, so at 120 steps it becomes 0.04 * 120 / 60 = 0.08 of the remaining
    // distance: 80 of 1000, then 73.6 of 920.
    c->updateFollow();
    EXPECT_DOUBLE_EQ(c->scroll->x, 80) << "8 % of the 1000 left at 120 steps a second";
    c->updateFollow();
    EXPECT_DOUBLE_EQ(c->scroll->x, 80 + 920 * 0.08);
}

TEST_F(PixCameraTest, ScreenByScreenStepsAWholeScreenAtATime) {
    struct Case {
        double targetX, expected;
    };
    // The target's left edge decides. At 1279 the object already sticks out to the right, yet the
    // screen stays; at 1280 it flips. A target at 5000 is several screens away and still moves the
    // view by only one in a step.
    const Case cases[] = {{1280, 1280}, {1279, 0}, {-1, -1280}, {5000, 1280}};
    for (const auto& k : cases) {
        // A fresh camera for each case is needed because the scroll target carries over from step
        // to step.
        auto c = make<PixCamera>();
        auto target = make<PixObject>(k.targetX, 100, 10, 10);
        c->follow(target, PixCameraFollowStyle::SCREEN_BY_SCREEN);
        c->updateFollow();
        EXPECT_EQ(c->_scrollTarget->x, k.expected) << k.targetX;
        EXPECT_EQ(c->scroll->x, k.expected) << k.targetX;
    }
}

TEST_F(PixCameraTest, LeadRunsAheadOfSpritesOnly) {
    auto c = make<PixCamera>();
    c->followLead->set(2, 0);
    auto sprite = make<PixSprite>(590, 210);
    // The graphic gives the sprite its size and must come before follow, which lays out the dead
    // zone from that size. At 100x200 the zone starts at 590, 210, exactly where the sprite
    // stands, so the scroll begins at 0.
    sprite->makeGraphic(100, 200);
    c->follow(sprite);
    c->updateFollow();
    EXPECT_EQ(c->scroll->x, 0) << "no lead on the first step";
    sprite->set_x(600);
    c->updateFollow();
    // The lead is the target's movement since the last step times the lead factor. The sprite
    // moved 10, so 2 * 10 = 20 is added to the 10 needed to keep it in the zone.
    EXPECT_EQ(c->scroll->x, 10 + 2 * 10);

    auto object = make<PixObject>(590, 210, 100, 200);
    auto other = make<PixCamera>();
    other->followLead->set(2, 0);
    other->follow(object);
    other->updateFollow();
    object->set_x(600);
    other->updateFollow();
    EXPECT_EQ(other->scroll->x, 10) << "a plain object gets no lead";
}

TEST_F(PixCameraTest, WithoutADeadZoneTheMidpointIsCentred) {
    auto c = make<PixCamera>();
    auto target = make<PixObject>(1000, 500, 20, 40);
    c->targetOffset->set(5, -5);
    c->follow(target, PixCameraFollowStyle::NO_DEAD_ZONE);
    // The target's middle is 1000 + 20 / 2 = 1010 and 500 + 40 / 2 = 520. With the offset added
    // and half the view taken off, the scroll becomes 375 and 155. No elapsed time is needed for
    // this.
    c->update(0);
    EXPECT_EQ(c->scroll->x, 1010 + 5 - 640);
    EXPECT_EQ(c->scroll->y, 520 - 5 - 360);
    // Snapping copies the stored scroll target, which stays at 0 in this mode, so the view jumps
    // away until the next update centres it again.
    c->snapToTarget();
    EXPECT_EQ(c->scroll->x, 0) << "this mode does not keep the scroll target";
    c->update(0);
    EXPECT_EQ(c->scroll->x, 1010 + 5 - 640);

    c->focusOn(PixPoint::weak(640, 360));
    // Focusing puts the point at the middle of the view: 640 - 1280 / 2 = 0.
    EXPECT_EQ(c->scroll->x, 0);
    EXPECT_EQ(c->scroll->y, 0);
}

TEST_F(PixCameraTest, CopyFromTakesBoundsTargetAndDeadZone) {
    auto source = make<PixCamera>();
    auto target = make<PixObject>(0, 0, 100, 200);
    source->follow(target);
    source->setScrollBounds(-10, 5000, std::nullopt, 3000);
    // Set to something other than the default, so that a copied lerp would show up in the last
    // check.
    source->followLerp = 0.1;
    auto c = make<PixCamera>();
    EXPECT_EQ(c->copyFrom(source), c);
    EXPECT_EQ(c->target.lock(), target);
    ASSERT_TRUE(c->deadzone);
    EXPECT_NE(c->deadzone, source->deadzone) << "copied, not shared";
    EXPECT_EQ(c->deadzone->x, 590);
    EXPECT_EQ(c->minScrollX, -10);
    EXPECT_FALSE(c->minScrollY.has_value());
    EXPECT_EQ(c->maxScrollY, 3000);
    EXPECT_EQ(c->followLerp, 0.5) << "lerp is not copied";
}

// --- Effects

TEST_F(PixCameraTest, FlashFadesAwayAndCallsBackOnce) {
    auto c = make<PixCamera>();
    int done = 0;
    c->flash(0xFFFFFFFF, 1, [&done] { done++; });
    EXPECT_EQ(c->_fxFlashAlpha, 1);
    // Without force, a new flash is dropped for as long as the current one has strength left.
    c->flash(0xFFFF0000, 1);
    EXPECT_EQ(static_cast<uint32_t>(c->_fxFlashColor), 0xFFFFFFFFu) << "a running flash ignores another";
    // Each step takes 1/120 off the strength, so after 119 steps about 0.008 is left and the
    // callback must still be waiting.
    for (int i = 0; i < 119; i++) c->update(1.0 / 120);
    EXPECT_GT(c->_fxFlashAlpha, 0);
    EXPECT_EQ(done, 0);
    c->update(1.0 / 120);
    c->update(1.0 / 120);  // within floating-point rounding of step 120
    EXPECT_LE(c->_fxFlashAlpha, 0);
    EXPECT_EQ(done, 1);
    // Further updates after the end must not call back again.
    for (int i = 0; i < 10; i++) c->update(1.0 / 120);
    EXPECT_EQ(done, 1);

    c->flash(0xFF00FF00, 0);
    // A duration of 0 is replaced by a tiny positive one.
    EXPECT_EQ(c->_fxFlashDuration, 0.000001);
    // No update has run since the green flash started, so it is still active and only the force
    // flag lets the red one through.
    c->flash(0xFFFF0000, 1, nullptr, true);
    EXPECT_EQ(static_cast<uint32_t>(c->_fxFlashColor), 0xFFFF0000u) << "forced";
}

TEST_F(PixCameraTest, FadeOutCoversAndStaysAndFadeInUncovers) {
    auto c = make<PixCamera>();
    int done = 0;
    c->fade(0xFF000000, 1, false, [&done] { done++; });
    // A fade out starts just above 0 and a fade in just below 1, never exactly on the end value.
    EXPECT_EQ(c->_fxFadeAlpha, 0.000001);
    c->fade(0xFFFF0000, 1, true);
    EXPECT_EQ(static_cast<uint32_t>(c->_fxFadeColor), 0xFF000000u) << "a running fade ignores another";
    double last = c->_fxFadeAlpha;
    int steps = 0;
    // The cap of 200 steps makes a fade that never completes fail the checks below instead of
    // hanging the test.
    while (!c->_fxFadeCompleted && steps < 200) {
        c->update(1.0 / 120);
        EXPECT_GE(c->_fxFadeAlpha, last);
        last = c->_fxFadeAlpha;
        steps++;
    }
    EXPECT_EQ(c->_fxFadeAlpha, 1);
    EXPECT_EQ(done, 1);
    // One step of tolerance covers the start value above 0 and the rounding of 120 additions of
    // 1/120.
    EXPECT_NEAR(steps, 120, 1);
    for (int i = 0; i < 10; i++) c->update(1.0 / 120);
    EXPECT_EQ(c->_fxFadeAlpha, 1) << "a fade out stays at full strength";
    EXPECT_EQ(done, 1);

    // The earlier fade has completed, so this one is accepted without force although the strength
    // is still 1.
    c->fade(0xFF000000, 0.5, true, [&done] { done += 10; });
    EXPECT_EQ(c->_fxFadeAlpha, 0.999999);
    // Half a second is 60 steps, and one more absorbs rounding. The callback adds 10 to the
    // earlier 1, which tells the two fades apart.
    for (int i = 0; i < 61; i++) c->update(1.0 / 120);
    EXPECT_EQ(c->_fxFadeAlpha, 0);
    EXPECT_EQ(done, 11);

    // A forced fade restarts from its own start value.
    c->fade(0xFF000000, 1, false);
    c->update(0.5);
    c->fade(0xFF000000, 1, false, nullptr, true);
    EXPECT_EQ(c->_fxFadeAlpha, 0.000001);
}

TEST_F(PixCameraTest, StopFXRestartsARunningFadeOut) {
    auto c = make<PixCamera>();
    int done = 0;
    c->flash();
    c->shake();
    c->fade(0xFF000000, 1, false, [&done] { done++; });
    // Takes the fade about halfway, so that going on from here and starting again give different
    // results.
    c->update(0.5);
    c->stopFX();
    EXPECT_EQ(c->_fxFlashAlpha, 0);
    EXPECT_EQ(c->_fxFadeAlpha, 0);
    EXPECT_EQ(c->_fxShakeDuration, 0);
    // stopFX sets the strength to 0 but neither marks the fade as completed nor drops its
    // callback, so the next update carries on with it. Had the old strength been kept, 0.5 + 0.5
    // would already reach 1 at the next check.
    EXPECT_FALSE(c->_fxFadeCompleted);
    c->update(0.5);
    EXPECT_EQ(c->_fxFadeAlpha, 0.5) << "from strength 0 again";
    c->update(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(PixCameraTest, ShakeStaysWithinItsIntensityOnItsAxesAndEnds) {
    auto savedRandom = PixG::random;
    // A fixed seed makes the displacements repeatable, which the lower limits on the spread below
    // rely on. The generator is global, so the old one is put back at the end.
    PixG::random = make<PixRandom>(12345);
    auto c = make<PixCamera>();
    int done = 0;
    c->shake(
        0.05, 0.5, [&done] { done++; }, true, PixAxes::X);
    double minX = 1e9, maxX = -1e9;
    // Half a second is 60 steps, so 59 leave the shake running. The largest displacement is the
    // intensity times the width, 0.05 * 1280 = 64.
    for (int i = 0; i < 59; i++) {
        c->update(1.0 / 120);
        const double dx = c->flashSprite->get_x() - 640;
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        EXPECT_LE(std::abs(dx), 64) << "fresh every step, never accumulating";
        EXPECT_EQ(c->flashSprite->get_y(), 360) << "only the horizontal axis shakes";
    }
    // Both directions must occur, and by more than a token amount; a shake that did nothing would
    // pass the limit of 64.
    EXPECT_LT(minX, -20);
    EXPECT_GT(maxX, 20);
    EXPECT_EQ(done, 0);
    c->update(1.0 / 120);
    c->update(1.0 / 120);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(c->flashSprite->get_x(), 640) << "at rest after the shake";

    c->shake(0.05, 0, [&done] { done++; });
    c->update(1.0 / 120);
    EXPECT_EQ(done, 1) << "a shake of no duration neither shakes nor calls back";

    // Zoom and the stage scale enlarge the displacement; Y shakes only vertically.
    c->set_zoom(2);
    c->shake(0.05, 1, nullptr, true, PixAxes::Y);
    double maxY = 0;
    for (int i = 0; i < 50; i++) {
        c->update(1.0 / 120);
        maxY = std::max(maxY, std::abs(c->flashSprite->get_y() - 360));
        EXPECT_EQ(c->flashSprite->get_x(), 640);
    }
    // The limit is 0.05 * 720 = 36 at zoom 1 and 72 at zoom 2. Going beyond 36 shows that the zoom
    // really enters the displacement.
    EXPECT_LE(maxY, 0.05 * 720 * 2);
    EXPECT_GT(maxY, 0.05 * 720);
    PixG::random = savedRandom;
}

TEST_F(PixCameraTest, FlashAndFadeAreDrawnOverThePicture) {
    auto c = make<PixCamera>();
    // The reference stays in use through the test. Drawing appends to the same graphics, so they
    // are cleared before each new round.
    auto& g = c->canvas->get_graphics();
    // A flash colour with alpha 0 flashes as opaque; alpha 0x80 gives at most 128/255.
    c->flash(0x00FF0000);
    c->drawFX();
    auto drawn = drawnBy(g);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].color, 0xFF0000u);
    EXPECT_EQ(drawn[0].alpha, 1);
    EXPECT_EQ(drawn[0].x, -1);
    EXPECT_EQ(drawn[0].width, 1282) << "the visible area plus a pixel on every side";

    g.clear();
    // Forced because the first flash is still at full strength, as no update has run since it
    // started.
    c->flash(0x80FFFFFF, 1, nullptr, true);
    c->fade(0xFF0000FF, 1);
    c->update(0.5);
    c->drawFX();
    drawn = drawnBy(g);
    ASSERT_EQ(drawn.size(), 2u) << "the flash, then the fade over it";
    // The colour's alpha byte and the remaining strength multiply: 128 / 255 * 0.5 is about 0.25.
    // The fade is compared with a tolerance since it started at 0.000001 instead of 0.
    EXPECT_DOUBLE_EQ(drawn[0].alpha, 128 * 0.5 / 255);
    EXPECT_EQ(drawn[1].color, 0x0000FFu);
    EXPECT_NEAR(drawn[1].alpha, 0.5, 1e-5);

    // Zoomed in, the overlay covers the narrower visible part.
    g.clear();
    c->set_zoom(2);
    c->drawFX();
    drawn = drawnBy(g);
    ASSERT_FALSE(drawn.empty());
    // At zoom 2 the visible part runs from 320 to 960; one extra unit on each side gives 319 and
    // 640 + 2.
    EXPECT_EQ(drawn[0].x, 319);
    EXPECT_EQ(drawn[0].width, 642);
}

TEST_F(PixCameraTest, BlitModeBuildsABufferShownByABitmap) {
    // The render mode has to be switched before the camera is made, since the constructor chooses
    // between a canvas and a buffer.
    setTile(false);
    auto c = make<PixCamera>(0, 0, 64, 32);
    EXPECT_EQ(c->canvas, nullptr);
    ASSERT_TRUE(c->buffer);
    EXPECT_EQ(c->buffer->get_width(), 64);
    ASSERT_TRUE(c->_flashBitmap);
    // The bitmap and the screen sprite share the camera's buffer instead of holding copies, so a
    // replacement buffer has to be handed to both, as checked further down.
    EXPECT_EQ(c->_flashBitmap->get_bitmapData(), c->buffer);
    ASSERT_TRUE(c->screen);
    EXPECT_EQ(c->screen->get_pixels(), c->buffer);
    EXPECT_TRUE(c->pixelPerfectRender);

    // Fills replace, or blend over, the buffer; flashes blend their colour.
    c->fill(0xFF112233, false);
    EXPECT_EQ(c->buffer->getPixel32(63, 31), 0xFF112233u);
    c->flash(0xFFFFFFFF);
    c->update(0.5);
    c->drawFX();
    const uint32_t p = c->buffer->getPixel32(10, 10);
    EXPECT_EQ(p >> 24, 0xFFu);
    // Halfway through, the flash mixes white evenly with the fill: (17 + 255) / 2 = 136 in the red
    // channel, with a tolerance of 2 for integer blending.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), (0x11 + 0xFF) / 2, 2);

    // checkResize follows a new size with a new buffer, keeps an unchanged one.
    auto buffer = c->buffer;
    c->checkResize();
    EXPECT_EQ(c->buffer, buffer);
    c->set_zoom(0.5);
    EXPECT_TRUE(c->_useBlitMatrix) << "zoomed out below the initial zoom";
    // The bitmap stays at scale 1 while the blit matrix is in use.
    EXPECT_EQ(c->_flashBitmap->get_scaleX(), 1);
    c->set_width(100);
    c->checkResize();
    EXPECT_NE(c->buffer, buffer);
    // The buffer takes the camera's width of 100, not the wider part of the world that is visible
    // at zoom 0.5.
    EXPECT_EQ(c->buffer->get_width(), 100);
    EXPECT_EQ(c->_flashBitmap->get_bitmapData(), c->buffer);
    EXPECT_EQ(c->screen->get_pixels(), c->buffer);

    // Blit-mode conversions into buffer coordinates.
    auto point = c->transformPoint(PixPoint::get(10, 10));
    EXPECT_EQ(point->x, (10 - c->viewOffsetX) * 0.5);
    c->destroy();
    EXPECT_EQ(c->buffer, nullptr);
    EXPECT_EQ(c->screen, nullptr);
}
