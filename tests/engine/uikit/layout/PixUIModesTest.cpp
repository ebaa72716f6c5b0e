// Modes, changes, parameter lists, failure checks, and text looks read from
// layout nodes.
#include "BorderDef.h"
#include "FontDef.h"
#include "LayoutTestSupport.h"
#include "PixError.h"
#include "PixUICheckBox.h"
#include "PixUIText.h"
#include "PixUITypedButton.h"

using namespace layouttest;

namespace {

class PixUIModesTest : public LoadTest {};

}  // namespace

TEST_F(PixUIModesTest, ModesApplyOnceEachTimeTheyAreEntered) {
    auto ui = load(
        "<data><thing name='a' width='20' height='20'/><thing name='b'/>"
        "<mode name='m'><hide name='a' active='false'/><position name='b' x='5'/></mode>"
        "<mode name='other'><show name='a,b'/></mode></data>");
    auto a = std::dynamic_pointer_cast<PixBasic>(ui->getAsset("a"));
    ui->setMode("m");
    // Hiding with active='false' turns off both flags; the same step of the mode moves b from 0 to
    // 5.
    EXPECT_FALSE(a->visible);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(at(ui, "b").x, 5);
    a->set_visible(true);
    // a was made visible by hand just before. Applying the mode again would hide it and move b on
    // to 10.
    ui->set_currMode("m");  // the current mode again: nothing happens
    EXPECT_TRUE(a->visible);
    EXPECT_EQ(at(ui, "b").x, 5);
    ui->setMode("other");
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(a->active);  // "show" without "active" leaves the activity alone
    ui->setMode("m");
    // A position in a mode is added to where the widget stands, so entering "m" a second time
    // gives 5 + 5 = 10.
    EXPECT_EQ(at(ui, "b").x, 10);
    ui->setMode("nothing");
    // A name without a mode in the document is accepted and becomes the current mode all the same.
    EXPECT_EQ(ui->get_currMode(), "nothing");
}

TEST_F(PixUIModesTest, ChangesResizeKeepingTheOtherSide) {
    auto ui = load("<data><thing name='a' width='20' height='30'/><change name='a' width='40'/></data>");
    EXPECT_EQ(ui->getAsset("a")->get_width(), 40);
    EXPECT_EQ(ui->getAsset("a")->get_height(), 30);
}

TEST_F(PixUIModesTest, ParamsComeOutInSortOrderTypedByTheirType) {
    Dynamic params = PixUI::getParams(
        doc("<n><param type='int' value='2' sort='2'/><param type='String' value='absent'/>"
            "<param type='int' value='0' sort='0'/><param type='bool' value='TRUE' sort='3'/>"
            "<param type='float' value='1.5' sort='4'/><param type='color' value='0xFF00FF00' sort='5'/>"
            "<param value='no type'/></n>"));
    ASSERT_TRUE(params.isArray());
    // Seven param nodes give six values: the one without a type is left out.
    ASSERT_EQ(params.size(), 6u);
    // A param without a sort comes ahead of the one sorted 0.
    EXPECT_EQ(params[0].str(), "absent");
    EXPECT_EQ(params[1].asInt(), 0);
    EXPECT_EQ(params[2].asInt(), 2);
    EXPECT_EQ(params[3].asBool(), true);
    EXPECT_EQ(params[4].asFloat(), 1.5);
    // The value does not fit a positive 32-bit int, so both sides are compared as the signed
    // number with the same bits.
    EXPECT_EQ(params[5].asInt(), static_cast<int>(0xFF00FF00));
    // No params at all gives null, not an empty array.
    EXPECT_TRUE(PixUI::getParams(doc("<n/>")).isNull());
    try {
        PixUI::getParams(doc("<n><param type='color' value='zz'/></n>"));
        FAIL() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "U.parseHex() unable to parse hex String zz");
    }
}

TEST_F(PixUIModesTest, OnlyTheFirstTriggeringFailureCheckCounts) {
    auto ui = load(
        "<data><thing name='wide' width='1400' height='10'/>"
        "<failure target='wide' property='width' compare='&gt;' value='100%'/>"
        "<failure target='wide' property='width' compare='&gt;' value='10'/></data>");
    EXPECT_TRUE(ui->failed);
    // 100% of the screen width is 1280, and 1400 - 1280 = 120. The second check would trigger as
    // well, with 1390, but is not counted.
    EXPECT_EQ(ui->failed_by, 120);
    EXPECT_FALSE(ui->_failure_checks);
    auto fine = load(
        "<data><thing name='w' width='100'/><failure target='w' property='w' compare='&lt;' value='50'/>"
        "<failure target='nothing' property='w' compare='&gt;' value='1'/></data>");
    // 100 is not below 50, and a check on an unknown target counts as passed.
    EXPECT_FALSE(fine->failed);
}

TEST_F(PixUIModesTest, ColoursAndBorders) {
    auto ui = load("<data/>");
    EXPECT_EQ(static_cast<uint32_t>(PixUI::_loadColor(doc("<color value='0xFF00FF00'/>"))), 0xFF00FF00u);
    // A node that names no colour gives opaque white.
    EXPECT_EQ(static_cast<uint32_t>(PixUI::_loadColor(doc("<text/>"))), 0xFFFFFFFFu);
    try {
        // The short web form with # is not accepted: it throws and does not fall back to white.
        PixUI::_loadColor(doc("<text color='#F80'/>"));
        FAIL() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "U.parseHex() unable to parse hex String #F80");
    }
    // Without a round attribute the fraction is cut off, so 2.9 gives 2; ceil gives 3.
    EXPECT_EQ(ui->_loadBorder(doc("<n border='outline' border_size='2.9'/>"))->size, 2);
    EXPECT_EQ(ui->_loadBorder(doc("<n border='outline' border_size='2.9' round='ceil'/>"))->size, 3);
    EXPECT_EQ(ui->_loadFontDef(doc("<n size='12'/>"))->get_size(), 12);
}

TEST_F(PixUIModesTest, AHoverColourFillsTheStatesItsSourcesLeaveOpen) {
    auto ui = load("<data/>");
    auto button = make<PixUITypedButton<PixUIText>>(0, 0);
    button->set_label(make<PixUIText>(0, 0, 80, std::string("A")));
    auto label = ui->formatButtonText(
        doc("<button><text color='0xFF0000FF'><color name='hover' value='0xFFFF0000'/></text></button>"),
        button);
    ASSERT_EQ(label, button->label);
    const int blue = static_cast<int>(0xFF0000FF), red = static_cast<int>(0xFFFF0000);
    // The text's own colour fills the up state and the hover colour the over state. No down colour
    // is given, so down takes the hover one, and the toggle states follow the same pattern.
    EXPECT_EQ(button->up_color, blue);
    EXPECT_EQ(button->over_color, red);
    EXPECT_EQ(button->down_color, red);
    EXPECT_EQ(button->up_toggle_color, blue);
    EXPECT_EQ(button->over_toggle_color, red);
    EXPECT_EQ(button->down_toggle_color, red);
    // Without a text node there is nothing to format, and the result is null even though the
    // button has a label.
    EXPECT_EQ(ui->formatButtonText(doc("<button/>"), button), nullptr);
}

TEST_F(PixUIModesTest, ACheckBoxLabelIsAlwaysLeftAligned) {
    auto ui = load("<data/>");
    auto box = make<PixUICheckBox>(0, 0, nullptr, nullptr, std::string("Box"));
    auto label =
        ui->formatButtonText(doc("<checkbox><text align='center' color='0xFF00FF00'/></checkbox>"), box);
    ASSERT_TRUE(label);
    // The label and its colours belong to the button inside the check box, not to the box itself.
    // The centre alignment asked for in the node is overridden.
    EXPECT_EQ(label, box->button->label);
    EXPECT_EQ(label->get_alignment(), "left");
    EXPECT_EQ(box->button->up_color, static_cast<int>(0xFF00FF00));
}
