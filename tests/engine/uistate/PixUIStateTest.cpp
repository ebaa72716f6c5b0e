// The UI state: its root layout and the layout lookup in create, UI
// variables and the text fallback handed to the layout, the rebuild after a
// resize with the cursor on the new layout, events and requests from widgets,
// focus and text lookups, and no graphic of a screen left cached after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BitmapFrontEnd.h"
#include "IFireTongue.h"
#include "PixGraphic.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixUIButton.h"
#include "PixUICursor.h"
#include "PixSubState.h"
#include "PixUISprite.h"
#include "UIStateTestSupport.h"

namespace {
using namespace uistatetest;

using PixUIStateTest = UIStateTest;

TEST_F(PixUIStateTest, AnEmptyIdLoadsAnEmptyLayoutOnceWithoutALookup) {
    // Files an empty id would find if it were looked up.
    addText("assets/xml/.xml", "<found/>");
    addText(".xml", "<found/>");
    auto state = created("");
    ASSERT_TRUE(state->_ui);
    EXPECT_EQ(state->count("finish_load"), 1);
    EXPECT_TRUE(state->_ui->_data.isNull());
    ASSERT_TRUE(state->_ui->_asset_index);
    EXPECT_TRUE(state->_ui->_asset_index->empty());
    // The layout is a member of the state, owned by it, and its root owner is the state.
    EXPECT_EQ(state->members.size(), 1u);
    EXPECT_EQ(state->members[0].get(), state->_ui.get());
    EXPECT_EQ(state->_ui->_ptr.lock().get(), static_cast<IEventGetter*>(state.get()));
    EXPECT_FALSE(state->_ui->_assetsToCleanUp);  // cleaned up after create
}

TEST_F(PixUIStateTest, ALayoutIdIsLookedUpInTheLayoutFolderThenFromTheAssetRoot) {
    addText("assets/xml/menu.xml", "<first/>");
    addText("menu.xml", "<second/>");
    addText("only.xml", "<second/>");
    addText("assets/xml/sub/page.xml", "<folder/>");
    addText("sub/page.xml", "<raw/>");
    addText("assets/xml/broken.xml", "<data><a></data>");
    struct Case {
        const char* id;
        const char* root;  // "" when nothing is loaded
    } cases[] = {{"menu", "first"},      {"only", "second"}, {"raw:sub/page", "raw"}, {"RAW:sub/page", "raw"},
                 {"sub/page", "folder"}, {"missing", ""},    {"broken", ""}};
    for (const Case& c : cases) {
        auto state = created(c.id);
        EXPECT_EQ(state->_ui->_data.name(), c.root) << c.id;
        // An id that finds nothing (or only a damaged file) loads nothing at all.
        EXPECT_EQ(state->count("finish_load"), *c.root ? 1 : 0) << c.id;
        EXPECT_EQ(static_cast<bool>(state->_ui->_asset_index), *c.root != 0) << c.id;
    }
}

TEST_F(PixUIStateTest, UIVariablesAndTheFallbackSetBeforeCreateReachTheLayout) {
    auto state = make<RecordingUIState>();
    state->setUIVariable("lang", "fr");
    ASSERT_TRUE(state->_ui_vars);
    state->getTextFallback = [](const std::string& flag, const std::string& context, bool safe) {
        return flag + "/" + context + (safe ? "/safe" : "/unsafe");
    };
    state->create();
    EXPECT_EQ(state->langSeen, std::vector<std::string>{"fr"});
    EXPECT_FALSE(state->_ui_vars);
    state->setUIVariable("lang", "de");
    EXPECT_FALSE(state->_ui_vars);
    EXPECT_EQ(state->_ui->getVariable("lang"), "de");
    ASSERT_TRUE(state->_ui->getTextFallback);
    EXPECT_EQ(state->_ui->getText("$T", "menu", false), "$T/menu/unsafe");
    EXPECT_EQ(state->getText("$T"), "$T/ui/safe");
    EXPECT_EQ(state->getText("$T", std::nullopt, std::nullopt), "$T/ui/safe");
}

TEST_F(PixUIStateTest, TextRequestsAndFocusOfTheState) {
    auto state = created("");
    EXPECT_EQ(state->getText("$FLAG"), "$FLAG");
    EXPECT_TRUE(state->getRequest("ui_get:thing", Dynamic(), Dynamic(), Dynamic()).isNull());
    EXPECT_TRUE(state->_ui->getRequest("ui_get:thing", Dynamic(), Dynamic()).isNull());

    class Tongue : public IFireTongue {
    public:
        std::string get(const std::string& flag, const std::string& context, bool) override {
            return "[" + context + "]" + flag;
        }
        std::string getFont(const std::string& f) override { return f; }
        int getFontSize(const std::string&, int s) override { return s; }
        std::string get_locale() const override { return "fr"; }
    };
    PixUIState::static_tongue = std::make_shared<Tongue>();
    auto localised = created("");
    EXPECT_EQ(localised->_tongue, PixUIState::static_tongue);
    EXPECT_EQ(localised->_ui->get_tongue(), PixUIState::static_tongue);
    EXPECT_EQ(localised->getText("$F"), "[ui]$F");

    auto sprite = make<PixUISprite>();
    state->forceFocus(true, Dynamic(sprite));
    EXPECT_EQ(state->_ui->focus.get(), static_cast<IPixUIWidget*>(sprite.get()));
    state->forceFocus(false, Dynamic(sprite));
    EXPECT_EQ(state->_ui->focus, nullptr);
}

TEST_F(PixUIStateTest, ResizeRebuildsTheLayoutInTheNextUpdate) {
    addText("assets/xml/screen.xml", "<screen/>");
    auto state = created("screen");
    auto old = state->_ui;
    state->onResize(640, 360);  // no rebuild asked for
    EXPECT_FALSE(state->_reload);

    state->reload_ui_on_resize = true;
    state->onResize(640, 360);
    EXPECT_TRUE(state->_reload);
    EXPECT_EQ(state->_reload_countdown, 1);
    state->update(1.0 / 60);
    EXPECT_NE(state->_ui, old);
    EXPECT_FALSE(old->exists);
    EXPECT_FALSE(state->_reload);
    EXPECT_EQ(state->_reload_countdown, 0);
    EXPECT_EQ(state->_ui->_data.name(), "screen");
    ASSERT_EQ(state->members.size(), 1u);
    EXPECT_EQ(state->members[0].get(), state->_ui.get());
}

TEST_F(PixUIStateTest, ALayoutCreateCouldNotReadDoesNotEndTheGameOnResize) {
    addText("assets/xml/broken.xml", "<data><a></data>");
    auto state = created("broken");
    state->reload_ui_on_resize = true;
    state->onResize(800, 600);
    EXPECT_NO_THROW(state->update(1.0 / 60));
    ASSERT_TRUE(state->_ui);
    EXPECT_TRUE(state->_ui->_data.isNull());
    EXPECT_FALSE(state->_reload);
}

TEST_F(PixUIStateTest, ARebuildGivesTheCursorTheNewLayoutsWidgetsDrawnAboveIt) {
    addText("assets/xml/menu.xml",
            "<data><button name='a' x='100' y='100' label='A'/><button name='b' x='100' y='200' label='B'/></data>");
    auto state = make<RecordingUIState>();
    state->_xml_id = "menu";
    state->_makeCursor = true;
    state->reload_ui_on_resize = true;
    switchTo(state);
    ASSERT_TRUE(state->cursor);
    // The screen's own button, outside the layout, below its buttons.
    auto own = make<PixUIButton>(100, 400, std::string("Own"));
    state->add(own);
    state->cursor->addWidget(std::dynamic_pointer_cast<IPixUIWidget>(own));
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        auto old = state->_ui;
        state->onResize(1280, 720);
        frame();
        ASSERT_NE(state->_ui, old);
    }
    auto& members = state->members;
    const auto at = [&](const std::shared_ptr<PixBasic>& thing) {
        return std::find(members.begin(), members.end(), thing) - members.begin();
    };
    EXPECT_LT(at(state->_ui), at(state->cursor));
    EXPECT_LT(at(state->cursor), static_cast<long>(members.size()));
    auto first = state->_ui->getAsset("a");
    ASSERT_TRUE(first);
    // The new layout's buttons and the screen's own, none of an old layout's.
    ASSERT_EQ(state->cursor->_lists.size(), 1u);
    EXPECT_EQ(*state->cursor->_widgets, (PixUICursor::WidgetList{first, state->_ui->getAsset("b"),
                                                                  std::dynamic_pointer_cast<IPixUIWidget>(own)}));
    EXPECT_EQ(state->cursor->getCurrentWidget(), first);
    EXPECT_TRUE(state->cursor->visible);

    // ENTER clicks the new layout's widget; a mouse move puts the cursor on another.
    PixG::keys->updateKeyStates(PixKey::ENTER, true);
    frame();
    PixG::keys->updateKeyStates(PixKey::ENTER, false);
    frame();
    EXPECT_EQ(state->count("cursor_click"), 1);
    displaykit::Lib::stage()->setMousePosition(110, 205);
    frame();
    frame();
    EXPECT_EQ(state->cursor->getCurrentWidget(), state->_ui->getAsset("b"));
}

TEST_F(PixUIStateTest, DestroyTakesTheLayoutDown) {
    auto state = created("");
    auto ui = state->_ui;
    auto sprite = make<PixUISprite>();
    ui->add(sprite);
    state->destroy();
    EXPECT_TRUE(state->destroyed);
    EXPECT_EQ(state->_ui, nullptr);
    EXPECT_FALSE(ui->exists);
    EXPECT_FALSE(sprite->exists);
}

TEST_F(PixUIStateTest, WidgetEventsReachTheInnermostUIStateOnly) {
    auto state = make<RecordingUIState>();
    switchTo(state);
    ASSERT_EQ(PixG::get_state(), state);
    auto sprite = make<PixUISprite>();
    PixUI::event("click_button", Dynamic(sprite), Dynamic(7), Dynamic());
    ASSERT_EQ(state->count("click_button"), 1);
    EXPECT_EQ(state->events.back().data, Dynamic(7));

    // A UI sub-state over it takes the events.
    auto sub = make<RecordingUISubState>();
    state->openSubState(sub);
    frame();
    ASSERT_EQ(state->subState, sub);
    PixUI::event("click_button", Dynamic(sprite), Dynamic(), Dynamic());
    EXPECT_EQ(state->count("click_button"), 1);
    ASSERT_EQ(sub->events.size(), 2u);  // its own layout's "finish_load", then the click
    EXPECT_EQ(sub->events[1].name, "click_button");
    PixUI::forceFocus(true, Dynamic(sprite));
    EXPECT_EQ(sub->_ui->focus.get(), static_cast<IPixUIWidget*>(sprite.get()));
    EXPECT_EQ(state->_ui->focus, nullptr);
    EXPECT_TRUE(sub->_ui->get_isRoot());
    EXPECT_FALSE(state->_ui->get_isRoot());

    // A plain sub-state hides every UI state below it.
    sub->close();
    frame();
    state->openSubState(make<PixSubState>());
    frame();
    ASSERT_TRUE(state->subState);
    PixUI::event("click_button", Dynamic(sprite), Dynamic(), Dynamic());
    EXPECT_EQ(state->count("click_button"), 1);
    EXPECT_EQ(PixUI::getLeafUIState(), nullptr);
    EXPECT_TRUE(PixUI::request("anything", Dynamic(), Dynamic()).isNull());
    PixUI::forceFocus(true, Dynamic(sprite));
    EXPECT_EQ(state->_ui->focus, nullptr);
}

}  // namespace

// Every UI screen has a tooltip that is drawn, and destroyed with the screen,
// only once shown; one never shown goes with its manager, and its graphics
// (the texts' own among them) must go from the cache with it.
TEST_F(PixUIStateTest, ScreenAfterScreenLeavesNoGraphicOfTheScreensBefore) {
    std::vector<size_t> graphics;
    std::vector<int> uses;
    for (int i = 0; i < 4; i++) {
        switchTo(make<RecordingUIState>());
        graphics.push_back(PixG::bitmap->_cache.size());
        uses.push_back(0);
        for (const auto& [key, graphic] : PixG::bitmap->_cache) uses.back() += graphic->get_useCount();
    }
    EXPECT_GT(graphics[0], 0u) << "the tooltip's graphics are cached";
    EXPECT_EQ(graphics[3], graphics[2]) << "graphics of the screens before stay cached";
    EXPECT_EQ(uses[3], uses[2]) << "the screens before still count as users";
}
