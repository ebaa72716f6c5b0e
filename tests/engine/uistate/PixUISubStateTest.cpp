// The UI sub-state: its root layout, the resize setting taken from a UI-state
// parent, the rebuild five updates after a resize, the mouse shown in create
// and the scroll factor forced on its layout; and the UI mouse's switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "PixMouse.h"
#include "PixUIButton.h"
#include "PixUICursor.h"
#include "PixUIMouse.h"
#include "PixUISprite.h"
#include "UIStateTestSupport.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

namespace {
using namespace uistatetest;

using PixUISubStateTest = UIStateTest;

// Three cases: a UI-state parent with the setting on turns it on, a plain parent leaves the
// sub-state's own value, and a UI-state parent with it off turns it off.
TEST_F(PixUISubStateTest, TakesItsUIStateParentsResizeSettingInCreate) {
    auto parent = make<RecordingUIState>();
    parent->reload_ui_on_resize = true;
    auto sub = make<RecordingUISubState>();
    // Set by hand because create is called directly here, without openSubState. It has to come
    // before create, which reads the parent.
    sub->_parentState = parent;
    sub->create();
    EXPECT_TRUE(sub->reload_ui_on_resize);

    auto plainParent = make<PixState>();
    auto own = make<RecordingUISubState>();
    own->reload_ui_on_resize = true;
    own->_parentState = plainParent;
    own->create();
    EXPECT_TRUE(own->reload_ui_on_resize);
    // Parent off and sub-state on must give off, which shows that the value is copied from the
    // parent and not combined with the sub-state's own.
    parent->reload_ui_on_resize = false;
    auto follows = make<RecordingUISubState>();
    follows->reload_ui_on_resize = true;
    follows->_parentState = parent;
    follows->create();
    EXPECT_FALSE(follows->reload_ui_on_resize);
}

TEST_F(PixUISubStateTest, CreateLoadsTheLayoutAndShowsTheMouse) {
    addText("assets/xml/pause.xml", "<pause/>");
    // Hidden first, so that finding it visible afterwards proves that create showed it.
    PixG::mouse->set_visible(false);
    auto sub = make<RecordingUISubState>();
    sub->_xml_id = "pause";
    sub->create();
    EXPECT_TRUE(PixG::mouse->visible);
    ASSERT_TRUE(sub->_ui);
    EXPECT_EQ(sub->_ui->_data.name(), "pause");
    ASSERT_EQ(sub->events.size(), 1u);
    EXPECT_EQ(sub->events[0].name, "finish_load");
    // With neither a tongue nor a text fallback set, a flag comes back as it is.
    EXPECT_EQ(sub->getText("$X"), "$X");
    EXPECT_TRUE(sub->getRequest("x", Dynamic(), Dynamic(), Dynamic()).isNull());

    // Unlike the state, the sub-state lets a damaged layout reach its caller.
    addText("assets/xml/broken.xml", "<data><a></data>");
    auto broken = make<RecordingUISubState>();
    broken->_xml_id = "broken";
    EXPECT_ANY_THROW(broken->create());
}

// The countdown starts at 5. Four updates must leave the old layout in place, and the fifth
// replaces and destroys it.
TEST_F(PixUISubStateTest, RebuildsInTheFifthUpdateAfterAResizeEvenWithoutALayout) {
    auto sub = make<RecordingUISubState>();
    sub->_xml_id = "missing";
    sub->create();
    auto old = sub->_ui;
    EXPECT_FALSE(old->_asset_index);  // nothing was found, nothing loaded
    sub->reload_ui_on_resize = true;
    sub->onResize(640, 360);
    EXPECT_EQ(sub->_reload_countdown, 5);
    for (int i = 0; i < 4; i++) sub->update(1.0 / 60);
    EXPECT_EQ(sub->_ui, old);
    sub->update(1.0 / 60);
    EXPECT_NE(sub->_ui, old);
    EXPECT_FALSE(old->exists);
    // The rebuilt layout is loaded, with nothing.
    ASSERT_TRUE(sub->_ui->_asset_index);
    EXPECT_TRUE(sub->_ui->_asset_index->empty());
    EXPECT_FALSE(sub->_reload);
}

// The same rebuild with a cursor: its list must lose the old layout's buttons, gain the new ones
// and keep the button that the screen added itself.
TEST_F(PixUISubStateTest, ARebuildGivesTheCursorTheNewLayoutsWidgetsDrawnAboveItAndKeepsTheScreensOwn) {
    addText("assets/xml/menu.xml",
            "<data><button name='a' x='100' y='100' label='A'/><button name='b' x='100' y='200' label='B'/></data>");
    auto sub = make<RecordingUISubState>();
    sub->_xml_id = "menu";
    sub->_makeCursor = true;
    sub->reload_ui_on_resize = true;
    sub->create();
    ASSERT_TRUE(sub->cursor);
    // The screen's own button, outside the layout, below its buttons.
    auto own = make<PixUIButton>(100, 400, std::string("Own"));
    sub->add(own);
    sub->cursor->addWidget(std::dynamic_pointer_cast<IPixUIWidget>(own));
    // Done twice, so that buttons left over from the first rebuild would show up in the list. Each
    // round needs five updates for the countdown to run out.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        auto old = sub->_ui;
        sub->onResize(1280, 720);
        for (int i = 0; i < 5; i++) sub->update(1.0 / 60);
        ASSERT_NE(sub->_ui, old);
    }
    auto& members = sub->members;
    // Position in the drawing order. A thing that is not a member gives members.size(), which is
    // why the cursor is also checked to be below that.
    const auto at = [&](const std::shared_ptr<PixBasic>& thing) {
        return std::find(members.begin(), members.end(), thing) - members.begin();
    };
    EXPECT_LT(at(sub->_ui), at(sub->cursor));
    EXPECT_LT(at(sub->cursor), static_cast<long>(members.size()));
    auto first = sub->_ui->getAsset("a");
    ASSERT_TRUE(first);
    // The new layout's buttons and the screen's own, none of an old layout's.
    ASSERT_EQ(sub->cursor->_lists.size(), 1u);
    // The order matters too: a at y 100, b at y 200, then the screen's own at y 400, although that
    // one was added before the rebuilds.
    EXPECT_EQ(*sub->cursor->_widgets, (PixUICursor::WidgetList{first, sub->_ui->getAsset("b"),
                                                                std::dynamic_pointer_cast<IPixUIWidget>(own)}));
    EXPECT_EQ(sub->cursor->getCurrentWidget(), first);
    EXPECT_TRUE(sub->cursor->visible);
}

// The sprite is added before the call, since the factor is applied to the members present at that
// time. An omitted x is expected to end up as 0, for the layout and the member alike.
TEST_F(PixUISubStateTest, ForceScrollFactorPinsTheLayoutAndItsDirectMembers) {
    auto sub = make<RecordingUISubState>();
    sub->create();
    auto member = make<PixUISprite>();
    sub->_ui->add(member);
    sub->forceScrollFactor(std::nullopt, 0.5);
    EXPECT_DOUBLE_EQ(member->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(member->scrollFactor->y, 0.5);
    EXPECT_DOUBLE_EQ(sub->_ui->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(sub->_ui->scrollFactor->y, 0.5);
    sub->destroy();
    EXPECT_TRUE(sub->destroyed);
    EXPECT_EQ(sub->_ui, nullptr);
    sub->forceScrollFactor(1, 1);  // no layout: nothing happens
}

using PixUIMouseTest = UIStateTest;

// The switch governs only the global position; the mouse's own x, y and screenX go on following
// the stage.
TEST_F(PixUIMouseTest, WithTheSwitchOffTheGlobalPositionStaysWhereItWasPut) {
    auto container = std::make_shared<displaykit::Sprite>();
    auto mouse = make<PixUIMouse>(container);
    EXPECT_TRUE(mouse->updateGlobalScreenPosition);
    auto stage = displaykit::Lib::stage();
    stage->setMousePosition(100, 50);
    mouse->update();
    EXPECT_EQ(mouse->_globalScreenX, 100);
    EXPECT_EQ(mouse->_globalScreenY, 50);

    // The values 7 and 9 match no stage position used here, so an update that still wrote the
    // global position would be noticed.
    mouse->updateGlobalScreenPosition = false;
    mouse->_globalScreenX = 7;
    mouse->_globalScreenY = 9;
    stage->setMousePosition(300, 200);
    mouse->update();
    EXPECT_EQ(mouse->_globalScreenX, 7);
    EXPECT_EQ(mouse->_globalScreenY, 9);
    EXPECT_EQ(mouse->x, 300);
    EXPECT_EQ(mouse->y, 200);
    EXPECT_EQ(mouse->screenX, 300);

    // The stage has not moved since, so the global position catches up to 300 on the next update
    // without a new mouse move.
    mouse->updateGlobalScreenPosition = true;
    mouse->update();
    EXPECT_EQ(mouse->_globalScreenX, 300);
    mouse->destroy();
}

}  // namespace
