// Tooltip styles: completion from a default style and the built-in values,
// copies, and the font and format completion helpers.
#include <gtest/gtest.h>

#include "PixUITooltip.h"
#include "TooltipTestSupport.h"
#include "displaykit/text/TextFormat.h"

namespace {

using tooltiptest::TooltipTest;

// These tests run style completion, cloning and the two fill helpers, and check both the values
// and the identity of the objects that come out. Identity matters because completion writes into
// the style it is given and may leave it pointing at objects of the default style, while a clone
// must share no object that can be edited. Several tests start from `styleFix(nullptr)`, which
// gives a fully filled style, then change a few keys and use it as the default or as the source of
// a copy. The fixture adds nothing to its base, which resets the graphic cache around each test.
class TooltipStyleTest : public TooltipTest {};

TEST_F(TooltipStyleTest, FixingNothingGivesEveryBuiltInDefaultInNewObjects) {
    // Two separate results are needed: the pointer checks at the end compare them, which would
    // reveal defaults handed out from one shared object.
    auto a = PixUITooltip::styleFix(nullptr);
    auto b = PixUITooltip::styleFix(nullptr);
    ASSERT_TRUE(a);
    ASSERT_NE(a, b);
    const TooltipStyle& s = *a;

    for (const auto& font : {s.titleFormat, s.bodyFormat}) {
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->name);
        EXPECT_EQ(font->border, nullptr);
        ASSERT_TRUE(font->format);
        EXPECT_EQ(font->format->size, 8.0);
        EXPECT_EQ(font->format->color, 0xFF000000u);
        // Only size and colour get built-in values; the other format fields checked here stay
        // unset.
        EXPECT_FALSE(font->format->font);
        EXPECT_FALSE(font->format->bold);
        EXPECT_FALSE(font->format->align);
    }
    for (const auto& border : {s.titleBorder, s.bodyBorder}) {
        ASSERT_TRUE(border);
        EXPECT_EQ(border->style, PixTextBorderStyle::NONE);
        EXPECT_EQ(static_cast<uint32_t>(border->color), 0u);
        EXPECT_EQ(border->size, 0);
        EXPECT_EQ(border->quality, 1);
    }
    for (const auto& point : {s.titleOffset, s.bodyOffset}) {
        ASSERT_TRUE(point);
        EXPECT_EQ(point->x, 0);
        EXPECT_EQ(point->y, 0);
    }
    EXPECT_EQ(s.titleWidth, 100.0);
    EXPECT_EQ(s.bodyWidth, 100.0);
    EXPECT_EQ(s.background, PixColor(0x00FFFFCA));
    EXPECT_EQ(s.borderColor, PixColor(0xFF000000));
    EXPECT_EQ(s.borderSize, 1.0);
    EXPECT_EQ(s.arrow.string(), "pix/pix-ui/img/tooltip_arrow.png");
    EXPECT_EQ(s.autoSizeHorizontal, true);
    EXPECT_EQ(s.autoSizeVertical, true);
    for (const auto& padding : {s.leftPadding, s.rightPadding, s.topPadding, s.bottomPadding})
        EXPECT_EQ(padding, 0.0);

    // Each key its own object, in one style and across styles.
    EXPECT_NE(s.titleFormat, s.bodyFormat);
    // Different font definitions could still hold one format between them, and then resizing the
    // title would resize the body too.
    EXPECT_NE(s.titleFormat->format, s.bodyFormat->format);
    EXPECT_NE(s.titleBorder, s.bodyBorder);
    EXPECT_NE(s.titleOffset, s.bodyOffset);
    EXPECT_NE(s.titleFormat, b->titleFormat);
    EXPECT_NE(s.titleOffset, b->titleOffset);
}

TEST_F(TooltipStyleTest, NumbersBelowZeroCountAsUnsetAndZeroIsKept) {
    auto style = std::make_shared<TooltipStyle>();
    // Each number takes a different path: -3 is replaced by the built-in 1, 0 stays 0, and -0.5 is
    // replaced by 100.
    style->borderSize = -3;
    style->titleWidth = 0;
    style->bodyWidth = -0.5;
    auto fixed = PixUITooltip::styleFix(style);
    // The style passed in is completed in place and returned, so later tests can ignore the return
    // value.
    EXPECT_EQ(fixed, style);
    EXPECT_EQ(style->borderSize, 1.0);
    EXPECT_EQ(style->titleWidth, 0.0);
    EXPECT_EQ(style->bodyWidth, 100.0);
}

TEST_F(TooltipStyleTest, TheDefaultStyleComesBeforeTheBuiltInValues) {
    auto defaults = PixUITooltip::styleFix(nullptr);
    // These three values differ from the built-in 0, 0x00FFFFCA and true, so a result shows which
    // source it came from.
    defaults->bottomPadding = 4;
    defaults->background = PixColor(0xFFFF0000);
    defaults->autoSizeVertical = false;

    // Unset and -1 both fall back to the default's 4, while 0 and 2 are the style's own values and
    // stay.
    struct Case {
        std::optional<double> own, result;
    } cases[] = {{std::nullopt, 4}, {-1, 4}, {0, 0}, {2, 2}};
    for (const Case& c : cases) {
        auto style = std::make_shared<TooltipStyle>();
        style->bottomPadding = c.own;
        PixUITooltip::styleFix(style, defaults);
        // The -99 only labels the unset case in a failure message; no case uses it as a value.
        EXPECT_EQ(style->bottomPadding, c.result) << c.own.value_or(-99);
        EXPECT_EQ(style->background, PixColor(0xFFFF0000));
        EXPECT_EQ(style->autoSizeVertical, false);
        // Taken over by reference, not copied.
        EXPECT_EQ(style->titleFormat, defaults->titleFormat);
        // An edit made through either style therefore shows in both.
        EXPECT_EQ(style->titleOffset, defaults->titleOffset);
    }
}

TEST_F(TooltipStyleTest, AnOwnFontIsCompletedFromTheDefaultsFont) {
    auto defaults = PixUITooltip::styleFix(nullptr);
    defaults->titleFormat->name = "sans";
    defaults->titleFormat->file = "assets/fonts/sans.ttf";
    defaults->titleFormat->set_size(12);
    defaults->titleFormat->format->bold = true;
    defaults->titleFormat->border = std::make_shared<BorderDef>(PixTextBorderStyle::OUTLINE, 0xFF00FF00, 2);

    auto own = std::make_shared<FontDef>(std::nullopt);
    own->format->color = 0xFF123456u;
    // With no border of its own, the font has to get one from the default's font.
    own->border = nullptr;
    auto style = std::make_shared<TooltipStyle>();
    style->titleFormat = own;
    PixUITooltip::styleFix(style, defaults);

    // A font the style already has stays the same object and is filled in, unlike a missing one,
    // which becomes the default's object.
    ASSERT_EQ(style->titleFormat, own);
    // 12 comes from the default style; the built-in size would be 8.
    EXPECT_EQ(own->get_size(), 12);
    EXPECT_EQ(own->name, "sans");
    EXPECT_EQ(own->file, "assets/fonts/sans.ttf");
    EXPECT_EQ(own->format->color, 0xFF123456u);
    EXPECT_EQ(own->format->bold, true);
    ASSERT_TRUE(own->border);
    // The border is a new object with the default's values, so editing it leaves the default's
    // font alone.
    EXPECT_NE(own->border, defaults->titleFormat->border);
    EXPECT_EQ(own->border->style, PixTextBorderStyle::OUTLINE);
    // The default's own font is left as it was.
    EXPECT_EQ(defaults->titleFormat->format->color, 0xFF000000u);
}

TEST_F(TooltipStyleTest, ACloneIsIndependentButSharesTheArrowSource) {
    auto original = PixUITooltip::styleFix(nullptr);
    original->titleOffset->set(3, 4);
    auto copy = PixUITooltip::cloneStyle(original);
    ASSERT_NE(copy, original);

    // One edit for each kind of key: a point, a plain number, a nested font format and a border.
    // Any object still shared would show up in the original, for example as a font size of 30
    // instead of 8.
    copy->titleOffset->set(10, 20);
    copy->borderSize = 5;
    copy->titleFormat->set_size(30);
    copy->bodyBorder->size = 9;
    EXPECT_EQ(original->titleOffset->x, 3);
    EXPECT_EQ(original->titleOffset->y, 4);
    EXPECT_EQ(original->borderSize, 1.0);
    EXPECT_EQ(original->titleFormat->get_size(), 8);
    EXPECT_EQ(original->bodyBorder->size, 0);

    EXPECT_EQ(copy->arrow.string(), original->arrow.string());
    EXPECT_EQ(copy->background, original->background);
    EXPECT_EQ(copy->autoSizeHorizontal, original->autoSizeHorizontal);

    // Unset keys stay unset in the copy.
    auto sparse = std::make_shared<TooltipStyle>();
    // Cloning does not complete a style, so the copy can still take its missing keys from a
    // default later.
    auto sparseCopy = PixUITooltip::cloneStyle(sparse);
    EXPECT_EQ(sparseCopy->titleFormat, nullptr);
    EXPECT_EQ(sparseCopy->titleOffset, nullptr);
    EXPECT_FALSE(sparseCopy->borderSize);
    EXPECT_TRUE(sparseCopy->arrow.isNull());
}

TEST_F(TooltipStyleTest, FillingAFormatKeepsWhatIsSet) {
    displaykit::TextFormat from;
    from.size = 8;
    from.italic = true;
    // Zero is a set value here, so it has to be carried over like any other.
    from.align = 0;
    displaykit::TextFormat set;
    set.size = 12;
    // An explicit false must survive the source's true; only a field without a value may be
    // filled.
    set.italic = false;
    PixUITooltip::fillFormatNulls(set, from);
    EXPECT_EQ(set.size, 12.0);
    EXPECT_EQ(set.italic, false);
    EXPECT_EQ(set.align, 0);

    displaykit::TextFormat empty;
    PixUITooltip::fillFormatNulls(empty, from);
    EXPECT_EQ(empty.size, 8.0);
    EXPECT_EQ(empty.italic, true);
    // A field unset on both sides stays unset, as this helper adds no built-in values.
    EXPECT_FALSE(empty.bold);
}

TEST_F(TooltipStyleTest, FillingAFontDefinitionTakesOnlyWhatIsMissing) {
    FontDef a(std::string("mono"));
    a.set_size(10);
    a.file = "";
    FontDef b(std::string("sans"), std::string(".otf"), std::string("assets/fonts/sans.otf"));
    b.set_size(14);
    b.border = nullptr;
    a.border = nullptr;
    PixUITooltip::fillFontDefNulls(a, b);
    EXPECT_EQ(a.get_size(), 10);
    EXPECT_EQ(a.name, "mono");
    EXPECT_EQ(a.file, "assets/fonts/sans.otf");
    // The test gives `a` no extension, yet it ends with .ttf and not the .otf of `b`, even though
    // the file path is taken from `b`.
    EXPECT_EQ(a.extension, ".ttf");
    EXPECT_EQ(a.border, nullptr);
}

}  // namespace
