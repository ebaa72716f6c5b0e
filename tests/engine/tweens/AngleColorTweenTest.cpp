// Angle and colour tweens writing a sprite's angle, colour and alpha.
#include <gtest/gtest.h>

#include "AngleTween.h"
#include "ColorTween.h"
#include "PixSprite.h"
#include "TweenTestSupport.h"

namespace {
// An ease that always gives the same progress, to look at one scale.
TweenOptions at(double scale) {
    // The progress passed in is dropped, so an update before the end shows the chosen scale, even
    // one outside 0 to 1.
    return TweenOptions().ease([scale](double) { return scale; });
}
}  // namespace

// The tween keeps the raw angle while updates hand the sprite a wrapped one: 360 becomes 0 and 370
// becomes 10. The value written at creation is not wrapped, so 350 stays 350.
TEST_F(TweenTest, AngleTweenReducesTheSpriteAngle) {
    auto sprite = make<PixSprite>();
    auto t = PixTween::angle(sprite, 350, 370, 1);
    EXPECT_EQ(sprite->angle, 350) << "set at once";
    manager->update(0.5);
    EXPECT_EQ(t->angle, 360);
    EXPECT_EQ(sprite->angle, 0);
    manager->update(0.5);
    EXPECT_EQ(t->angle, 370);
    EXPECT_EQ(sprite->angle, 10);
    EXPECT_FALSE(t->sprite) << "destroyed after completing";

    auto negative = PixTween::angle(sprite, -90, 90, 1);
    EXPECT_EQ(sprite->angle, -90);
    manager->update(1);
    EXPECT_EQ(sprite->angle, 90);

    // Without a sprite the tween still runs on its own angle, half way from -390 to 0.
    auto alone = PixTween::angle(nullptr, -390, 0, 1);
    manager->update(0.5);
    EXPECT_EQ(alone->angle, -195);
}

TEST_F(TweenTest, ColorTweenBlendsEveryChannel) {
    auto sprite = make<PixSprite>();
    auto t = PixTween::color(sprite, 1, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(uint32_t(sprite->color), 0xFFFFFFu) << "untouched until the first update";
    manager->update(0.5);
    EXPECT_EQ(t->color, PixColor(0xFF7F7F7F));
    EXPECT_EQ(uint32_t(sprite->color), 0xFF7F7F7Fu);
    EXPECT_EQ(sprite->alpha, 1.0);

    auto down = PixTween::color(nullptr, 1, 0xFFFFFFFF, 0xFF000000);
    // This step also ends the first tween, so fadeIn is the sole writer to the sprite below.
    manager->update(0.5);
    // The fraction is cut from the sum: 255 - 127.5 = 127.5 gives 0x7F. Cutting the change to -127
    // first would give 0x80.
    EXPECT_EQ(down->color, PixColor(0xFF7F7F7F));

    auto fadeIn = PixTween::color(sprite, 1, 0x00FF0000, 0xFFFF0000);
    manager->update(0);
    EXPECT_EQ(sprite->alpha, 0.0);
    manager->update(1);
    EXPECT_EQ(sprite->alpha, 1.0);
    EXPECT_EQ(uint32_t(sprite->color) >> 24, 0xFFu);
}

// Alpha would reach 255 * 1.1 = 280.5 or 255 * -0.1 = -25.5, and both are held to 0..255. Red and
// green are equal at both ends, so they stay put.
TEST_F(TweenTest, ColorTweenClampsAnOvershoot) {
    auto over = PixTween::color(nullptr, 1, 0x00204000, 0xFF204000, at(1.1));
    auto under = PixTween::color(nullptr, 1, 0x00204000, 0xFF204000, at(-0.1));
    manager->update(0.5);
    EXPECT_EQ(over->color, PixColor(0xFF204000));
    EXPECT_EQ(under->color, PixColor(0x00204000));
}

TEST_F(TweenTest, DelayedColourTweenShowsItsStart) {
    auto sprite = make<PixSprite>();
    PixTween::color(sprite, 1, 0x80112233, 0xFFFFFFFF, TweenOptions().startDelay(1));
    // Half of the 1 s delay has passed, so no blending has begun, yet colour and alpha are already
    // written.
    manager->update(0.5);
    EXPECT_EQ(uint32_t(sprite->color), 0x80112233u);
    EXPECT_DOUBLE_EQ(sprite->alpha, 128.0 / 255);
}
