// The UI sprite: its recorded source image, resizes through scaled copies with
// ratio and anchor point, and its setters.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/UiKitTestSupport.h"
#include "PixGraphic.h"
#include "PixReflect.h"
#include "PixUISprite.h"

namespace {

// Checks how a UI sprite remembers the image it was loaded from and makes its resized looks from
// that image. The fixture registers a green 20 by 20 picture, and box() builds a new sprite from
// it for each use. Most cases then set a ratio or an anchor point, call resize, and compare size,
// position and the graphic's cache key. The recorded key has to survive resizes, because later
// ones go back to it.
class PixUISpriteTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        addImage("assets/gfx/box.png", 20, 20, 0xFF00FF00);
    }
    PixUISprite::Ptr box(double x = 0, double y = 0) { return make<PixUISprite>(x, y, "assets/gfx/box.png"); }
};

TEST_F(PixUISpriteTest, ConstructorLoadRecordsTheSourceKey) {
    auto s = box();
    EXPECT_EQ(s->_originalKey, "assets/gfx/box.png");
    EXPECT_EQ(s->get_width(), 20);
    EXPECT_TRUE(s->broadcastToPixUI);
    EXPECT_FALSE(s->recycled);
    EXPECT_EQ(s->resize_ratio_axis, PixUISprite::RESIZE_RATIO_Y);
    EXPECT_EQ(s->resize_ratio, 0);
    EXPECT_FALSE(s->resize_point);
    auto plain = make<PixUISprite>();
    EXPECT_EQ(plain->_originalKey, "");
}

TEST_F(PixUISpriteTest, ResizeKeepsTheRatioAlongTheChosenAxis) {
    struct Case {
        int axis;
        // With a ratio of 2, the Y axis case derives the height from the width (100 / 2 = 50), and
        // the X axis case derives the width from the height (100 / 2 = 50). The unknown axis
        // behaves like X. For the tolerance rows, 100 / 50.002 is about 1.99992, only 0.00008 away
        // from 2, while 100 / 50.4 is about 1.984.
        double w, h, wantW, wantH;
    } cases[] = {
        {PixUISprite::RESIZE_RATIO_Y, 100, 100, 100, 50},
        {PixUISprite::RESIZE_RATIO_X, 100, 100, 50, 100},
        {PixUISprite::RESIZE_RATIO_UNKNOWN, 100, 100, 50, 100},
        {PixUISprite::RESIZE_RATIO_Y, 100, 50.002, 100, 50},  // within 0.0001: kept as asked
        {PixUISprite::RESIZE_RATIO_Y, 100, 50.4, 100, 50},    // off by more: corrected
    };
    for (const Case& c : cases) {
        auto s = box();
        // Ratio and axis have to be set before resize, which is the call that applies them.
        s->set_resize_ratio(2);
        s->resize_ratio_axis = c.axis;
        s->resize(c.w, c.h);
        EXPECT_EQ(s->get_width(), c.wantW) << c.axis << " " << c.h;
        EXPECT_EQ(s->get_height(), c.wantH) << c.axis << " " << c.h;
        EXPECT_EQ(s->_originalKey, "assets/gfx/box.png");
    }
}

TEST_F(PixUISpriteTest, ResizeKeepsTheResizePointInPlace) {
    auto s = box(100, 100);
    auto p = PixPoint::get(0.5, 0.5);
    EXPECT_NE(s->set_resize_point(p), p);  // a copy
    EXPECT_EQ(s->resize_point->x, 0.5);
    // Growing from 20 to 40 adds 20 pixels, and the centre anchor puts half of them on each side:
    // 100 - 10 = 90 on both axes.
    s->resize(40, 40);
    EXPECT_EQ(s->x, 90);
    EXPECT_EQ(s->y, 90);
    EXPECT_EQ(s->get_width(), 40);

    auto corner = box(100, 100);
    corner->set_resize_point(PixPoint::get(1, 1));
    // The bottom right corner stays at (120, 120). The width grows by 10, so x drops to 90, and
    // the height shrinks by 10, so y rises to 110.
    corner->resize(30, 10);
    EXPECT_EQ(corner->x, 90);
    EXPECT_EQ(corner->y, 110);

    // Without a resize point the top left corner is the fixed one.
    auto topLeft = box(100, 100);
    topLeft->resize(30, 10);
    EXPECT_EQ(topLeft->x, 100);
    EXPECT_EQ(topLeft->y, 100);

    // Null leaves the point in place.
    auto kept = s->resize_point;
    EXPECT_EQ(s->set_resize_point(nullptr), kept);
}

TEST_F(PixUISpriteTest, RepeatedResizesScaleTheSourceImage) {
    auto s = box();
    s->resize(40, 40);
    // The key of a scaled copy is the source key followed by the new size. A copy made from
    // another copy would carry two size suffixes.
    EXPECT_EQ(s->graphic->key, std::optional<std::string>("assets/gfx/box.png_40x40"));
    s->resize(20, 20);
    // Back at the source's own size: the source itself is shown again.
    EXPECT_EQ(s->graphic->key, std::optional<std::string>("assets/gfx/box.png"));
    EXPECT_EQ(s->get_width(), 20);
    s->resize(10, 30);
    EXPECT_EQ(s->get_width(), 10);
    EXPECT_EQ(s->get_height(), 30);
    // A pixel from the middle of the 10 by 30 copy shows that the source's green was really
    // painted there.
    EXPECT_EQ(s->get_pixels()->getPixel32(5, 15), 0xFF00FF00u);
    EXPECT_EQ(s->_originalKey, "assets/gfx/box.png");
}

TEST_F(PixUISpriteTest, ScaledLoadsDoNotChangeTheSource) {
    addImage("assets/gfx/other.png", 8, 4, 0xFFFF0000);
    auto s = box();
    // This loader changes what is shown but not the recorded key, so the sprite still counts
    // box.png as its source.
    s->loadFromScaledGraphic("assets/gfx/other.png");
    EXPECT_EQ(s->get_width(), 8);
    EXPECT_EQ(s->_originalKey, "assets/gfx/box.png");
    // This one does record the new key, although the image shown is a copy at 16 by 8, twice the
    // asset's 8 by 4.
    s->loadGraphicAtScale("assets/gfx/other.png", 16, 8);
    EXPECT_EQ(s->_originalKey, "assets/gfx/other.png");
    EXPECT_EQ(s->get_width(), 16);
    EXPECT_EQ(s->get_height(), 8);
}

TEST_F(PixUISpriteTest, MadeGraphicsKeepTheirSize) {
    auto s = make<PixUISprite>(10, 10);
    s->makeGraphic(12, 6);
    s->set_resize_point(PixPoint::get(0.5, 0.5));
    // The resize leaves a drawn graphic alone. Since the size does not change, the centre anchor
    // must not shift x either.
    s->resize(40, 40);
    EXPECT_EQ(s->get_width(), 12);
    EXPECT_EQ(s->get_height(), 6);
    EXPECT_EQ(s->x, 10);
}

TEST_F(PixUISpriteTest, FieldsByNameDestroyAndRecycle) {
    auto s = box();
    PixReflect::setField(Dynamic(s), "resize_ratio", Dynamic(1.5));
    EXPECT_EQ(s->resize_ratio, 1.5);
    EXPECT_EQ(PixReflect::getField(Dynamic(s), "_originalKey").str(), "assets/gfx/box.png");
    s->recycle();
    EXPECT_TRUE(s->recycled);
    s->name = "logo";
    s->ptr_owner = Dynamic(make<PixUISprite>());
    // destroy clears the owner reference but keeps the name.
    s->destroy();
    EXPECT_TRUE(s->ptr_owner.isNull());
    EXPECT_EQ(s->name, "logo");
}

}  // namespace
