// The kit's built-in layouts load end to end: the pop-up with its button
// modes, the loading screen, and the shared definitions with their tab menu.
#include "BuildersTestSupport.h"
#include "PixUI9SliceSprite.h"
#include "PixUIAssets.h"
#include "PixUIButton.h"
#include "PixUICheckBox.h"
#include "PixUIRadioGroup.h"
#include "PixUITabMenu.h"
#include "PixUIText.h"

using namespace builderstest;

namespace {

// Loads the kit's own layouts by id and checks the elements that come out of them, so a change to
// a built-in definition or to a builder it relies on shows up here. Each test makes its layout
// with built() and then reaches into it by asset key. The pop-up and the loading screen are also
// switched to another mode after loading. Messages traced on the way land in the fixture's list,
// which starts empty for each test.
class BuiltInLayoutsTest : public BuilderTest {
protected:
    // Loads into a layout separate from the fixture's ui, though with the same owner, so a mode
    // set on it leaves ui alone.
    PixUI::Ptr built(const std::string& id) {
        auto layout = make<PixUI>(PixUI::XmlNode(), owner);
        layout->load(U::xml("RAW:" + id));
        return layout;
    }
    // The returned reference does not keep the button alive, so the layout must outlive its use.
    static PixUIButton& button(const PixUI::Ptr& layout, const std::string& key) {
        auto b = std::dynamic_pointer_cast<PixUIButton>(layout->getAsset(key));
        EXPECT_TRUE(b) << key;
        return *b;
    }
};

}  // namespace

TEST_F(BuiltInLayoutsTest, ThePopUpOpensWithOneButtonAndLinesUpThree) {
    auto popup = built(PixUIAssets::XML_DEFAULT_POPUP_ID);
    EXPECT_EQ(popup->get_currMode(), "1btn");
    auto back = std::dynamic_pointer_cast<PixUI9SliceSprite>(popup->getAsset("back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_width(), 400);
    PixUIButton& btn0 = button(popup, "btn0");
    EXPECT_TRUE(btn0.visible);
    EXPECT_EQ(btn0.label->text, "$POPUP_OK");
    EXPECT_EQ(btn0.get_width(), 100);
    EXPECT_EQ(btn0.x + 50, back->x + 200);  // centred on the back
    EXPECT_EQ(btn0.params[0].asInt(), 0);
    EXPECT_FALSE(button(popup, "btn1").visible);
    EXPECT_FALSE(button(popup, "btn2").visible);

    popup->setMode("3btn");
    const std::vector<std::string> labels{"$POPUP_YES", "$POPUP_NO", "$POPUP_CANCEL"};
    // Three buttons and four gaps of 5 share the 400 pixels: (400 - 20) / 3 is 126.67, hence the
    // whole width of 126 below.
    double left = back->x + 5;
    for (int i = 0; i < 3; i++) {
        PixUIButton& b = button(popup, "btn" + std::to_string(i));
        EXPECT_TRUE(b.visible) << i;
        EXPECT_EQ(b.label->text, labels[size_t(i)]);
        EXPECT_EQ(b.get_width(), 126) << i;
        EXPECT_EQ(b.x, left) << i;
        // Steps by the button's real width, so the expected positions are 5, 136 and 267 pixels
        // from the back's left edge.
        left = b.x + b.get_width() + 5;
    }
}

TEST_F(BuiltInLayoutsTest, TheLoadingScreenLoadsItsButtonsAndBar) {
    auto screen = built(PixUIAssets::XML_DEFAULT_LOADING_SCREEN_ID);
    // The message is streamed only when the check fails, and then the list has a first entry to
    // show.
    EXPECT_TRUE(traced.empty()) << traced.front();
    EXPECT_EQ(button(screen, "btn_ok").get_width(), 100);
    EXPECT_EQ(button(screen, "btn_cancel").params[0].str(), "cancel");
    EXPECT_EQ(screen->getAsset("bar_back")->get_width(), 300);
    EXPECT_EQ(screen->getAsset("bar")->get_width(), 300);
    screen->setMode("no_cancel");
    EXPECT_FALSE(button(screen, "btn_ok").visible);
}

TEST_F(BuiltInLayoutsTest, TheSharedDefinitionsTabMenuHasFourWhiteStretchedTabsAndItsPages) {
    auto defaults = built(PixUIAssets::XML_DEFAULTS_ID);
    auto menu = std::dynamic_pointer_cast<PixUITabMenu>(defaults->getAsset("tab_menu"));
    ASSERT_TRUE(menu);
    auto back = std::dynamic_pointer_cast<PixUI9SliceSprite>(menu->_back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_width(), 200);
    EXPECT_EQ(back->get_height(), 200);
    EXPECT_EQ(back->_asset_id, PixUIAssets::IMG_CHROME_FLAT);
    EXPECT_TRUE(menu->_stretch_tabs);
    ASSERT_TRUE(menu->_tabs);
    ASSERT_EQ(menu->_tabs->size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        auto tab = std::dynamic_pointer_cast<PixUIButton>((*menu->_tabs)[i]);
        ASSERT_TRUE(tab) << i;
        EXPECT_EQ(tab->name, "tab_" + std::to_string(i + 1));
        EXPECT_EQ(tab->label->text, "$MENU_TAB_" + std::to_string(i + 1));
        EXPECT_TRUE(tab->has_toggle);
        // The mask drops the alpha byte, so white passes whatever its alpha.
        EXPECT_EQ(uint32_t(tab->label->color) & 0xFFFFFF, 0xffffffu);
        EXPECT_EQ(tab->label->borderStyle, PixTextBorderStyle::OUTLINE);
        EXPECT_EQ(uint32_t(tab->label->borderColor), 0u);
        EXPECT_EQ(tab->label->borderSize, 1);
        EXPECT_EQ(tab->label->borderQuality, 1);
    }
    ASSERT_TRUE(menu->_tab_groups);
    ASSERT_EQ(menu->_tab_groups->size(), 4u);
    // The check in the loop would also pass if no page matched the selected id and all were
    // hidden; the count rules that out.
    int shown = 0;
    for (const auto& page : *menu->_tab_groups) {
        EXPECT_EQ(page->visible, page->name == menu->get_selected_tab_id()) << page->name.value_or("");
        shown += page->visible;
    }
    EXPECT_EQ(shown, 1);
    // The pages are layouts of their own, found through the menu.
    auto first = std::dynamic_pointer_cast<PixUI>(menu->getTabGroup(std::string("tab_1")));
    ASSERT_TRUE(first);
    auto radios = std::dynamic_pointer_cast<PixUIRadioGroup>(first->getAsset("radio_group"));
    ASSERT_TRUE(radios);
    EXPECT_EQ(radios->get_numRadios(), 4);
    auto second = std::dynamic_pointer_cast<PixUI>(menu->getTabGroup(std::string("tab_2")));
    ASSERT_TRUE(second);
    EXPECT_TRUE(std::dynamic_pointer_cast<PixUICheckBox>(second->getAsset("check_2")));
}
