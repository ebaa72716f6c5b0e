// Tooltips from layout nodes: the data read from a "tooltip" element and the
// definitions merged into it.
#include "BuildersTestSupport.h"
#include "FontDef.h"
#include "PixUITooltipManager.h"
#include "TooltipData.h"
#include "displaykit/text/TextFormat.h"

using namespace builderstest;

namespace {

// Parses inline tooltip markup and checks the strings and style that come out. Each test passes
// XML to read, which runs it through the layout's _loadTooltipData and hands back data whose style
// holds sizes, colours, formats and offsets. Definitions loaded into ui stay in force for later
// reads in the same test, so they have to be loaded before the markup that relies on them.
class TooltipBuilderTest : public BuilderTest {
protected:
    TooltipData::Ptr read(const std::string& xml) { return ui->_loadTooltipData(doc(xml)); }
};

}  // namespace

TEST_F(TooltipBuilderTest, ATextOnlyTooltipHasThatTitleAndTheBareLook) {
    auto data = read("<tooltip text='Hello'/>");
    EXPECT_EQ(data->title, "Hello");
    EXPECT_EQ(data->body, "");
    EXPECT_EQ(data->anchor, nullptr);
    const TooltipStyle& style = *data->style;
    // An unset width or border size reads as -1, while an unset padding further down reads as 0;
    // the two defaults are not interchangeable.
    EXPECT_EQ(style.titleWidth, -1);
    EXPECT_EQ(style.bodyWidth, -1);
    EXPECT_EQ(style.borderSize, -1);
    EXPECT_FALSE(style.background);
    EXPECT_FALSE(style.borderColor);
    EXPECT_TRUE(style.arrow.isNull());
    for (const auto& padding : {style.leftPadding, style.rightPadding, style.topPadding, style.bottomPadding})
        EXPECT_EQ(padding, 0);
    EXPECT_EQ(style.autoSizeHorizontal, true);
    EXPECT_EQ(style.autoSizeVertical, true);
    // The title gets a format and a zero offset even when the markup names neither. A body without
    // text gets null for both, so code using the body's look must check first.
    ASSERT_TRUE(style.titleFormat);
    EXPECT_EQ(style.titleFormat->format->color, 0xFF000000u);
    ASSERT_TRUE(style.titleOffset);
    EXPECT_EQ(style.titleOffset->x, 0);
    EXPECT_EQ(style.titleOffset->y, 0);
    EXPECT_EQ(style.bodyFormat, nullptr);
    EXPECT_EQ(style.bodyOffset, nullptr);
}

TEST_F(TooltipBuilderTest, TitleAndBodyChildrenAndTheFrame) {
    auto data = read(
        "<tooltip text='Attr' x='3' border='outline' border_color='0xff00ff00' arrow='tip'>"
        "<title text='Child' x='6' y='2' width='50.7' color='0xffff0000'/><body text='More' width='90'/>"
        "<anchor x='right' x-flush='left'/></tooltip>");
    EXPECT_EQ(data->title, "Child");
    EXPECT_EQ(data->body, "More");
    ASSERT_TRUE(data->anchor);
    const TooltipStyle& style = *data->style;
    EXPECT_EQ(style.titleOffset->x, 6);
    EXPECT_EQ(style.titleOffset->y, 2);
    // Fractions are cut, not rounded: 50.7 gives 50.
    EXPECT_EQ(style.titleWidth, 50);
    EXPECT_EQ(style.bodyWidth, 90);
    EXPECT_EQ(style.titleFormat->format->color, 0xFFFF0000u);
    // The body does not inherit the title's red; without a colour of its own it falls back to
    // opaque black.
    EXPECT_EQ(style.bodyFormat->format->color, 0xFF000000u);
    // "border" is a word here: no frame size, and (from the node itself) a title outline.
    EXPECT_EQ(style.borderSize, 0);
    EXPECT_EQ(style.borderColor, PixColor(0xff00ff00));
    // The bare name 'tip' is expanded to a full asset path.
    EXPECT_EQ(style.arrow.string(), "assets/gfx/tip.png");

    // A title child without text keeps the attribute's title but its own look.
    auto kept = read("<tooltip text='Attr' x='3' border='outline'><title width='20'/></tooltip>");
    EXPECT_EQ(kept->title, "Attr");
    // x='3' sits on the tooltip node, and the title child, even without text or position, replaces
    // that look, so the offset is 0 and not 3.
    EXPECT_EQ(kept->style->titleOffset->x, 0);
    EXPECT_EQ(kept->style->titleWidth, 20);
    auto outlined = read("<tooltip text='Attr' border='outline'/>");
    ASSERT_TRUE(outlined->style->titleBorder);
    EXPECT_EQ(outlined->style->titleBorder->style, PixTextBorderStyle::OUTLINE);
}

TEST_F(TooltipBuilderTest, PaddingsTakePadAllFirst) {
    struct Case {
        const char* attributes;
        double left, right, top, bottom;
    };
    // pad_all beats a single side: with pad_all 4 and pad_left 9 the left padding is 4. Sides not
    // named stay at 0, and 5.8 is cut to 5.
    const std::vector<Case> cases = {
        {"pad_all='4' pad_left='9'", 4, 4, 4, 4},
        {"pad_top='3'", 0, 0, 3, 0},
        {"pad_left='1' pad_right='2' pad_bottom='5.8'", 1, 2, 0, 5},
    };
    for (const auto& c : cases) {
        auto style = read(std::string("<tooltip ") + c.attributes + "/>")->style;
        EXPECT_EQ(style->leftPadding, c.left) << c.attributes;
        EXPECT_EQ(style->rightPadding, c.right) << c.attributes;
        EXPECT_EQ(style->topPadding, c.top) << c.attributes;
        EXPECT_EQ(style->bottomPadding, c.bottom) << c.attributes;
    }
}

TEST_F(TooltipBuilderTest, DefinitionsFillInWhatTheTooltipDoesNotSet) {
    // The default named 'tooltip' applies to tooltip nodes without being asked for; 'big' applies
    // only where use_def names it.
    ui->load(doc(
        "<data><default name='tooltip' background='0xff112233' border='2' text='Default'/>"
        "<definition name='big' text='FromDef' x='7' size='20'/></data>"));
    auto data = read("<tooltip background='0xff445566'><title text='T' use_def='big'/></tooltip>");
    // The node's own background wins over the default's, while the border it leaves out is filled
    // in as 2.
    EXPECT_EQ(data->style->background, PixColor(0xff445566));
    EXPECT_EQ(data->style->borderSize, 2);
    // The child's own text and position; the definition's look.
    EXPECT_EQ(data->title, "T");
    EXPECT_EQ(data->style->titleOffset->x, 0);
    EXPECT_EQ(data->style->titleFormat->get_size(), 20);
    // The tooltip node's own text may come from the default.
    EXPECT_EQ(read("<tooltip/>")->title, "Default");

    // The tooltip manager reads the default look through the layout.
    ASSERT_TRUE(PixUITooltipManager::loadTooltipData);
    // An empty node has nothing of its own, so the background is the default's 0xff112233 and not
    // the 0xff445566 of the tooltip read above.
    auto look = PixUITooltipManager::loadTooltipData(*ui, PixUI::XmlNode());
    EXPECT_EQ(look->style->background, PixColor(0xff112233));

    // A colour that cannot be parsed throws instead of leaving the border colour unset.
    EXPECT_THROW(read("<tooltip border_color='nope'/>"), std::exception);
}
