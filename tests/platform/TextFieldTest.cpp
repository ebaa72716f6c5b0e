/*
 * Exercises text fields from layout to pixels. Fields are set up through their setters, then
 * checked by metrics, by the formats read back for ranges of characters, and by the pixels they
 * draw into a bitmap or hold in their rendered image. Later tests rely on that image being cached:
 * its version tells whether a setter caused a new drawing. Most pixel loops also count what they
 * saw, so that a blank picture cannot pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/text/TextField.h"

using namespace displaykit;

namespace {

// Builds the usual subject: opaque red text in a box that sizes itself to the text. The default
// format is set before the text, because new text takes the default format in force when it is
// set.
std::shared_ptr<TextField> field(const std::string& text, double size = 16) {
    auto tf = std::make_shared<TextField>();
    tf->set_defaultTextFormat(TextFormat("_sans", size, 0xFF0000u));
    tf->set_autoSize(TextFieldAutoSize::LEFT);
    tf->set_text(text);
    return tf;
}

TEST(TextField, AutosizedMetricsKeepTheGutter) {
    auto tf = field("Hello");
    EXPECT_GT(tf->get_textWidth(), 20);
    // The gutter is 2 pixels on each side, so both width and height exceed the text's own size by
    // 4.
    EXPECT_DOUBLE_EQ(tf->get_width(), tf->get_textWidth() + 4);
    EXPECT_DOUBLE_EQ(tf->get_height(), tf->get_textHeight() + 4);
    EXPECT_EQ(tf->get_numLines(), 1);
    double oneLine = tf->get_textHeight();
    tf->set_text("");
    EXPECT_EQ(tf->get_textHeight(), 0);
    EXPECT_EQ(tf->get_textWidth(), 0);
    tf->set_text(" ");
    // A lone space is as high as any one-line text, while the empty string above measures 0 in
    // both directions.
    EXPECT_DOUBLE_EQ(tf->get_textHeight(), oneLine);
    tf->set_text("a\nb");
    EXPECT_EQ(tf->get_numLines(), 2);
    EXPECT_DOUBLE_EQ(tf->get_textHeight(), 2 * oneLine);
    // Appending measures the text so far, as the text box does per character.
    tf->set_text("");
    tf->appendText("W");
    double w1 = tf->get_textWidth();
    tf->appendText("W");
    // Two equal letters measure twice one letter, with a small tolerance because advances are
    // fractional sums.
    EXPECT_NEAR(tf->get_textWidth(), 2 * w1, 0.01);
}

TEST(TextField, WordWrapBreaksWithinTheWidth) {
    auto tf = std::make_shared<TextField>();
    tf->set_defaultTextFormat(TextFormat("_sans", 16.0));
    tf->set_wordWrap(true);
    tf->set_multiline(true);
    tf->set_width(80);
    tf->set_text("one two three four five six");
    EXPECT_GT(tf->get_numLines(), 2);
    // The 80 pixel width includes the gutters, which leaves 80 - 4 = 76 for a line of text.
    EXPECT_LE(tf->get_textWidth(), 80 - 4);
    // The space at which the line breaks stays at the end of that line and does not open the next
    // one.
    EXPECT_EQ(tf->getLineText(0), "one two ");
    // A word longer than the line breaks inside it.
    tf->set_text("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(tf->get_numLines(), 1);
    EXPECT_LE(tf->get_textWidth(), 80 - 4);
}

TEST(TextField, SetTextFormatIndexRules) {
    auto tf = field("abcdef");
    TextFormat bold;
    bold.bold = true;
    tf->setTextFormat(bold);  // begin -1: the whole text
    EXPECT_EQ(tf->getTextFormat(0, 6).bold, true);
    TextFormat blue;
    blue.color = 0x0000FFu;
    tf->setTextFormat(blue, 3);  // end -1: one character
    EXPECT_EQ(tf->getTextFormat(3, 4).color, 0x0000FFu);
    EXPECT_EQ(tf->getTextFormat(2, 3).color, 0xFF0000u);
    // Characters 2 and 3 are red and blue, and a range of mixed values reports the member as
    // unset. Bold is the same on both, so the next check still finds it.
    EXPECT_FALSE(tf->getTextFormat(2, 4).color.has_value());
    EXPECT_EQ(tf->getTextFormat(2, 4).bold, true);  // unset members leave the span alone
    TextFormat green;
    green.color = 0x00FF00u;
    tf->setTextFormat(green, 2, 2);  // begin = end: nothing
    EXPECT_EQ(tf->getTextFormat(2, 3).color, 0xFF0000u);
    struct Bad {
        int begin, end;
    };
    // The text has 6 characters. These ranges cover a begin below -1, an end before the begin, a
    // begin equal to the length, and an end past it. An end of 0 after begin 3 is a reversed
    // range, unlike -1, which stands for one character.
    for (Bad b : {Bad{-2, 3}, Bad{0, 0 - 0 + 0}, Bad{4, 2}, Bad{6, -1}, Bad{0, 7}, Bad{3, 0}}) {
        // An empty range is accepted and does nothing, as shown above with 2, 2, so this entry
        // must not be expected to throw.
        if (b.begin == 0 && b.end == 0) continue;  // begin = end
        EXPECT_THROW(tf->setTextFormat(green, b.begin, b.end), KitError) << b.begin << "," << b.end;
    }
    try {
        tf->setTextFormat(green, 0, 9);
    } catch (const KitError& e) {
        EXPECT_EQ(e.errorID(), 2006);
    }
    // Code points, not bytes.
    tf->set_text("é☃x");
    // The string takes 2 + 3 + 1 = 6 bytes in UTF-8 but has 3 code points, so index 2 below is the
    // x, the last begin that is allowed.
    EXPECT_EQ(tf->get_length(), 3);
    tf->setTextFormat(blue, 2);
}

TEST(TextField, RedGlyphDrawsInsideItsBoxOnly) {
    auto tf = field("A", 32);
    BitmapData bmp(100, 60, true, 0);
    // Moves the field 10 right and 5 down. The character box is in the field's own coordinates, so
    // the test below adds the same 10 and 5.
    Matrix m(1, 0, 0, 1, 10, 5);
    bmp.draw(*tf, &m);
    Rectangle box = tf->getCharBoundaries(0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            uint32_t p = bmp.getPixel32(x, y);
            if ((p >> 24) == 0) continue;
            // Sideways the glyph may spill one pixel past its box on either side; up and down it
            // may not spill at all.
            bool in = x >= 10 + box.x - 1 && x < 10 + box.x + box.width + 1 && y >= 5 + box.y &&
                      y < 5 + box.y + box.height;
            if (in) {
                // Fainter edge pixels are checked for their place but not for their colour. Only
                // nearly opaque ones must be pure red and count towards the total.
                if ((p >> 24) > 200) {
                    EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u);
                    ++inside;
                }
            } else {
                ++outside;
            }
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // Drawing again (as an outline's passes do) reuses the rendered text.
    auto first = tf->renderedImage();
    bmp.draw(*tf, &m);
    // Compares the shared pointers, not the pixels: the second draw must not have replaced the
    // image.
    EXPECT_EQ(first, tf->renderedImage());
}

// A border changes the field's outermost pixels alone: inside them the text
// is drawn alike whatever else the field draws, its glyphs apart or sharing
// pixels (pulled together by a letter spacing below 0), large or small, in
// any colour.
TEST(TextField, ABorderLeavesTheTextInsideItAsItIsWithout) {
    struct Case {
        const char* text;
        double size, spacing;
        uint32_t color;
    };
    for (const Case& c : {Case{"A", 32, 0, 0xFF0000u}, Case{"Fill the screen", 120, 0, 0x3366CCu},
                          Case{"AVAW", 40, -12, 0x80FF40u}, Case{"mm", 9, -3, 0x010203u}}) {
        SCOPED_TRACE(c.text);
        std::shared_ptr<const BitmapData> images[2];
        // The flag doubles as the index, so images[0] is without a border and images[1] with one.
        // The shared pointers keep both images alive after their fields are gone.
        for (bool border : {false, true}) {
            auto tf = field(c.text, c.size);
            TextFormat format("_sans", c.size, c.color);
            format.letterSpacing = c.spacing;
            tf->setTextFormat(format);
            tf->set_border(border);
            images[border] = tf->renderedImage();
        }
        const BitmapData& plain = *images[0];
        const BitmapData& bordered = *images[1];
        // Equal sizes are required before the loops, which read both images at the same
        // coordinates.
        ASSERT_EQ(plain.get_width(), bordered.get_width());
        ASSERT_EQ(plain.get_height(), bordered.get_height());
        int ink = 0;
        // Starts at 1 and stops one short of the far edge, which leaves out the one-pixel ring
        // where the border lies.
        for (int y = 1; y + 1 < plain.get_height(); ++y)
            for (int x = 1; x + 1 < plain.get_width(); ++x) {
                ink += (plain.getPixel32(x, y) >> 24) != 0;
                ASSERT_EQ(plain.getPixel32(x, y), bordered.getPixel32(x, y)) << x << ", " << y;
            }
        // Two blank images would also match, so some ink must have been seen.
        EXPECT_GT(ink, 10);
    }
}

// A field draws as its whole image does, though most of a wide field holds
// no ink: under blends and colour transforms that change what clear pixels
// do to the target, and through a matrix that turns and scales it.
TEST(TextField, AFieldDrawsAsItsWholeImageUnderEveryBlendAndTransform) {
    auto tf = std::make_shared<TextField>();
    tf->set_defaultTextFormat(TextFormat("_sans", 16, 0xFF0000u));
    tf->set_width(280);
    tf->set_height(100);
    tf->set_text("Hi");
    struct Case {
        const char* name;
        Matrix matrix;
        ColorTransform colour;
        BlendMode blend;
    };
    ColorTransform raised;
    // A clear pixel's alpha becomes 0 + 100 = 100, so even the empty parts of the field must show.
    // Drawing no more than the area around the ink would fail here.
    raised.alphaOffset = 100;
    ColorTransform faded;
    faded.alphaMultiplier = 0.5;
    const Case cases[] = {
        {"plain", Matrix(1, 0, 0, 1, 7, 3), ColorTransform(), BlendMode::NORMAL},
        {"turned and scaled", Matrix(1.2, 0.4, -0.4, 1.2, 60, -20), ColorTransform(), BlendMode::NORMAL},
        {"alpha blend", Matrix(1, 0, 0, 1, 7, 3), ColorTransform(), BlendMode::ALPHA},
        {"alpha raised", Matrix(1, 0, 0, 1, 7, 3), raised, BlendMode::NORMAL},
        {"faded, erasing", Matrix(1, 0, 0, 1, 7, 3), faded, BlendMode::ERASE},
    };
    for (const Case& c : cases) {
        // The target starts as half-transparent grey (alpha 0xC0 = 192), so a change to either its
        // colour or its alpha can be seen.
        BitmapData asField(300, 120, true, 0xC0808080u), asImage(300, 120, true, 0xC0808080u);
        asField.draw(*tf, &c.matrix, &c.colour, c.blend);
        asImage.draw(*tf->renderedImage(), &c.matrix, &c.colour, c.blend);
        // Every one of the 300 * 120 pixels must match exactly, with no tolerance.
        EXPECT_TRUE(std::equal(asField.pixels(), asField.pixels() + 300 * 120, asImage.pixels())) << c.name;
    }
}

TEST(TextField, PasswordAndAlignment) {
    auto tf = field("abc");
    double plain = tf->get_textWidth();
    tf->set_displayAsPassword(true);
    // The mask changes what is measured and shown, while get_text still returns the real text.
    EXPECT_NE(tf->get_textWidth(), plain);
    EXPECT_EQ(tf->get_text(), "abc");
    auto c = std::make_shared<TextField>();
    TextFormat f("_sans", 16.0);
    f.align = TextFormatAlign::RIGHT;
    c->set_defaultTextFormat(f);
    c->set_width(200);
    c->set_text("x");
    Rectangle r = c->getCharBoundaries(0);
    // Right-aligned text ends at the gutter: 200 - 2 = 198.
    EXPECT_NEAR(r.x + r.width, 200 - 2, 0.01);
}

TEST(TextField, TextColorColoursEveryCharacterAndTheNewText) {
    auto tf = field("ab");
    TextFormat blue;
    blue.color = 0x0000FFu;
    // With the end left out this colours just the b, so the first character is still red when
    // get_textColor reads it.
    tf->setTextFormat(blue, 1);
    EXPECT_EQ(tf->get_textColor(), 0xFF0000u) << "the first character's colour";
    EXPECT_EQ(tf->set_textColor(0x04CDFB), 0x04CDFBu);
    EXPECT_EQ(tf->getTextFormat(0, 2).color, 0x04CDFBu) << "both characters";
    EXPECT_EQ(tf->get_defaultTextFormat().color, 0x04CDFBu);
    tf->set_text("Gridmotor");
    EXPECT_EQ(tf->getTextFormat().color, 0x04CDFBu) << "new text takes the colour too";
    BitmapData bmp(120, 40, true, 0);
    bmp.draw(*tf);
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            uint32_t p = bmp.getPixel32(x, y);
            if ((p >> 24) > 200) {
                EXPECT_EQ(p & 0xFFFFFF, 0x04CDFBu);
                ++lit;
            }
        }
    EXPECT_GT(lit, 20);
    auto empty = std::make_shared<TextField>();
    EXPECT_EQ(empty->get_textColor(), 0u) << "the kit's default black";
}

}  // namespace

TEST(TextField, SettingWhatItAlreadyShowsKeepsTheImageAndAChangeRendersAgain) {
    auto tf = field("Score: 10");
    tf->set_width(200);
    tf->set_borderColor(0x00FF00);
    // The version stands for one drawing. Taking it here, after the setup calls, makes that state
    // the one the loop must preserve.
    const uint64_t drawn = tf->renderedImage()->version();
    const double height = tf->get_height();
    // What a caller sets every frame, unchanged: no new image for the renderer to upload.
    for (int frame = 0; frame < 3; ++frame) {
        tf->set_text("Score: 10");
        tf->setTextFormat(TextFormat("_sans", 16, 0xFF0000u));
        tf->set_textColor(0xFF0000u);
        // Writes back the field's own current size, which must count as no change.
        tf->set_width(tf->get_width());
        tf->set_height(tf->get_height());
        tf->set_autoSize(TextFieldAutoSize::LEFT);
        tf->set_borderColor(0x00FF00);
        tf->set_backgroundColor(tf->get_backgroundColor());
        // Set to another text and back before it is drawn again: the same drawing.
        tf->set_text(" ");
        tf->set_text("Score: 10");
        EXPECT_EQ(tf->renderedImage()->version(), drawn) << "frame " << frame;
    }
    struct Change {
        const char* what;
        std::function<void(TextField&)> apply;
    };
    const std::vector<Change> changes = {
        {"text", [](TextField& t) { t.set_text("Score: 11"); }},
        {"format", [](TextField& t) { t.setTextFormat(TextFormat("_sans", 16, 0x0000FFu)); }},
        {"colour", [](TextField& t) { t.set_textColor(0x00FF00u); }},
        {"border colour", [](TextField& t) { t.set_borderColor(0x0000FF); }},
    };
    for (const Change& c : changes) {
        // Asking for the image first renders anything pending, so the version is that of the state
        // just before this change. The changes pile up on the same field, each on top of the last.
        const uint64_t before = tf->renderedImage()->version();
        c.apply(*tf);
        EXPECT_NE(tf->renderedImage()->version(), before) << c.what;
    }
    // Text set again in a new default format takes that format, as before.
    tf->set_defaultTextFormat(TextFormat("_sans", 40, 0xFF0000u));
    // The text is already "Score: 11" from the first change, so comparing text alone would skip
    // this call. The new default size, 40 instead of 16, must still take effect, and the greater
    // height shows it.
    tf->set_text("Score: 11");
    EXPECT_GT(tf->get_height(), height);
}
