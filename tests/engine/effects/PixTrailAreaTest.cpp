// Trail areas: the area's size rules, repaints on every delay-th draw, which
// members are painted and where, fading by the colour transform, simple and
// matrix painting, resetting, and destruction with the group's sprites.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PixTrailArea.h"
#include "SpriteEffectTestSupport.h"

using namespace spritefxtest;

namespace {

// Checks trail areas by adding small plain sprites, calling draw and reading single pixels back
// from the area's bitmap. A draw first counts towards the delay. When a repaint is due, it fades
// what the bitmap holds, paints the existing members over it and shows the bitmap as the area's
// own graphic. Sprites are placed in world coordinates while the pixels read are relative to the
// area, so the expected places are differences of the two. Most cases use a delay of 1, so that
// each draw repaints.
class PixTrailAreaTest : public SpriteEffectTest {
protected:
    std::shared_ptr<PixTrailArea> area(int x, int y, int w, int h, double alphaMultiplier = 0.8,
                                       int delay = 2, bool simple = false) {
        auto a = make<PixTrailArea>(x, y, w, h, alphaMultiplier, delay, simple);
        a->set_cameras(cameras);
        return a;
    }
    static uint32_t at(const std::shared_ptr<PixTrailArea>& a, int x, int y) {
        // Reads the area's current bitmap, which after a resize is not yet the one on show. A
        // result of 0 means nothing has been painted there.
        return a->_areaPixels->getPixel32(x, y);
    }
};

}  // namespace

TEST_F(PixTrailAreaTest, SizesOfZeroOrLessMeanTheGameSize) {
    struct Case {
        int w, h;
        double width, height;
    };
    // Each axis falls back by itself: -5 x 20 becomes 640 x 20, keeping the valid height.
    const Case cases[] = {{0, 0, 640, 360}, {-5, 20, 640, 20}, {30, -1, 30, 360}, {30, 20, 30, 20}};
    for (const auto& c : cases) {
        auto a = area(0, 0, c.w, c.h);
        EXPECT_EQ(a->get_width(), c.width) << c.w << "x" << c.h;
        EXPECT_EQ(a->get_height(), c.height);
        EXPECT_EQ(a->_areaPixels->get_width(), static_cast<int>(c.width));
        EXPECT_EQ(a->_areaPixels->get_height(), static_cast<int>(c.height));
        EXPECT_EQ(a->get_pixels(), a->_areaPixels) << "the area is the sprite's graphic";
        EXPECT_EQ(a->width, c.width) << "the object's own field agrees";
    }

    auto a = area(0, 0, 30, 20);
    EXPECT_EQ(a->delay, 2);
    EXPECT_EQ(a->alphaMultiplier, 0.8);
    a->setSize(-1, 0);
    EXPECT_EQ(a->_areaPixels->get_width(), 640);
    EXPECT_EQ(a->_areaPixels->get_height(), 360);
    // The width is already 640 here, so 0 has to resolve to the same size again and not to an
    // empty bitmap.
    a->set_width(0);
    EXPECT_EQ(a->get_width(), 640);
    // The reported height keeps its fraction while the bitmap, which needs whole pixels, is cut
    // down to 12.
    a->set_height(12.7);
    EXPECT_EQ(a->get_height(), 12.7);
    EXPECT_EQ(a->_areaPixels->get_height(), 12);
    a->setSize(25, 12.7);
    EXPECT_EQ(a->_areaPixels->get_width(), 25);
}

TEST_F(PixTrailAreaTest, ASizeChangeStartsEmptyAndTheSameSizeKeepsTheTrails) {
    // Multiplier 1 and delay 1 make the red pixel appear on the first draw and keep its exact
    // colour, so a later change can only come from the resize.
    auto a = area(0, 0, 40, 30, 1, 1);
    a->add(plain(0, 0, 4, 4, 0xFFFF0000));
    a->draw();
    auto before = a->_areaPixels;
    ASSERT_EQ(at(a, 1, 1), 0xFFFF0000u);

    // Comparing the bitmap pointer as well as the pixel proves that none of the three setters
    // reallocates when the size stays equal.
    a->set_width(40);
    a->set_height(30);
    a->setSize(40, 30);
    EXPECT_EQ(a->_areaPixels, before);
    EXPECT_EQ(at(a, 1, 1), 0xFFFF0000u);

    // Until the next repaint two bitmaps are alive: the old one still serves as the sprite's
    // graphic and the new, empty one waits in _areaPixels.
    a->set_width(41);
    EXPECT_NE(a->_areaPixels, before);
    EXPECT_EQ(a->_areaPixels->get_width(), 41);
    EXPECT_EQ(at(a, 1, 1), 0u);
    EXPECT_EQ(a->get_pixels(), before) << "shown from the next repaint on";
    a->draw();
    EXPECT_EQ(a->get_pixels(), a->_areaPixels);
}

TEST_F(PixTrailAreaTest, RepaintsHappenOnEveryDelayThDraw) {
    struct Case {
        int delay;
        std::vector<int> repaintDraws;
    };
    // A delay of 0 behaves like 1. With 3, draws 1 and 2 paint nothing, so columns 1 and 2 stay
    // empty and only 3 and 6 are noted.
    const Case cases[] = {{2, {2, 4, 6}}, {3, {3, 6}}, {1, {1, 2, 3, 4, 5, 6}}, {0, {1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        auto a = area(0, 0, 40, 10, 0.8, c.delay);
        auto spark = a->add(plain(0, 0, 1, 1, 0xFFFFFFFF));
        std::vector<int> repaints;
        for (int d = 1; d <= 6; d++) {
            spark->set_x(d);  // a fresh place each draw shows which draws painted
            a->draw();
            // The spark is one pixel wide and visits each column once, so paintings left by
            // earlier draws cannot be taken for this one.
            if (at(a, d, 0) != 0) repaints.push_back(d);
        }
        EXPECT_EQ(repaints, c.repaintDraws) << "delay " << c.delay;
    }
}

TEST_F(PixTrailAreaTest, ExistingMembersArePaintedWhereTheyStandRelativeToTheArea) {
    auto a = area(100, 50, 60, 40, 0.8, 1);
    auto corner = a->add(plain(100, 50, 2, 2, 0xFFFF0000));
    auto shifted = a->add(plain(120, 60, 2, 2, 0xFF00FF00));
    shifted->offset->set(5, 3);
    auto hidden = a->add(plain(140, 70, 2, 2, 0xFF0000FF));
    hidden->set_visible(false);
    auto gone = a->add(plain(150, 80, 2, 2, 0xFFFFFF00));
    gone->set_exists(false);
    EXPECT_EQ(a->add(corner), corner) << "already a member";
    EXPECT_EQ(a->add(nullptr), nullptr);
    // Four sprites were added; neither the repeated one nor null changes the count.
    EXPECT_EQ(a->group->length, 4);

    a->draw();
    EXPECT_EQ(at(a, 0, 0), 0xFFFF0000u) << "at the area's own position: the top-left corner";
    // World place minus area position minus offset: 120 - 100 - 5 = 15 and 60 - 50 - 3 = 7.
    // Without the offset the sprite would land on (20, 10), which is checked to be empty.
    EXPECT_EQ(at(a, 15, 7), 0xFF00FF00u) << "the offset is subtracted";
    EXPECT_EQ(at(a, 20, 10), 0u);
    EXPECT_EQ(at(a, 40, 20), 0xFF0000FFu) << "invisible members are painted";
    EXPECT_EQ(at(a, 50, 30), 0u) << "non-existing members are not";
}

TEST_F(PixTrailAreaTest, OlderPaintingsFadeByTheMultiplier) {
    auto a = area(0, 0, 20, 10, 0.8, 1);
    auto spark = a->add(plain(0, 0, 1, 1, 0xFFFFFFFF));
    a->draw();
    spark->set_x(5);
    a->draw();
    // 255 * 0.8 = 204. The fade comes before the painting, which is why the spark's new place
    // below still has full alpha.
    EXPECT_EQ(at(a, 0, 0) >> 24, 204u) << "one repaint later: a fifth of the alpha gone";
    EXPECT_EQ(at(a, 5, 0), 0xFFFFFFFFu);
    // With the spark no longer existing, this repaint only fades: 204 * 0.8 = 163.2, stored as
    // 163.
    spark->set_exists(false);
    a->draw();
    EXPECT_EQ(at(a, 0, 0) >> 24, 163u);
    EXPECT_EQ(at(a, 0, 0) & 0xFFFFFF, 0xFFFFFFu) << "colour kept";

    // Multiplier 1 and no offsets: nothing fades, trails accumulate.
    auto keep = area(0, 0, 20, 10, 1, 1);
    auto dot = keep->add(plain(0, 0, 1, 1, 0xFFFFFFFF));
    for (int d = 0; d < 5; d++) {
        dot->set_x(d);
        keep->draw();
    }
    for (int d = 0; d < 5; d++) EXPECT_EQ(at(keep, d, 0), 0xFFFFFFFFu) << d;
    // Clears the bitmap at once, without waiting for a draw.
    keep->resetTrail();
    EXPECT_EQ(at(keep, 0, 0), 0u);
    EXPECT_EQ(at(keep, 4, 0), 0u);

    // The colour multipliers and offsets work on every channel.
    auto tint = area(0, 0, 4, 4, 1, 1);
    tint->add(plain(0, 0, 1, 1, 0xFF808080));
    tint->draw();
    // The only member is taken out so that the second draw changes the pixel through the colour
    // transform alone.
    tint->group->members[0]->set_exists(false);
    tint->redMultiplier = 0.5;
    tint->blueOffset = 20;
    tint->alphaOffset = -55;
    tint->draw();
    // From 0xFF808080: alpha 255 - 55 = 200 (C8), red 128 * 0.5 = 64 (40), green unchanged (80),
    // blue 128 + 20 = 148 (94).
    EXPECT_EQ(at(tint, 0, 0), 0xC8408094u);
}

TEST_F(PixTrailAreaTest, SimplePaintingIgnoresScaleAndRotation) {
    for (bool simple : {true, false}) {
        auto a = area(0, 0, 40, 40, 0.8, 1, simple);
        auto s = a->add(plain(10, 10, 4, 4, 0xFFFF0000));
        s->scale->set(3, 3);
        a->draw();
        // Scaled about the origin (the frame's centre): 12 x 12 from (6, 6).
        EXPECT_EQ(at(a, 7, 7) != 0, !simple) << (simple ? "simple" : "matrix");
        EXPECT_EQ(at(a, 16, 16) != 0, !simple);
        // This pixel and (13, 13) lie inside both the plain 4 x 4 square and the scaled one, so
        // they are red in either mode.
        EXPECT_EQ(at(a, 10, 10), 0xFFFF0000u);
        EXPECT_EQ(at(a, 13, 13), 0xFFFF0000u);
    }
    for (bool simple : {true, false}) {
        auto a = area(0, 0, 40, 40, 0.8, 1, simple);
        auto bar = a->add(plain(10, 18, 20, 4, 0xFF00FF00));
        bar->set_angle(90);
        a->draw();
        // Turned about its centre (20, 20): a bar from y 10 to 30 at x 18 to 22.
        EXPECT_EQ(at(a, 20, 12) != 0, !simple) << (simple ? "simple" : "matrix");
        // The unturned bar spans x 10 to 30 and y 18 to 22, so only simple painting reaches this
        // pixel.
        EXPECT_EQ(at(a, 12, 20) != 0, simple);
    }
}

TEST_F(PixTrailAreaTest, TheAreaDrawsItselfButNeitherUpdatesNorDrawsItsMembers) {
    auto a = area(5, 5, 20, 20, 0.8, 1);
    auto s = a->add(plain(5, 5, 2, 2, 0xFFFF0000));
    s->velocity->set(100, 0);
    // Had the area updated its member, the velocity would have moved it by 100 * 0.5 = 50.
    a->update(0.5);
    EXPECT_EQ(s->x, 5);

    // Emptied first, so that the items counted below come from this one draw.
    camera->clearDrawStack();
    a->draw();
    int items = 0;
    for (auto item = camera->_headOfDrawStack; item; item = item->next) items++;
    EXPECT_EQ(items, 1) << "one quad batch: the area's picture only";
}

TEST_F(PixTrailAreaTest, DestroyDestroysTheGroupsSprites) {
    auto a = area(0, 0, 10, 10);
    auto s = a->add(plain(0, 0, 2, 2));
    // Held here because destroy clears the area's own pointer, and the bitmap's state is checked
    // afterwards.
    auto pixels = a->_areaPixels;
    a->destroy();
    EXPECT_EQ(a->group, nullptr);
    EXPECT_EQ(a->_areaPixels, nullptr);
    EXPECT_EQ(s->frames, nullptr) << "the member is destroyed";
    EXPECT_EQ(s->graphic, nullptr);
    EXPECT_TRUE(pixels->disposed()) << "released with the sprite's graphic";

    // An area bitmap not yet shown is disposed by the area itself.
    auto resized = area(0, 0, 10, 10);
    // No draw follows the resize, so the new bitmap never becomes the sprite's graphic and
    // releasing that graphic would not reach it.
    resized->set_width(12);
    auto unshown = resized->_areaPixels;
    ASSERT_NE(resized->get_pixels(), unshown);
    resized->destroy();
    EXPECT_TRUE(unshown->disposed());
}
