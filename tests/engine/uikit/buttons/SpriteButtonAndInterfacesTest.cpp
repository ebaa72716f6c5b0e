// The sprite button, and every kit class of the widget table answering the
// interface questions by name, with fields and methods reached by name on
// real buttons.
#include <gtest/gtest.h>

#include "ButtonsTestSupport.h"
#include "PixReflect.h"
#include "PixTypedSpriteGroup.h"
#include "PixUIBar.h"
#include "PixUIButton.h"
#include "PixUICheckBox.h"
#include "PixUIGroup.h"
#include "PixUILine.h"
#include "PixUIRegion.h"
#include "PixUISpriteButton.h"
#include "PixUIText.h"
#include "PixUITileTest.h"
#include "PixUITooltipManager.h"
#include "U.h"

namespace buttonstest {
namespace {

using SpriteButtonTest = ButtonsTest;

// Checks how the sprite button treats its label, then how kit classes behave when reached by name.
// The button tests use plain white blocks as labels, alone or in a group, and read positions back
// after centring. The by-name tests wrap an object in a Dynamic, go through PixReflect and compare
// with the typed fields, so both routes must reach the same object. The WidgetTable tests need no
// running game and use no fixture.
std::shared_ptr<PixSprite> block(int w, int h) {
    auto s = make<PixSprite>();
    s->makeGraphic(w, h, PixColor(0xFFFFFFFF));
    return s;
}

TEST_F(SpriteButtonTest, WhiteLabelsAndTheEngineGraphic) {
    auto b = make<PixUISpriteButton>();
    EXPECT_FALSE(b->label);
    // The three toggle colours are white as well. They are compared as signed ints, where
    // 0xFFFFFFFF is -1.
    for (auto c : {b->up_color, b->over_color, b->down_color, b->up_toggle_color, b->over_toggle_color,
                   b->down_toggle_color})
        EXPECT_EQ(c, int(0xFFFFFFFFu));
    EXPECT_TRUE(b->graphic);
    b->autoCenterLabel();  // nothing to centre
}

TEST_F(SpriteButtonTest, AGroupLabelIsCentredAsOneBlock) {
    auto group = make<PixSpriteGroup>();
    auto small = block(10, 10), big = block(30, 20);
    group->add(small);
    group->add(big);
    auto b = make<PixUISpriteButton>(0, 0, group);
    b->autoCenterLabel();
    EXPECT_EQ(group->get_width(), 30);
    EXPECT_EQ(group->get_height(), 20);
    // The group measures 30 by 20, the extent of its larger block, and each member is centred in
    // that area: small lands at (30 - 10) / 2 = 10 and (20 - 10) / 2 = 5, big at 0, 0.
    EXPECT_EQ(small->x, 10);
    EXPECT_EQ(small->y, 5);
    EXPECT_EQ(big->x, 0);
    EXPECT_EQ(big->y, 0);
    b->resize(100, 40);
    // After a resize only the gap between the blocks is checked: the group may move, but its
    // members must keep their arrangement.
    EXPECT_EQ(small->x - big->x, 10);
}

TEST_F(SpriteButtonTest, MadeByNameWithANonSpriteLabel) {
    const PixClass* cls = PixClass::byName("pix.addons.ui.PixUISpriteButton");
    ASSERT_TRUE(cls);
    // Text in the label slot is not a sprite, so the button is made without a label instead of
    // failing, and the position arguments still apply.
    auto b = std::dynamic_pointer_cast<PixUISpriteButton>(cls->create({Dynamic(1), Dynamic(2), Dynamic("text")}));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->label);
    EXPECT_EQ(b->x, 1);
    // The sprite travels as a PixReflectable pointer, and the factory must still recognise it as a
    // sprite and keep it as the label.
    auto labelled = std::dynamic_pointer_cast<PixUISpriteButton>(
        cls->create({Dynamic(0), Dynamic(0), Dynamic(std::static_pointer_cast<PixReflectable>(block(4, 4)))}));
    EXPECT_TRUE(labelled->label);
}

TEST(WidgetTable, EveryKitClassAnswersItsInterfacesByName) {
    const char* interfaces[] = {"IPixUIWidget",    "IResizable",       "IHasParams",   "ILabeled",
                                "IPixUIClickable", "ICursorPointable", "IPixUIButton", "IEventGetter"};
    struct Row {
        const char* cls;
        const char* answers;  // one letter per interface: y or -
    };
    // Letter i answers for interfaces[i], so the order of that array and of these strings must
    // change together. PixUICheckBox's "y-yyyy--" says it is a widget with params and a label,
    // clickable and pointable, but neither IResizable nor IPixUIButton.
    const Row rows[] = {
        {"PixUIGroup", "y-------"},        {"PixUISprite", "yy------"},       {"PixUIText", "yyy-----"},
        {"PixUIRegion", "yy------"},       {"PixUILine", "yy------"},         {"PixUITileTest", "yy------"},
        {"PixUI9SliceSprite", "yy------"}, {"PixUIBar", "yyy-----"},          {"PixUITypedButton", "yyy-yyy-"},
        {"PixUIButton", "yyyyyyy-"},       {"PixUISpriteButton", "yyy-yyy-"}, {"PixUICheckBox", "y-yyyy--"},
    };
    for (const Row& row : rows) {
        const PixClass* cls = PixClass::byName(std::string("pix.addons.ui.") + row.cls);
        ASSERT_TRUE(cls) << row.cls;
        // The bound must match both the number of interfaces and the length of each answer string.
        for (int i = 0; i < 8; i++) {
            const PixClass* iface = PixClass::byName(std::string("pix.addons.ui.interfaces.") + interfaces[i]);
            ASSERT_TRUE(iface) << interfaces[i];
            // Comparing for equality catches an interface gained by mistake as well as one lost.
            EXPECT_EQ(cls->is(*iface), row.answers[i] == 'y') << row.cls << " " << interfaces[i];
        }
        EXPECT_TRUE(cls->is(*PixClass::byName("pix.IPixSprite"))) << row.cls;
        EXPECT_TRUE(cls->is(*PixClass::byName("pix.IPixBasic"))) << row.cls;
    }
    const PixClass* typed = PixClass::byName("pix.addons.ui.PixUITypedButton");
    EXPECT_TRUE(PixUIButton::staticClass().is(*typed));
    EXPECT_TRUE(PixUISpriteButton::staticClass().is(*typed));
    // A check box is not a typed button although it answers IPixUIClickable, so a cast to the
    // button type will not find it.
    EXPECT_FALSE(PixUICheckBox::staticClass().is(*typed));
}

TEST_F(SpriteButtonTest, InterfaceBasesAndStateMembersByName) {
    EXPECT_TRUE(PixClass::byName("pix.addons.ui.interfaces.IPixUIButton")
                    ->is(*PixClass::byName("pix.util.IPixDestroyable")));
    // The running UI state answers for its tooltip manager and cursor.
    Dynamic d(std::static_pointer_cast<PixReflectable>(state));
    // Both sides are brought to the same base pointer, so this checks identity: the property
    // yields the state's own manager.
    EXPECT_EQ(PixReflect::getProperty(d, "tooltips").object(),
              std::static_pointer_cast<PixReflectable>(state->tooltips));
    // A missing cursor reads as a null Dynamic by name and as an empty pointer through the
    // interface below.
    EXPECT_TRUE(PixReflect::getProperty(d, "cursor").isNull());
    const IPixUIState& asInterface = *state;
    EXPECT_EQ(asInterface.get_tooltips(), state->tooltips);
    EXPECT_FALSE(asInterface.get_cursor());
}

TEST(WidgetTable, MinimumHeightAsAProperty) {
    auto text = make<PixUIText>();
    // The write succeeds but the value is raised: 0.5 ends up as the floor of 1, while 30 is
    // stored as given.
    EXPECT_TRUE(PixReflect::setProperty(Dynamic(text), "minimumHeight", Dynamic(0.5)));
    EXPECT_EQ(text->minimumHeight, 1);
    EXPECT_TRUE(PixReflect::setProperty(Dynamic(text), "minimumHeight", Dynamic(30)));
    EXPECT_EQ(text->minimumHeight, 30);
}

TEST_F(SpriteButtonTest, RealButtonsByName) {
    auto b = make<PixUIButton>(0, 0, std::string("Old"));
    U::setButtonLabel(*b, "New");
    EXPECT_EQ(b->label->text, "New");
    Dynamic d(std::static_pointer_cast<PixReflectable>(b));
    EXPECT_TRUE(PixReflect::setProperty(d, "name", Dynamic("ok")));
    EXPECT_EQ(b->name, "ok");
    EXPECT_TRUE(PixReflect::setProperty(d, "params", Dynamic::array({Dynamic(3)})));
    EXPECT_EQ(PixReflect::getProperty(d, "params").toJson(), "[3]");
    // Toggling is switched on before toggled is written; only that order is covered here.
    b->has_toggle = true;
    EXPECT_TRUE(PixReflect::setProperty(d, "toggled", Dynamic(true)));
    EXPECT_TRUE(b->toggled);
    EXPECT_TRUE(PixReflect::getProperty(d, "toggled").asBool());
    EXPECT_TRUE(PixReflect::callMethod(d, "getLabel").as<PixUIText>());
    // The third argument arrives as a Dynamic string and must become the label's text, just as
    // with the typed constructor above.
    auto made = PixReflect::createInstance(*PixClass::byName("pix.addons.ui.PixUIButton"),
                                           {Dynamic(0), Dynamic(0), Dynamic("By name")});
    ASSERT_TRUE(made.as<PixUIButton>());
    EXPECT_EQ(made.as<PixUIButton>()->label->text, "By name");
}

}  // namespace
}  // namespace buttonstest
