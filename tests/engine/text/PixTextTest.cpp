/*
 * Checks how a text turns its settings into pixels. Setters mark the text with _regen, and reading
 * the size redraws it, so tests call get_width before they look at the graphic or the text field.
 * Border tests draw the same letters plain first and use them as a mask for where glyphs and
 * border copies must land. Range tests compare _formatRanges with the formats that reach the
 * field, and the last test swaps a font file under an unchanged text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "BitmapFrontEnd.h"
#include "PixAssets.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixText.h"
#include "PixTextAlign.h"
#include "PixTextFormat.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/Font.h"
#include "displaykit/text/TextField.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

namespace {

using Bitmap = std::shared_ptr<displaykit::BitmapData>;

// Every test runs in blit mode, where the text's pixels are what is drawn.
class PixTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        PixG::renderBlit = true;
        PixG::renderTile = false;
    }
    void TearDown() override {
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
    }
    bool savedBlit = false, savedTile = false;
};

// The shift is on an unsigned value, so the top byte comes down without sign bits: 0x80FF0000
// gives 128.
uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// Returns a snapshot. Reading the width first makes a pending redraw happen, and the clone keeps
// later redraws from changing pixels a test still has to compare.
Bitmap pixelsOf(const PixText::Ptr& t) {
    t->get_width();
    return t->graphic->bitmap->clone();
}

}  // namespace

TEST_F(PixTextTest, EmptyTextsHoldOneSpaceAndOneLineOfHeight) {
    for (auto text : {std::optional<std::string>{}, std::optional<std::string>("")}) {
        auto t = make<PixText>(0, 0, 0, text);
        EXPECT_EQ(t->text, "");
        // The field gets a space in place of the empty text, which gives it a line whose height
        // can be measured.
        EXPECT_EQ(t->textField->get_text(), " ");
        const double lineHeight = t->textField->get_textHeight();
        ASSERT_GT(lineHeight, 0);
        EXPECT_EQ(t->graphic->bitmap->get_height(), int(lineHeight + PixText::VERTICAL_GUTTER));
        EXPECT_EQ(int(t->get_height()), int(lineHeight + PixText::VERTICAL_GUTTER));
    }
    // Emptied later: the height stays and nothing is drawn.
    auto t = make<PixText>(0, 0, 0, std::string("Hello"), 16);
    const double h = t->get_height();
    t->set_text("");
    EXPECT_EQ(t->get_height(), h);
    auto px = t->graphic->bitmap;
    for (int y = 0; y < px->get_height(); ++y)
        for (int x = 0; x < px->get_width(); ++x) ASSERT_EQ(px->getPixel32(x, y), 0u);
}

TEST_F(PixTextTest, SettersMarkOnlyOnChange) {
    auto t = make<PixText>(0, 0, 0, std::string("score"));
    EXPECT_FALSE(t->_regen);
    t->set_text("score");
    EXPECT_FALSE(t->_regen);
    const double w = t->get_width();
    t->set_text("score 1000");
    EXPECT_TRUE(t->_regen);
    EXPECT_GT(t->get_width(), w);  // reading the size regenerates first
    EXPECT_FALSE(t->_regen);

    // Same red, green and blue with another alpha: nothing changes.
    const PixColor before = t->color;
    // The comparison leaves alpha out: 0x80FFFFFF differs from the starting white in alpha alone,
    // so the stored colour keeps its old alpha too.
    t->set_color(0x80FFFFFF);
    EXPECT_FALSE(t->_regen);
    EXPECT_EQ(uint32_t(t->color), uint32_t(before));
    t->set_color(0xFF00FF00);
    EXPECT_TRUE(t->_regen);
    EXPECT_EQ(uint32_t(t->color), 0xFF00FF00u);
    // The field's format takes the colour without its alpha byte: 0xFF00FF00 becomes 0x00FF00.
    EXPECT_EQ(*t->_defaultFormat->color, 0x00FF00u);

    // Border changes under NONE do not mark, but the alpha flag follows.
    t->get_width();
    t->set_borderColor(0x80000000);
    t->set_borderSize(3);
    t->set_borderQuality(0.5);
    EXPECT_FALSE(t->_regen);
    EXPECT_TRUE(t->_hasBorderAlpha);
    // Quality is held between 0 and 1, so 5 ends as 1 and -1 as 0.
    t->set_borderQuality(5);
    EXPECT_EQ(t->borderQuality, 1);
    t->set_borderQuality(-1);
    EXPECT_EQ(t->borderQuality, 0);
}

TEST_F(PixTextTest, FieldWidthChoosesAutoSizeOrWrap) {
    auto t = make<PixText>(0, 0, 0, std::string("some words that run on and on"));
    EXPECT_TRUE(t->get_autoSize());
    EXPECT_FALSE(t->get_wordWrap());
    const double oneLine = t->get_height();
    // A field width above 0 fixes the width at 40 and turns auto-size off and wrapping on, so the
    // words break into more lines and the height grows.
    t->set_fieldWidth(40);
    EXPECT_FALSE(t->get_autoSize());
    EXPECT_TRUE(t->get_wordWrap());
    EXPECT_EQ(t->get_fieldWidth(), 40);
    EXPECT_EQ(t->get_width(), 40);
    EXPECT_GT(t->get_height(), oneLine);
    auto w = make<PixText>(0, 0, 200, std::string("x"));
    EXPECT_EQ(w->get_fieldWidth(), 200);
    EXPECT_EQ(w->graphic->bitmap->get_width(), 200);
    EXPECT_TRUE(w->get_wordWrap());
    EXPECT_FALSE(w->get_autoSize());
}

TEST_F(PixTextTest, FontSizeAlignmentAndEmbedding) {
    auto t = make<PixText>(0, 0, 0, std::string("a"), 12);
    EXPECT_EQ(t->get_size(), 12);
    EXPECT_TRUE(t->get_embedded());
    EXPECT_EQ(t->get_font(), PixAssets::FONT_DEFAULT);
    EXPECT_EQ(t->get_alignment(), "left");
    t->set_alignment(PixTextAlign::RIGHT);
    EXPECT_EQ(t->get_alignment(), "right");
    // The last argument asks for a font that is not embedded, so the name is read back through
    // get_systemFont.
    t->setFormat(std::string("Some Sans"), 20, 0xFF112233, PixTextAlign::CENTER, PixTextBorderStyle::OUTLINE,
                 0xFF000000, false);
    EXPECT_FALSE(t->get_embedded());
    EXPECT_EQ(t->get_systemFont(), "Some Sans");
    EXPECT_EQ(t->get_size(), 20);
    EXPECT_EQ(t->get_alignment(), "center");
    EXPECT_EQ(t->borderStyle, PixTextBorderStyle::OUTLINE);
    // The format's size is optional; without one get_size answers 0.
    t->_defaultFormat->size.reset();
    EXPECT_EQ(t->get_size(), 0);
}

TEST(PixTextAlignTest, ConversionsFollowTheTable) {
    struct Case {
        std::optional<std::string> name;
        int code;
    };
    // Names are matched by exact case, so "Left" is no match and reaches 3 through the same
    // fallback as "middle" and a missing name.
    for (const Case& c : {Case{"center", 0}, Case{"justify", 2}, Case{"left", 3}, Case{"right", 4},
                          Case{"Left", 3}, Case{std::nullopt, 3}, Case{"middle", 3}})
        EXPECT_EQ(PixTextAlign::toDisplayKit(c.name), c.code) << c.name.value_or("null");
    // Codes 1 and 5 have no name in the table, so they fall back to left, as does a missing code.
    EXPECT_EQ(PixTextAlign::fromDisplayKit(1), "left");
    EXPECT_EQ(PixTextAlign::fromDisplayKit(5), "left");
    EXPECT_EQ(PixTextAlign::fromDisplayKit(std::nullopt), "left");
    for (auto name : {"center", "justify", "left", "right"})
        EXPECT_EQ(PixTextAlign::fromDisplayKit(PixTextAlign::toDisplayKit(std::string(name))), name);
    EXPECT_EQ(toString(PixTextBorderStyle::OUTLINE_FAST), "PixTextBorderStyle.OUTLINE_FAST");
    EXPECT_EQ(pixTextBorderStyleByName("SHADOW"), PixTextBorderStyle::SHADOW);
    EXPECT_EQ(pixTextBorderStyleByName("shadow"), std::nullopt);
}

TEST(PixTextFormatTest, ConstructorSetsOnlyWhatIsGiven) {
    PixTextFormat none;
    EXPECT_EQ(uint32_t(none.borderColor), 0u);
    EXPECT_EQ(none.format, displaykit::TextFormat());
    // The italic argument is left out with nullopt, so the field stays unset, which is not the
    // same as false.
    PixTextFormat red(PixColor(0x80FF0000), true, std::nullopt, PixColor(0xFF00FF00));
    EXPECT_EQ(red.format.color, 0x80FF0000u);  // all 32 bits are kept
    EXPECT_EQ(red.format.bold, true);
    EXPECT_FALSE(red.format.italic.has_value());
    EXPECT_FALSE(red.format.font.has_value());
    EXPECT_FALSE(red.format.size.has_value());
    EXPECT_EQ(uint32_t(red.borderColor), 0xFF00FF00u);
}

// Glyph pixels of a plain text, and the same text with a shadow: the glyphs
// move by (1 - offset) * size, the shadow copies lie at k * delta.
TEST_F(PixTextTest, ShadowPassesLandWhereTheOffsetsSay) {
    auto plain = make<PixText>(0, 0, 0, std::string("HH"), 24);
    auto glyphs = pixelsOf(plain);
    const int w = glyphs->get_width(), h = glyphs->get_height();
    // Both lookups accept positions outside the bitmap, so the loops can shift by the offset at
    // the edges: outside is never opaque and always clear.
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && alphaOf(glyphs->getPixel32(x, y)) == 255;
    };
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || alphaOf(glyphs->getPixel32(x, y)) == 0;
    };

    // Offset (2, 2), size 2, two passes: glyphs at (-2, -2), copies at (1, 1) and (2, 2).
    auto t = make<PixText>(0, 0, 0, std::string("HH"), 24);
    // The glyphs move by (1 - 2) * 2 = -2 on each axis, so the pixel at (x, y) shows the plain
    // glyph at (x + 2, y + 2).
    t->shadowOffset->set(2, 2);
    t->setBorderStyle(PixTextBorderStyle::SHADOW, 0xFFFF0000, 2, 1);
    auto px = pixelsOf(t);
    int glyphHits = 0, copy2 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px->getPixel32(x, y);
            // Glyphs are tested before copies because they are drawn on top, and a pixel covered
            // by both must be white.
            if (opaque(x + 2, y + 2)) {
                ASSERT_EQ(p, 0xFFFFFFFFu) << x << "," << y;
                ++glyphHits;
            } else if (clear(x + 2, y + 2) && opaque(x - 2, y - 2)) {
                // The second copy lies at 2 * (1, 1), so it shows the plain glyph from (x - 2, y -
                // 2).
                EXPECT_EQ(p, 0xFFFF0000u) << x << "," << y;
                ++copy2;
            }
        }
    EXPECT_GT(glyphHits, 20);
    EXPECT_GT(copy2, 0);

    // Size 2 at quality 0.25: one pass of 2, so nothing at (1, 1): what it
    // covers is a strict part of what the two passes of quality 1 cover.
    auto two = make<PixText>(0, 0, 0, std::string("HH"), 24);
    two->setBorderStyle(PixTextBorderStyle::SHADOW, 0xFFFF0000, 2, 1);
    auto one = make<PixText>(0, 0, 0, std::string("HH"), 24);
    one->setBorderStyle(PixTextBorderStyle::SHADOW, 0xFFFF0000, 2, 0.25);
    auto px1 = pixelsOf(one), px2 = pixelsOf(two);
    int covered1 = 0, covered2 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool c1 = alphaOf(px1->getPixel32(x, y)) > 0, c2 = alphaOf(px2->getPixel32(x, y)) > 0;
            covered1 += c1;
            covered2 += c2;
            // Containment first: a pixel the single pass covers must be covered by two passes too.
            // The counts then show that two passes cover more.
            if (c1) {
                EXPECT_TRUE(c2) << x << "," << y;
            }
        }
    EXPECT_LT(covered1, covered2);
}

TEST_F(PixTextTest, TranslucentBorderCompositesOnce) {
    auto plain = make<PixText>(0, 0, 0, std::string("HH"), 24);
    auto glyphs = pixelsOf(plain);
    const int w = glyphs->get_width(), h = glyphs->get_height();
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || alphaOf(glyphs->getPixel32(x, y)) == 0;
    };
    auto opaque = [&](int x, int y) { return !clear(x, y) && alphaOf(glyphs->getPixel32(x, y)) == 255; };
    auto t = make<PixText>(0, 0, 0, std::string("HH"), 24);
    // Two copies with alpha 128 overlap here. Blended one over the other they would reach about
    // 128 + 128 * 127 / 255 = 192, so an alpha near 128 shows that overlapping copies do not add
    // up.
    t->setBorderStyle(PixTextBorderStyle::SHADOW, 0x80FF0000, 2, 1);
    auto px = pixelsOf(t);
    int both = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (opaque(x, y)) {
                EXPECT_EQ(px->getPixel32(x, y), 0xFFFFFFFFu);
            }
            // Covered by both copies, not by the glyphs.
            if (clear(x, y) && opaque(x - 1, y - 1) && opaque(x - 2, y - 2)) {
                const uint32_t p = px->getPixel32(x, y);
                EXPECT_NEAR(double(alphaOf(p)), 128.0, 1.0) << x << "," << y;
                EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u);
                ++both;
            }
        }
    EXPECT_GT(both, 0);
}

TEST_F(PixTextTest, MarkupBecomesRanges) {
    auto red = std::make_shared<PixTextFormat>(PixColor(0xFF0000));
    auto blue = std::make_shared<PixTextFormat>(PixColor(0x0000FF));
    auto t = make<PixText>(0, 0, 0, std::string("x"), 16);
    // The markers stand at 2 and 6 in the marked text. Taking out the first moves the second to 5,
    // so the range is 2 to 5 with its end excluded.
    t->applyMarkup("a %red% word", {std::make_shared<PixTextFormatMarkerPair>(red, "%")});
    EXPECT_EQ(t->text, "a red word");
    ASSERT_EQ(t->_formatRanges.size(), 1u);
    EXPECT_EQ(t->_formatRanges[0]->range.start, 2);
    EXPECT_EQ(t->_formatRanges[0]->range.end, 5);
    // The span is drawn red, the rest white.
    auto px = pixelsOf(t);
    int redPx = 0, whitePx = 0;
    for (int y = 0; y < px->get_height(); ++y)
        for (int x = 0; x < px->get_width(); ++x) {
            const uint32_t p = px->getPixel32(x, y);
            // Exact matches count fully covered pixels; partly covered ones at the glyph edges
            // have other values and are passed over.
            if (p == 0xFFFF0000u) ++redPx;
            if (p == 0xFFFFFFFFu) ++whitePx;
        }
    EXPECT_GT(redPx, 0);
    EXPECT_GT(whitePx, 0);

    // Rules run in turn. With the percent signs gone the text is "abcdef&g", so the lone ampersand
    // sits at 6, and since nothing closes it the range ends at -1.
    t->applyMarkup("ab%cd%ef&g", {std::make_shared<PixTextFormatMarkerPair>(red, "%"),
                                  std::make_shared<PixTextFormatMarkerPair>(blue, "&")});
    EXPECT_EQ(t->text, "abcdefg");
    ASSERT_EQ(t->_formatRanges.size(), 2u);
    EXPECT_EQ(t->_formatRanges[0]->format, red);
    EXPECT_EQ(t->_formatRanges[0]->range.start, 2);
    EXPECT_EQ(t->_formatRanges[0]->range.end, 4);
    EXPECT_EQ(t->_formatRanges[1]->format, blue);
    EXPECT_EQ(t->_formatRanges[1]->range.start, 6);
    EXPECT_EQ(t->_formatRanges[1]->range.end, -1);
    t->get_width();
    // An end of -1 reaches one character, so blue covers 6 to 7 and the "f" at 5 stays white. The
    // width had to be read first, as the ranges reach the field during the redraw.
    EXPECT_EQ(t->textField->getTextFormat(6, 7).color, 0x0000FFu);
    EXPECT_EQ(t->textField->getTextFormat(2, 4).color, 0xFF0000u);
    EXPECT_EQ(t->textField->getTextFormat(5, 6).color, 0xFFFFFFu);

    // No rules: nothing changes. A null format still loses its markers.
    t->applyMarkup("other", {});
    EXPECT_EQ(t->text, "abcdefg");
    EXPECT_EQ(t->_formatRanges.size(), 2u);
    // Applying markup drops the ranges of the previous call, and a null format adds none, so the
    // list ends empty.
    t->applyMarkup("p#q#r", {std::make_shared<PixTextFormatMarkerPair>(nullptr, "#")});
    EXPECT_EQ(t->text, "pqr");
    EXPECT_TRUE(t->_formatRanges.empty());
}

TEST_F(PixTextTest, RemoveFormatTrimsSplitsAndRemoves) {
    auto f = std::make_shared<PixTextFormat>(PixColor(0xFF0000));
    // Same contents, another object: removal goes by identity, so this one must outlive the
    // removal of f.
    auto equal = std::make_shared<PixTextFormat>(PixColor(0xFF0000));
    auto t = make<PixText>(0, 0, 0, std::string("0123456789"));
    auto ranges = [&] {
        std::vector<std::pair<int, int>> out;
        for (auto& r : t->_formatRanges) out.emplace_back(r->range.start, r->range.end);
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    t->addFormat(f, 0, 10);
    // Cutting 2 to 4 out of 0 to 10 leaves two pieces, 0 to 2 and 4 to 10.
    t->removeFormat(f, 2, 4);
    EXPECT_EQ(ranges(), (V{{0, 2}, {4, 10}}));
    t->clearFormats();
    t->addFormat(f, 5, 8)->removeFormat(f, 0, 2);
    EXPECT_EQ(ranges(), (V{{5, 8}}));
    t->clearFormats();
    // The cut overlaps the front of 1 to 8 and moves its start to 2; the next one, 5 to 9,
    // overlaps the back and moves the end to 5.
    t->addFormat(f, 1, 8)->removeFormat(f, 0, 2);
    EXPECT_EQ(ranges(), (V{{2, 8}}));
    t->removeFormat(f, 5, 9);
    EXPECT_EQ(ranges(), (V{{2, 5}}));
    t->removeFormat(f, 0, 9);
    EXPECT_TRUE(ranges().empty());
    t->addFormat(f, 3, 4)->addFormat(equal, 1, 2)->addFormat(f, 1, 9);
    t->removeFormat(f);
    ASSERT_EQ(t->_formatRanges.size(), 1u);
    EXPECT_EQ(t->_formatRanges[0]->format, equal);
}

TEST_F(PixTextTest, RangesApplyInStartOrderAndBadRangesAreSkipped) {
    auto red = std::make_shared<PixTextFormat>(PixColor(0xFF0000));
    auto blue = std::make_shared<PixTextFormat>(PixColor(0x0000FF));
    auto t = make<PixText>(0, 0, 0, std::string("0123456789"));
    // The first two ranges both start at 2 and keep the order they were added in, so blue paints
    // over red from 2 to 4 and red shows again from 4 to 6.
    t->addFormat(red, 2, 6)->addFormat(blue, 2, 4)->addFormat(red, 8);
    t->get_width();
    EXPECT_EQ(t->textField->getTextFormat(2, 4).color, 0x0000FFu);  // added later, applied later
    EXPECT_EQ(t->textField->getTextFormat(4, 6).color, 0xFF0000u);
    EXPECT_EQ(t->textField->getTextFormat(8, 9).color, 0xFF0000u);  // end -1: one character
    EXPECT_EQ(t->textField->getTextFormat(9, 10).color, 0xFFFFFFu);
    // An end before the start, a start past the text, an end past the text.
    t->clearFormats();
    // The text has ten characters: 5 to 2 and 20 to 30 are skipped, while 7 to 99 is cut to 7 to
    // 10.
    t->addFormat(blue, 5, 2)->addFormat(red, 20, 30)->addFormat(red, 7, 99);
    EXPECT_NO_THROW(t->get_width());
    EXPECT_EQ(t->textField->getTextFormat(2, 5).color, 0xFFFFFFu);
    EXPECT_EQ(t->textField->getTextFormat(7, 10).color, 0xFF0000u);
    // Overlapping markers give negative indexes: skipped, never thrown.
    auto t2 = make<PixText>(0, 0, 0, std::string("x"));
    t2->applyMarkup("a%b&c%d&e", {std::make_shared<PixTextFormatMarkerPair>(red, "%"),
                                  std::make_shared<PixTextFormatMarkerPair>(blue, "&")});
    EXPECT_NO_THROW(t2->get_width());
    auto t3 = make<PixText>(0, 0, 0, std::string("x"));
    t3->applyMarkup("%%%x", {std::make_shared<PixTextFormatMarkerPair>(red, "%%")});
    EXPECT_NO_THROW(t3->get_width());
}

TEST_F(PixTextTest, SameSizeReusesTheGraphicAndDestroyReleases) {
    // The field width fixes the graphic's width at 100 and both words take one line, so a new text
    // needs a graphic of the same size.
    auto t = make<PixText>(0, 0, 100, std::string("one"));
    auto g = t->graphic;
    const auto key = g->key;
    t->set_text("two");
    t->get_width();
    EXPECT_EQ(t->graphic, g);
    t->set_fieldWidth(120);
    t->get_width();
    EXPECT_NE(t->graphic, g);
    EXPECT_EQ(PixG::bitmap->get(*key), nullptr);  // the old graphic left the cache
    t->destroy();
    EXPECT_EQ(t->textField, nullptr);
    EXPECT_EQ(t->shadowOffset, nullptr);
}

// A text regenerated with what it showed (its text set to another and back,
// as a layout does) keeps its pixels without drawing them again; a change of
// colour draws them anew, and so does a regeneration after anything else drew
// into its graphic, which is cleared first.
TEST_F(PixTextTest, RegeneratedAsItWasTheGraphicIsKeptAndAChangeDrawsIt) {
    auto t = make<PixText>(0, 0, 200, std::string("Kept"), 24);
    const Bitmap first = pixelsOf(t);
    const auto graphic = t->graphic->bitmap;
    const uint64_t drawn = graphic->version();
    // Both setters mark the text, but nothing is read in between, so a single redraw follows and
    // finds the same contents as before.
    t->set_text(" ");
    t->set_text("Kept");
    const Bitmap again = pixelsOf(t);
    EXPECT_EQ(t->graphic->bitmap, graphic);
    // The version stands still when nothing is drawn, which equal pixels alone could not show.
    EXPECT_EQ(graphic->version(), drawn);
    EXPECT_TRUE(std::equal(first->pixels(), first->pixels() + 200 * first->get_height(), again->pixels()));
    // Another colour.
    t->set_color(PixColor(0xFF00FF00u));
    const Bitmap green = pixelsOf(t);
    int greenInk = 0;
    for (int y = 0; y < green->get_height(); ++y)
        for (int x = 0; x < green->get_width(); ++x)
            greenInk += alphaOf(green->getPixel32(x, y)) == 0xFF && (green->getPixel32(x, y) & 0xFFFFFF) == 0x00FF00;
    EXPECT_GT(greenInk, 20);
    // A pixel drawn into the graphic far from the text goes at the next regeneration.
    graphic->setPixel32(199, 0, 0xFF0000FFu);
    t->set_text(" ");
    t->set_text("Kept");
    const Bitmap cleared = pixelsOf(t);
    EXPECT_EQ(cleared->getPixel32(199, 0), 0u);
    EXPECT_TRUE(std::equal(green->pixels(), green->pixels() + 200 * green->get_height(), cleared->pixels()));
}

// Both outlines ring the glyphs on every side, in the border colour, behind them.
TEST_F(PixTextTest, OutlinesSurroundTheGlyphs) {
    auto plain = make<PixText>(0, 0, 0, std::string("HH"), 24);
    auto glyphs = pixelsOf(plain);
    const int w = glyphs->get_width(), h = glyphs->get_height();
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || alphaOf(glyphs->getPixel32(x, y)) == 0;
    };
    auto opaque = [&](int x, int y) { return !clear(x, y) && alphaOf(glyphs->getPixel32(x, y)) == 255; };
    for (auto style : {PixTextBorderStyle::OUTLINE, PixTextBorderStyle::OUTLINE_FAST}) {
        auto t = make<PixText>(0, 0, 0, std::string("HH"), 24);
        t->setBorderStyle(style, 0xFF0000FF, 1, 1);
        auto px = pixelsOf(t);
        int left = 0, right = 0;
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                if (opaque(x, y)) {
                    ASSERT_EQ(px->getPixel32(x, y), 0xFFFFFFFFu);
                    continue;
                }
                // Partly covered glyph pixels mix text and border colour and are not judged.
                if (!clear(x, y)) continue;
                // A clear pixel diagonally next to the glyphs, on a diagonal that
                // both styles visit, takes the border colour.
                const uint32_t p = px->getPixel32(x, y);
                // Ink below and to the right arrives here through the copy moved by (-1, -1).
                if (!clear(x + 1, y + 1)) {
                    EXPECT_GT(alphaOf(p), 0u) << x << "," << y;
                    EXPECT_EQ(p & 0xFFFFFF, 0x0000FFu) << x << "," << y;
                    ++left;
                }
                // Ink below and to the left arrives through the copy moved by (1, -1).
                if (!clear(x - 1, y + 1)) {
                    EXPECT_GT(alphaOf(p), 0u) << x << "," << y;
                    EXPECT_EQ(p & 0xFFFFFF, 0x0000FFu) << x << "," << y;
                    ++right;
                }
            }
        EXPECT_GT(left, 0) << toString(style);
        EXPECT_GT(right, 0) << toString(style);
    }
}

// A text drawn before the mods are read, with a font registered from an asset
// id, draws again with the mod's file of that id once it is overlaid, and
// with the game's again when the overlay goes, with no change to the text.
TEST_F(PixTextTest, ATextDrawnBeforeAModsFontIsOverlaidDrawsWithIt) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::path(PIX_BINARY_DIR) / "test-data" / ("pixtext-font-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets/fonts");
    // The test needs the DejaVu fonts at this system path; copy_file throws when they are absent.
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
    fs::copy_file(dejavu / "DejaVuSansMono-Bold.ttf", root / "assets/fonts/vcr.ttf");
    auto library = windowkit::AssetLibrary::fromFolder("default", root.string());
    library->load();
    windowkit::Assets::registerLibrary("default", library);
    // The font is registered under an asset id instead of a file path, so an overlay can later
    // send that id to another file.
    displaykit::Font::registerFont("assets/fonts/vcr.ttf", "Engine Test Mono");

    auto t = make<PixText>(0, 0, 0, std::string("Personal Best: 42"), 24);
    t->set_font(std::string("Engine Test Mono"));
    const Bitmap game = pixelsOf(t);
    const std::string modFile = (dejavu / "DejaVuSerif.ttf").string();
    // The lambda holds modFile by reference, so modFile has to live until the overlay is taken
    // away below.
    windowkit::Assets::setOverlay(
        [&](const std::string& id) { return id == "assets/fonts/vcr.ttf" ? modFile : ""; });
    // No setter is called; reading the width alone has to notice that the font behind the id has
    // changed.
    const Bitmap modded = pixelsOf(t);
    windowkit::Assets::setOverlay(nullptr);
    const Bitmap again = pixelsOf(t);
    windowkit::Assets::registerLibrary("default", nullptr);
    fs::remove_all(root);

    const auto same = [](const Bitmap& a, const Bitmap& b) {
        // The sizes are compared first, since the loop walks both bitmaps by the size of the
        // first.
        if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) return false;
        for (int y = 0; y < a->get_height(); ++y)
            for (int x = 0; x < a->get_width(); ++x)
                if (a->getPixel32(x, y) != b->getPixel32(x, y)) return false;
        return true;
    };
    EXPECT_FALSE(same(game, modded));
    EXPECT_TRUE(same(game, again));
}
