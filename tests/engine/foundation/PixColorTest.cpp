/*
 * Checks a colour type that is a single 32-bit number with alpha in the top byte, then red, green
 * and blue. The tests go from raw channels and text to the hue, brightness and ink models, and
 * then to mixing and colour harmonies built on them. Most expected values are exact hex numbers,
 * so they also pin down how a half step is treated: writing a channel from a fraction rounds,
 * while interpolating truncates. Out-of-range input is expected to clamp, except for hues, which
 * have rules of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixColor.h"

namespace {

struct Channels {
    int a, r, g, b;
};

// Compares each channel on its own, so a failure shows which one is off.
void expectChannels(PixColor c, Channels want) {
    EXPECT_EQ(c.get_alpha(), want.a);
    EXPECT_EQ(c.get_red(), want.r);
    EXPECT_EQ(c.get_green(), want.g);
    EXPECT_EQ(c.get_blue(), want.b);
}

}  // namespace

TEST(PixColor, IsTheIntegerItWraps) {
    static_assert(sizeof(PixColor) == 4);
    PixColor c = 0xFF336699u;
    uint32_t back = c;
    EXPECT_EQ(back, 0xFF336699u);
    // All 32 bits of -1 are set, which reads as opaque white.
    EXPECT_EQ(PixColor::fromInt(-1), PixColor::WHITE);
    EXPECT_EQ(PixColor(0xFF000000u).toInt(), static_cast<int>(0xFF000000u));
    EXPECT_EQ(PixColor(), PixColor::TRANSPARENT);
    // The names follow the web colours, where green is half strength and lime is the full channel.
    EXPECT_EQ(PixColor::GREEN, 0xFF008000u);
    EXPECT_EQ(PixColor::LIME, 0xFF00FF00u);
    EXPECT_EQ(PixColor::colorLookup().size(), 15u);
}

TEST(PixColor, ChannelWritesClampAndReturnTheirArgument) {
    expectChannels(PixColor::fromRGB(300, -5, 128), {255, 255, 0, 128});
    // 0.5 * 255 = 127.5 rounds up to 128, or 0x80.
    EXPECT_EQ(PixColor::fromRGBFloat(0.5, 0.5, 0.5), 0xFF808080u);
    EXPECT_EQ(PixColor::fromRGBFloat(2, -1, 1, 0.5), 0x80FF00FFu);

    PixColor c = 0x11223344u;
    // The setter hands back its argument, 300, not the stored 255, so its result must not be taken
    // for the channel's value.
    EXPECT_EQ(c.set_red(300), 300);
    EXPECT_EQ(c, 0x11FF3344u);  // only the red byte changed
    EXPECT_EQ(c.set_greenFloat(2.5), 2.5);
    EXPECT_EQ(c.get_green(), 255);
    // NaN never equals itself, so the returned value needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(c.set_blueFloat(NAN)));
    EXPECT_EQ(c.get_blue(), 0);  // NaN converts to 0
    EXPECT_EQ(c.set_alpha(-7), -7);
    EXPECT_EQ(c.get_alpha(), 0);
    EXPECT_DOUBLE_EQ(PixColor(0xFF808080u).get_redFloat(), 128 / 255.0);
}

TEST(PixColor, FromStringAcceptsHexFormsAndNames) {
    struct Case {
        const char* text;
        // nullopt marks text that must be refused. Accepted hex has a # or 0x prefix and six
        // digits, which give full alpha, or eight, which carry their own; names ignore case, and
        // outer white space is dropped.
        std::optional<uint32_t> want;
    } cases[] = {
        {"#ff8000", 0xFFFF8000u},      {"0x80FF8000", 0x80FF8000u}, {"0X80ff8000", 0x80FF8000u},
        {"#00ff8000", 0x00FF8000u},    {" red ", 0xFFFF0000u},      {"\t#ff8000\n", 0xFFFF8000u},
        {"Lime", 0xFF00FF00u},         {"transparent", 0u},         {"0xF80", std::nullopt},
        {"0xFF80001", std::nullopt},   {"grey", std::nullopt},      {"ff8000", std::nullopt},
        {"#ff8000ff00", std::nullopt}, {"#gg8000", std::nullopt},   {"", std::nullopt},
        {"0x ff8000", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = PixColor::fromString(c.text);
        // Has to stop on a mismatch, because the next check reads want whenever a colour was
        // returned.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(uint32_t(*got), *c.want) << c.text;
        }
    }
}

TEST(PixColor, TextForms) {
    PixColor c = 0x80FF8000u;
    EXPECT_EQ(c.toHexString(), "0x80FF8000");
    // The first flag controls the alpha digits and the second the 0x prefix.
    EXPECT_EQ(c.toHexString(false, false), "FF8000");
    EXPECT_EQ(c.toHexString(true, false), "80FF8000");
    EXPECT_EQ(PixColor(0x0A0B0C0Du).toHexString(), "0x0A0B0C0D");
    EXPECT_EQ(c.toWebString(), "#FF8000");
    EXPECT_EQ(c.to24Bit(), 0xFF8000u);
    EXPECT_EQ(PixColor(0xFFFF8000u).getColorInfo(),
              "0xFFFF8000\nAlpha: 255 Red: 255 Green: 128 Blue: 0\n"
              "Hue: 30.13 Saturation: 1 Brightness: 1 Lightness: 0.5");
}

TEST(PixColor, ColourModelReads) {
    PixColor orange = 0xFFFF8000u;
    // The six-segment formula would give 60 * 128 / 255 = 30.118, far enough away for this
    // tolerance to tell them apart.
    EXPECT_NEAR(orange.get_hue(), 30.1297, 1e-4);  // the circular hue, not the six-segment one
    EXPECT_DOUBLE_EQ(PixColor(0xFF00FF00u).get_hue(), 120);
    EXPECT_NEAR(PixColor(0xFF0000FFu).get_hue(), 240, 1e-9);
    for (uint32_t grey : {0xFF000000u, 0xFFFFFFFFu, 0xFF808080u}) EXPECT_EQ(PixColor(grey).get_hue(), 0);

    PixColor black = PixColor::fromCMYK(0, 0, 0, 1);
    // Full black leaves no light to divide the other inks by, so cyan, magenta and yellow must
    // read as 0 and not NaN.
    EXPECT_EQ(black, 0xFF000000u);
    EXPECT_EQ(black.get_cyan(), 0);
    EXPECT_EQ(black.get_magenta(), 0);
    EXPECT_EQ(black.get_yellow(), 0);
    EXPECT_EQ(black.get_black(), 1);
    EXPECT_EQ(black.get_saturation(), 0);

    PixColor c = PixColor::fromCMYK(0.5, 0, 1, 0);
    expectChannels(c, {255, 128, 255, 0});
    // Red was rounded from 127.5 to 128, so cyan reads back as 1 - 128 / 255 = 127 / 255, slightly
    // under the 0.5 put in.
    EXPECT_NEAR(c.get_cyan(), 127 / 255.0, 1e-12);
    EXPECT_DOUBLE_EQ(c.get_yellow(), 1);
    EXPECT_DOUBLE_EQ(c.get_lightness(), 0.5);
}

TEST(PixColor, ColourModelWrites) {
    EXPECT_EQ(PixColor::fromHSB(0, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixColor::fromHSB(120, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(PixColor::fromHSB(240, 1, 1, 0.5), 0x800000FFu);
    EXPECT_EQ(PixColor::fromHSB(360, 1, 1), 0xFFFF0000u);  // the wheel repeats
    EXPECT_EQ(PixColor::fromHSL(0, 1, 0.5), 0xFFFF0000u);
    // Lightness 0.25 at full saturation puts the strongest channels at 0.5, which rounds to 0x80.
    EXPECT_EQ(PixColor::fromHSL(60, 1, 0.25), 0xFF808000u);
    EXPECT_EQ(PixColor::fromHSB(-60, 1, 1), 0u);  // a sector off the wheel writes nothing

    PixColor c = 0xFFFF0000u;
    // Each write keeps the other two parts of the model: the new hue stays fully bright, half
    // brightness gives 0x80, and saturation 0 then lifts the other channels to that same 0x80.
    EXPECT_EQ(c.set_hue(120), 120);
    EXPECT_EQ(c, 0xFF00FF00u);
    c.set_brightness(0.5);
    EXPECT_EQ(c, 0xFF008000u);
    c.set_saturation(0);
    EXPECT_EQ(c, 0xFF808080u);

    PixColor k = 0x80FF0000u;
    k.set_black(0.5);
    EXPECT_EQ(k, 0x80800000u);  // alpha kept through the write
    k.set_cyan(1);
    EXPECT_EQ(k, 0x80000000u);
}

TEST(PixColor, Mixing) {
    EXPECT_EQ(PixColor::interpolate(0xFF000000u, 0xFFFFFFFFu, 0.5), 0xFF7F7F7Fu);
    EXPECT_EQ(PixColor::interpolate(0u, 0xFFFFFFFFu), 0x7F7F7F7Fu);  // truncated, alpha too
    EXPECT_EQ(PixColor::interpolate(0xFFFFFFFFu, 0u, 2), 0u);        // clamped

    auto g = PixColor::gradient(PixColor::BLACK, PixColor::WHITE, 3);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0], 0xFF000000u);
    // Three steps use the factors 0, 0.5 and 1, so both ends are included.
    EXPECT_EQ(g[1], 0xFF7F7F7Fu);
    EXPECT_EQ(g[2], 0xFFFFFFFFu);
    EXPECT_TRUE(PixColor::gradient(PixColor::BLACK, PixColor::WHITE, 0).empty());
    // With one step there is no distance to divide by, and the result is the first colour.
    auto one = PixColor::gradient(PixColor::RED, PixColor::BLUE, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], PixColor::RED);
    auto eased = PixColor::gradient(PixColor::BLACK, PixColor::WHITE, 3, [](double t) { return t * t; });
    // The easing turns 0.5 into 0.25, and 63.75 is cut to 63, or 0x3F.
    EXPECT_EQ(eased[1], 0xFF3F3F3Fu);

    // 128 * 128 / 255 is about 64.25, stored as 0x40.
    EXPECT_EQ(PixColor::multiply(0xFF808080u, 0xFF808080u), 0xFF404040u);
    EXPECT_EQ(PixColor::add(0xFF808080u, 0xFF808080u), 0xFFFFFFFFu);
    // Neither input has any alpha, yet the sum comes out opaque; subtract below does the same.
    EXPECT_EQ(PixColor::add(0x00102030u, 0x00010203u), 0xFF112233u);
    EXPECT_EQ(PixColor::subtract(0u, 0x00FFFFFFu), 0xFF000000u);
    EXPECT_EQ(PixColor(0x80FF8000u).getInverted(), 0x80007FFFu);
}

TEST(PixColor, DarkenAndLighten) {
    PixColor red = PixColor::RED;
    // Darkening by 0.2 leaves 255 * 0.8 = 204 of red; lightening instead raises the empty channels
    // by 255 * 0.2 = 51.
    expectChannels(red.getDarkened(0.2), {255, 204, 0, 0});
    expectChannels(red.getLightened(0.2), {255, 255, 51, 51});
    EXPECT_EQ(red, PixColor::RED);  // the original is unchanged
    EXPECT_EQ(PixColor::BLACK.getLightened(), 0xFF333333u);
    EXPECT_EQ(PixColor(0x80FF0000u).getDarkened(1), 0x80000000u);
    EXPECT_EQ(PixColor(0x80FF0000u).getDarkened(2), 0x80000000u);
    EXPECT_EQ(red.getDarkened(-1), red);
}

TEST(PixColor, HarmoniesWrapAroundTheWholeWheel) {
    PixColor red = PixColor::RED;
    ColorHarmony analogous = red.getAnalogousHarmony();
    EXPECT_EQ(analogous.original, red);
    // Warmer subtracts the threshold and colder adds it, so 0 - 30 wraps to 330.
    EXPECT_EQ(analogous.warmer, PixColor::fromHSB(330, 1, 1));
    EXPECT_EQ(analogous.colder, PixColor::fromHSB(30, 1, 1));

    EXPECT_EQ(red.getComplementHarmony(), 0xFF00FFFFu);
    // Hue 240 + 180 comes round to 60 (yellow) on a wheel of 360 degrees.
    PixColor blue = PixColor::BLUE;
    EXPECT_EQ(blue.getComplementHarmony(), 0xFFFFFF00u);
    EXPECT_EQ(blue.getAnalogousHarmony(150).colder, PixColor::fromHSB(30, 1, 1));

    ColorHarmony split = red.getSplitComplementHarmony(45);
    EXPECT_EQ(split.warmer, PixColor::fromHSB(135, 1, 1));
    EXPECT_EQ(split.colder, PixColor::fromHSB(225, 1, 1));
    ColorHarmony splitWrap = blue.getSplitComplementHarmony(30);
    // The split lies 30 degrees either side of the opposite hue: 240 + 150 = 390 becomes 30, and
    // 240 + 210 = 450 becomes 90.
    EXPECT_EQ(splitWrap.warmer, PixColor::fromHSB(30, 1, 1));
    EXPECT_EQ(splitWrap.colder, PixColor::fromHSB(90, 1, 1));
    EXPECT_EQ(PixColor(0x40FF0000u).getComplementHarmony().get_alpha(), 0x40);

    TriadicColors triad = red.getTriadicHarmony();
    EXPECT_EQ(triad.color1, red);
    EXPECT_EQ(triad.color2, 0xFF00FF00u);
    EXPECT_EQ(triad.color3, 0xFF0000FFu);
}

TEST(PixColor, HsbColorWheel) {
    // The alpha of 300 clamps to 255. The index is the hue in whole degrees, so entry 120 is pure
    // green.
    auto wheel = PixColor::getHSBColorWheel(300);
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(wheel[0], 0xFFFF0000u);
    EXPECT_EQ(wheel[120], 0xFF00FF00u);
    EXPECT_EQ(PixColor::getHSBColorWheel(0x40)[240], 0x400000FFu);
}
