/*
 * Pins down the pixel rules of `BitmapData`: colours are 32-bit ARGB with straight alpha, areas
 * are clipped to the bitmap, and work outside it or on a disposed bitmap does nothing. Most tests
 * build tiny bitmaps of known colours, apply one operation and read single pixels back with
 * `getPixel32`. One larger test runs a table of operations on pairs of bitmaps that differ only in
 * whether a pixel was ever written, and expects equal results. The tests share no state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/bitmap/BitmapDataChannel.h"
#include "displaykit/KitError.h"
#include "windowkit/Image.h"

using namespace displaykit;

TEST(BitmapData, DefaultsAreTransparentFlagWithOpaqueWhiteFill) {
    BitmapData b(3, 2);
    EXPECT_EQ(b.get_width(), 3);
    EXPECT_EQ(b.get_height(), 2);
    EXPECT_TRUE(b.get_transparent());
    EXPECT_EQ(b.get_rect(), Rectangle(0, 0, 3, 2));
    EXPECT_EQ(b.getPixel32(2, 1), 0xFFFFFFFFu);
    // A negative width becomes 0, which leaves no pixel inside, so even (0, 0) reads as 0.
    BitmapData negative(-4, 5);
    EXPECT_EQ(negative.get_width(), 0);
    EXPECT_EQ(negative.getPixel32(0, 0), 0u);
}

TEST(BitmapData, OpaqueBitmapForcesAlpha) {
    // Alpha is forced to FF on each way in that is tried here: the constructor's fill,
    // `setPixel32` and `fillRect`. The colour bits pass unchanged, so 0x00123456 is stored as
    // 0xFF123456.
    BitmapData b(2, 2, false, 0x00123456);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF123456u);
    b.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFABCDEFu);
    b.fillRect(Rectangle(0, 0, 1, 1), 0x00000000);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000000u);
}

TEST(BitmapData, ReadsOutsideGiveZeroAndWritesOutsideDoNothing) {
    BitmapData b(2, 2, true, 0xFF112233);
    // Covers a step past each edge, where x or y equal to the size is already outside, and a point
    // far away.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}}) {
        EXPECT_EQ(b.getPixel32(x, y), 0u) << x << "," << y;
        EXPECT_EQ(b.getPixel(x, y), 0u);
        b.setPixel32(x, y, 0xFFFFFFFF);
    }
    EXPECT_EQ(b.getPixel32(1, 1), 0xFF112233u);
}

TEST(BitmapData, SetPixelKeepsAlpha) {
    BitmapData b(1, 1, true, 0x80000000);
    // The FF in the argument's top byte is ignored and the stored 80 stays. `getPixel` leaves
    // alpha out of its result as well.
    b.setPixel(0, 0, 0xFFABCDEF);
    EXPECT_EQ(b.getPixel32(0, 0), 0x80ABCDEFu);
    EXPECT_EQ(b.getPixel(0, 0), 0xABCDEFu);
}

TEST(BitmapData, FillRectReplacesAndClips) {
    BitmapData b(4, 4, true, 0xFF000000);
    // The rectangle reaches to 12 and is cut at 4, so it covers columns and rows 2 and 3.
    b.fillRect(Rectangle(2, 2, 10, 10), 0x40FF0000);
    EXPECT_EQ(b.getPixel32(3, 3), 0x40FF0000u);  // replaced, not blended
    EXPECT_EQ(b.getPixel32(1, 1), 0xFF000000u);
    // From -5 with a size of 6 the rectangle ends before 1, so (0, 0) is the one pixel inside the
    // bitmap.
    b.fillRect(Rectangle(-5, -5, 6, 6), 0xFF00FF00);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFF000000u);
}

TEST(BitmapData, CopyPixelsReplacesWithoutMergeAlpha) {
    BitmapData src(2, 2, true, 0x80FF0000);
    BitmapData dst(4, 4, true, 0xFF0000FF);
    // The 2 × 2 area lands on (1, 1) to (2, 2). Its alpha of 80 replaces the opaque blue instead
    // of letting it show through.
    dst.copyPixels(src, Rectangle(0, 0, 2, 2), Point(1, 1));
    EXPECT_EQ(dst.getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(2, 2), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(3, 3), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF0000FFu);
}

TEST(BitmapData, CopyPixelsWithMergeAlphaCompositesSourceOver) {
    BitmapData src(1, 1, true, 0x80FF0000);
    BitmapData opaque(1, 1, true, 0xFF0000FF);
    opaque.copyPixels(src, Rectangle(0, 0, 1, 1), Point(0, 0), nullptr, nullptr, true);
    uint32_t p = opaque.getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    // Source alpha is 128 of 255, about 0.502: red gives 255 × 0.502 = 128 and the blue beneath
    // keeps 255 × 0.498 = 127. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR((p >> 16) & 0xFF, 128, 1);
    EXPECT_NEAR(p & 0xFF, 127, 1);

    BitmapData clear(1, 1, true, 0x00000000);
    clear.copyPixels(src, Rectangle(0, 0, 1, 1), Point(0, 0), nullptr, nullptr, true);
    EXPECT_EQ(clear.getPixel32(0, 0), 0x80FF0000u);  // over nothing the source stays as it is
}

TEST(BitmapData, CopyPixelsClipsAtEveryEdgeAndHandlesOverlap) {
    BitmapData src(3, 1, true, 0);
    src.setPixel32(0, 0, 0xFF000001);
    src.setPixel32(1, 0, 0xFF000002);
    src.setPixel32(2, 0, 0xFF000003);
    BitmapData dst(3, 1, true, 0);
    // Source column 0 falls on -1 and is lost, columns 1 and 2 land on 0 and 1, and the last
    // target column has no source and keeps its 0.
    dst.copyPixels(src, Rectangle(0, 0, 3, 1), Point(-1, 0));
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF000002u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF000003u);
    EXPECT_EQ(dst.getPixel32(2, 0), 0u);
    // Shifting a bitmap within itself reads the pixels before they are overwritten.
    src.copyPixels(src, Rectangle(0, 0, 2, 1), Point(1, 0));
    EXPECT_EQ(src.getPixel32(1, 0), 0xFF000001u);
    // The row 1, 2, 3 becomes 1, 1, 2. Copying left to right in place would read the pixel just
    // written and give 1, 1, 1.
    EXPECT_EQ(src.getPixel32(2, 0), 0xFF000002u);
}

TEST(BitmapData, CopyPixelsThroughAnAlphaBitmap) {
    BitmapData src(2, 1, true, 0xFFFF0000);
    BitmapData mask(2, 1, true, 0x00000000);
    // The second mask pixel alone has alpha, so only that source pixel comes through.
    mask.setPixel32(1, 0, 0xFF000000);
    BitmapData dst(2, 1, true, 0);
    Point at(0, 0);
    dst.copyPixels(src, Rectangle(0, 0, 2, 1), Point(0, 0), &mask, &at, false);
    // Only alpha is compared here, which leaves open what colour remains under zero alpha.
    EXPECT_EQ(dst.getPixel32(0, 0) >> 24, 0u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(BitmapData, CopyChannelMovesOneChannel) {
    BitmapData src(1, 1, true, 0xFF112233);
    BitmapData dst(1, 1, true, 0x00000000);
    dst.copyChannel(src, Rectangle(0, 0, 1, 1), Point(0, 0), BitmapDataChannel::RED,
                    BitmapDataChannel::ALPHA);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11000000u);
    // The second copy adds to the first: blue 33 goes into green while the alpha of 11 stays.
    dst.copyChannel(src, Rectangle(0, 0, 1, 1), Point(0, 0), BitmapDataChannel::BLUE,
                    BitmapDataChannel::GREEN);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11003300u);
}

TEST(BitmapData, ColorTransformActsOnStraightChannels) {
    BitmapData b(2, 1, true, 0xFFFFFFFF);
    // The four multipliers come before the four offsets, in the order red, green, blue, alpha. Red
    // and green give 255 × 0.5 = 127.5, cut to 7F; blue gives 137.5, cut to 89; alpha gives 255 -
    // 255 = 0. The colours survive zero alpha, which premultiplied storage would lose.
    b.colorTransform(Rectangle(0, 0, 1, 1), ColorTransform(0.5, 0.5, 0.5, 1, 0, 0, 10, -255));
    EXPECT_EQ(b.getPixel32(0, 0), 0x007F7F89u);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFFFFFFFFu);
}

TEST(BitmapData, GetPixelsIsARGBRowByRowAndCloneIsIndependent) {
    BitmapData b(2, 2, true, 0);
    b.setPixel32(1, 0, 0x01020304);
    b.setPixel32(0, 1, 0x05060708);
    ByteArray bytes = b.getPixels(Rectangle(0, 0, 2, 2));
    ASSERT_EQ(bytes.get_length(), 16u);
    // Each pixel takes four bytes with alpha first, so (1, 0) starts at byte 4 and (0, 1), the
    // third pixel, at byte 8.
    EXPECT_EQ(bytes.data[4], 1);
    EXPECT_EQ(bytes.data[7], 4);
    EXPECT_EQ(bytes.data[8], 5);
    // Reading from here gives the pixel as one number because the bytes are read with the highest
    // first.
    bytes.position = 8;
    EXPECT_EQ(bytes.readUnsignedInt(), 0x05060708u);

    auto copy = b.clone();
    copy->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    EXPECT_EQ(copy->getPixel32(1, 0), 0x01020304u);
}

TEST(BitmapData, DisposedBitmapIsEmptyAndIgnoresOperations) {
    BitmapData b(4, 4, true, 0xFFFFFFFF);
    BitmapData other(4, 4, true, 0xFF00FF00);
    b.dispose();
    EXPECT_EQ(b.get_width(), 0);
    EXPECT_EQ(b.get_height(), 0);
    EXPECT_EQ(b.get_rect(), Rectangle(0, 0, 0, 0));
    b.setPixel32(0, 0, 0xFFFFFFFF);
    b.fillRect(Rectangle(0, 0, 4, 4), 0xFF000000);
    b.copyPixels(other, Rectangle(0, 0, 4, 4), Point(0, 0));
    b.colorTransform(Rectangle(0, 0, 4, 4), ColorTransform(0, 0, 0));
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    EXPECT_EQ(b.getPixels(Rectangle(0, 0, 4, 4)).get_length(), 0u);
    // A disposed bitmap is also accepted as a source; it has no pixels to give, so the target
    // stays as it was.
    other.copyPixels(b, Rectangle(0, 0, 4, 4), Point(0, 0));
    EXPECT_EQ(other.getPixel32(0, 0), 0xFF00FF00u);
}

// A bitmap of one colour that nothing has written takes its operations
// without its pixels: filled with its colour or whole with another, colour
// transformed whole or in part, copied whole onto from a bitmap of one colour
// or of many, drawn into. Each gives the pixels the same operation gives a
// bitmap whose pixels were written, transparent or opaque.
TEST(BitmapData, ABitmapOfOneColourGivesThePixelsOfAWrittenOne) {
    BitmapData many(5, 4, true, 0);
    // Alpha differs from pixel to pixel. At (4, 3) the sum is 252 + 243 = 495, and the shift by 24
    // keeps its low eight bits, EF. The colour part stays below 24 bits and so never disturbs
    // alpha.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) many.setPixel32(x, y, uint32_t(x * 0x3F + y * 0x51) << 24 | 0x102030u * uint32_t(x + y));
    // Neither source is ever written to, so both stay bitmaps of one colour through all cases.
    BitmapData clearOne(5, 4, true, 0), greyOne(5, 4, true, 0x80808080u);
    ColorTransform keeps, halves(1, 1, 1, 0.5), lifts(1, 1, 1, 1, 0, 0, 0, 30);
    const Rectangle whole(0, 0, 5, 4), part(1, 1, 2, 2);
    struct Case {
        const char* name;
        std::function<void(BitmapData&)> apply;
    };
    // The first case fills with the bitmap's own colour only when the loop below uses 0x40112233;
    // for the colour 0 it is one more fill with another colour.
    const std::vector<Case> cases = {
        {"filled with its colour", [&](BitmapData& b) { b.fillRect(whole, 0x40112233u); }},
        {"filled whole with another", [&](BitmapData& b) { b.fillRect(whole, 0xFF00FF00u); }},
        {"filled in part", [&](BitmapData& b) { b.fillRect(part, 0xFF00FF00u); }},
        {"transformed, unchanged", [&](BitmapData& b) { b.colorTransform(whole, keeps); }},
        {"transformed whole", [&](BitmapData& b) { b.colorTransform(whole, halves); }},
        {"transformed in part", [&](BitmapData& b) { b.colorTransform(part, lifts); }},
        {"copied whole from one colour", [&](BitmapData& b) { b.copyPixels(greyOne, whole, Point(0, 0)); }},
        {"copied whole from clear", [&](BitmapData& b) { b.copyPixels(clearOne, whole, Point(0, 0)); }},
        {"merged whole from clear", [&](BitmapData& b) { b.copyPixels(clearOne, whole, Point(0, 0), nullptr, nullptr, true); }},
        {"copied whole from many", [&](BitmapData& b) { b.copyPixels(many, whole, Point(0, 0)); }},
        {"copied in part from many", [&](BitmapData& b) { b.copyPixels(many, part, Point(2, 1)); }},
        {"drawn into from clear", [&](BitmapData& b) { b.draw(clearOne); }},
        {"drawn into from many", [&](BitmapData& b) { b.draw(many); }},
        {"drawn into from many, moved", [&](BitmapData& b) {
             // Moves the source two right and one up, so the two left columns and the bottom row
             // of the target receive nothing.
             const Matrix moved(1, 0, 0, 1, 2, -1);
             b.draw(many, &moved);
         }},
    };
    for (bool transparent : {true, false})
        for (uint32_t colour : {0x40112233u, 0u})
            for (const Case& c : cases) {
                // A new pair for each case keeps the effect of one operation out of the next.
                BitmapData one(5, 4, transparent, colour), written(5, 4, transparent, colour);
                // Writes a pixel's own value back: the colours stay equal, but this bitmap has now
                // been written to. It has to come before the operation, or both would take it in
                // the same state.
                written.setPixel32(0, 0, written.getPixel32(0, 0));
                c.apply(one);
                c.apply(written);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 5; ++x)
                        ASSERT_EQ(one.getPixel32(x, y), written.getPixel32(x, y))
                            << c.name << " at " << x << "," << y << (transparent ? "" : ", opaque") << std::hex
                            << ", colour " << colour;
            }
}

TEST(BitmapData, VersionChangesOnlyWithThePixels) {
    BitmapData b(2, 2);
    uint64_t v = b.version();
    b.getPixel32(0, 0);
    b.getPixels(b.get_rect());
    EXPECT_EQ(b.version(), v);
    // The default fill is opaque white, so writing 0 really changes the pixel.
    b.setPixel32(0, 0, 0);
    EXPECT_NE(b.version(), v);
}

TEST(BitmapData, PNGRoundTripAndDamagedBytes) {
    // The second pixel is half transparent white; straight alpha has to come back from the PNG
    // exactly, not scaled by its alpha.
    windowkit::Image img(2, 1, {0xFF102030, 0x80FFFFFF});
    auto bytes = img.encodePNG();
    auto b = BitmapData::fromPNGBytes(bytes, "two.png");
    ASSERT_EQ(b->get_width(), 2);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFF102030u);
    EXPECT_EQ(b->getPixel32(1, 0), 0x80FFFFFFu);

    // Half of the file keeps a valid start but loses its end. The name passed in is the only one
    // the error can give, as there is no file behind the bytes.
    bytes.resize(bytes.size() / 2);
    try {
        BitmapData::fromPNGBytes(bytes, "broken.png");
        FAIL() << "no error";
    } catch (const KitError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos);
    }
    EXPECT_THROW(BitmapData::fromFile("/nonexistent/missing.png"), KitError);
}
