// The cursor driven through a running game: default bindings, the simulated
// mouse press, hold and release with its events, swallowed presses, the
// gamepad it picks, and the UI state and sub-state that make one.
#include <gtest/gtest.h>

#include "CursorTestSupport.h"
#include "PixGamepad.h"
#include "PixGamepadManager.h"
#include "PixKey.h"
#include "PixMouse.h"
#include "PixMultiGamepad.h"
#include "PixMultiKey.h"
#include "PixTransitionableState.h"
#include "PixUIMouse.h"
#include "PixUIState.h"
#include "PixUISubState.h"
#include "TransitionData.h"
#include "displaykit/input/GameInput.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"

namespace cursortest {
namespace {
using windowkit::EventInjector;
using Names = std::vector<std::string>;

// Drives a cursor frame by frame with injected keys, mouse positions and gamepads, and checks what
// it sends out. A press travels from the key through the cursor to the simulated mouse, so the
// tests compare two records: the mouse events that arrive and the cursor events reported beside
// them. While a press is held the cursor owns the mouse position, and several tests check that it
// is handed back however the press ends. The gamepad fixture attaches virtual pads, and the state
// fixture lets a UI state or sub-state create the cursor itself.
class CursorInputTest : public CursorTest {
protected:
    std::shared_ptr<PixUICursor> cursor;
    std::shared_ptr<PointWidget> a, b, c;
    void SetUp() override {
        CursorTest::SetUp();
        cursor = cursorInState();
        a = widget(100, 200, 40, 20);
        b = widget(300, 200);
        c = widget(500, 200);
        // The widgets share a row and are sorted from left to right, so a, b and c get the
        // locations 0, 1 and 2.
        for (auto w : {a, b, c}) cursor->addWidget(w);
        cursor->set_location(0);
    }
    // Gives null if the engine mouse is not a PixUIMouse, which would mean the cursor had not
    // installed its own.
    std::shared_ptr<PixUIMouse> uiMouse() const { return std::dynamic_pointer_cast<PixUIMouse>(PixG::mouse); }
};

TEST_F(CursorInputTest, DefaultKeysAreTabShiftTabAndEnter) {
    EXPECT_TRUE(cursor->keysUp->empty());
    EXPECT_TRUE(cursor->keysDown->empty());
    ASSERT_EQ(cursor->keysClick->size(), 1u);
    EXPECT_EQ((*cursor->keysClick)[0]->input, PixKey::ENTER);
    tap(PixKey::TAB);
    EXPECT_EQ(cursor->location, 1);
    // Shift has to be down before the tab and stay down through it, otherwise the tab would step
    // forward again.
    key(PixKey::SHIFT, true);
    tap(PixKey::TAB);
    key(PixKey::SHIFT, false);
    EXPECT_EQ(cursor->location, 0);
    // These keys belong to other binding sets, so neither the location nor the event list may
    // change.
    for (int arrow : {PixKey::RIGHT, PixKey::DOWN, PixKey::D}) tap(arrow);
    EXPECT_EQ(cursor->location, 0);
    EXPECT_EQ(events, (Names{"cursor_jump", "cursor_jump"}));
}

TEST_F(CursorInputTest, SharedClickBindingsAreAddedOnce) {
    // The two keyboard sets both click with ENTER, and the merged list must hold it once, followed
    // by the gamepad's entry.
    cursor->setDefaultKeys(PixUICursor::KEYS_ARROWS + PixUICursor::KEYS_WASD + PixUICursor::GAMEPAD_DPAD);
    ASSERT_EQ(cursor->keysClick->size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PixMultiKey>((*cursor->keysClick)[0]));
    EXPECT_EQ((*cursor->keysClick)[0]->input, PixKey::ENTER);
    EXPECT_TRUE(std::dynamic_pointer_cast<PixMultiGamepad>((*cursor->keysClick)[1]));
    EXPECT_EQ((*cursor->keysClick)[1]->input, 0);
    // right: RIGHT, D, then the d-pad.
    ASSERT_EQ(cursor->keysRight->size(), 3u);
    EXPECT_EQ((*cursor->keysRight)[1]->input, PixKey::D);
    // S is bound by the WASD set. The three widgets lie in one row, yet the vertical step is still
    // reported, with a single event.
    tap(PixKey::S);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(CursorInputTest, HeldEnterPressesHoldsAndReleasesTheWidget) {
    std::vector<Names> mouseSteps, cursorSteps;
    // Clears the records before the frame, so each stored entry holds what that one frame
    // produced.
    auto step = [&] {
        clearRecords();
        frame();
        mouseSteps.push_back(mouseEvents);
        cursorSteps.push_back(events);
    };
    key(PixKey::ENTER, true);
    step();
    // The stage's "mouseDown" reached the engine mouse inside the step, and
    // the pointer is parked on the widget's centre.
    EXPECT_TRUE(PixG::mouse->get_pressed());
    // Switched off while the press lasts, so that the real pointer's position does not overwrite
    // the simulated one.
    EXPECT_FALSE(uiMouse()->updateGlobalScreenPosition);
    // The centre of widget a: 100 + 40 / 2 = 120 across and 200 + 20 / 2 = 210 down.
    EXPECT_EQ(PixG::mouse->_globalScreenX, 120);
    EXPECT_EQ(PixG::mouse->_globalScreenY, 210);
    step();
    step();
    key(PixKey::ENTER, false);
    step();
    // Holding the key repeats the move but not the press, and the click comes only after the mouse
    // has been released.
    EXPECT_EQ(mouseSteps, (std::vector<Names>{{"mouseDown", "mouseMove"}, {"mouseMove"}, {"mouseMove"},
                                              {"mouseUp", "click"}}));
    EXPECT_EQ(cursorSteps, (std::vector<Names>{{"cursor_down"}, {}, {}, {"cursor_click"}}));
    // Back on the real pointer.
    EXPECT_TRUE(uiMouse()->updateGlobalScreenPosition);
    // The test never moved the real pointer, so it is still at the origin.
    EXPECT_EQ(PixG::mouse->_globalScreenX, 0);
    EXPECT_EQ(eventWidgets.back().object(), std::static_pointer_cast<PixReflectable>(a));
}

TEST_F(CursorInputTest, WithoutDispatchOnlyTheCursorEventsAreSent) {
    cursor->dispatchEvents = false;
    key(PixKey::ENTER, true);
    frame();
    // With dispatching off the pointer is not parked, so the real position stays in charge even
    // during the press.
    EXPECT_TRUE(uiMouse()->updateGlobalScreenPosition);
    frame();
    key(PixKey::ENTER, false);
    frame();
    EXPECT_TRUE(mouseEvents.empty());
    EXPECT_EQ(events, (Names{"cursor_down", "cursor_click"}));
}

TEST_F(CursorInputTest, NothingIsSentWithoutACurrentWidgetOrForASwallowedPress) {
    // A negative location means no widget is current, so ENTER has no target.
    cursor->set_location(-1);
    tap(PixKey::ENTER);
    EXPECT_TRUE(mouseEvents.empty());
    EXPECT_TRUE(events.empty());

    cursor->set_location(0);
    cursor->ignoreNextInput = true;
    key(PixKey::ENTER, true);
    // Two frames with the key held show that the swallowed press is not taken up late, once the
    // flag has been cleared.
    frame();
    frame();
    key(PixKey::ENTER, false);
    // The release belongs to the swallowed press, so it must not produce a click of its own.
    frame();
    EXPECT_FALSE(cursor->ignoreNextInput);
    EXPECT_TRUE(mouseEvents.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(uiMouse()->updateGlobalScreenPosition);
    // The next press is taken.
    tap(PixKey::ENTER);
    EXPECT_EQ(events, (Names{"cursor_down", "cursor_click"}));
}

TEST_F(CursorInputTest, DestroyedWhilePressedHandsTheMouseBack) {
    key(PixKey::ENTER, true);
    frame();
    ASSERT_FALSE(uiMouse()->updateGlobalScreenPosition);
    // Taken out of the state first, so that the frame below does not update a destroyed cursor.
    PixG::game->_state->remove(cursor, true);
    cursor->destroy();
    EXPECT_TRUE(uiMouse()->updateGlobalScreenPosition);
    // The key comes up when no cursor is left to see it, so destroy must already have restored the
    // mouse.
    key(PixKey::ENTER, false);
    frame();
}

TEST_F(CursorInputTest, WidgetGoneWhilePressedHandsTheMouseBack) {
    key(PixKey::ENTER, true);
    frame();
    // The press began on widget a, but there is no target left at the release. The mouse must be
    // freed all the same, while cursor_click is not sent.
    cursor->set_location(-1);
    key(PixKey::ENTER, false);
    frame();
    EXPECT_TRUE(uiMouse()->updateGlobalScreenPosition);
    EXPECT_EQ(events, (Names{"cursor_down"}));
}

TEST_F(CursorInputTest, RealMouseOverAWidgetMovesTheLocationNotTheVisibility) {
    // Setting a location normally shows the cursor, so hiding it first reveals whether hovering
    // takes another path.
    cursor->set_visible(false);
    // The point lies inside widget b, which starts at (300, 200) and has location 1.
    displaykit::Lib::stage()->setMousePosition(310, 205);
    frame();
    EXPECT_EQ(cursor->location, 1);
    EXPECT_FALSE(cursor->visible);
}

// Reuses the running application if there is one and otherwise creates it on the first call. The
// static pointer keeps the same instance for later tests.
windowkit::Application& pumpingApp() {
    static windowkit::Application* app =
        windowkit::Application::current() ? windowkit::Application::current() : new windowkit::Application();
    return *app;
}

// Attaches virtual gamepads and pumps their events into the engine. The tests look pads up by ID
// 0, which holds only if no real controller came first.
class CursorGamepadTest : public CursorTest {
protected:
    std::vector<int> handles;
    void SetUp() override {
        CursorTest::SetUp();
        pumpingApp().pumpEvents();
        // Skipping here leaves out the test body, but TearDown still runs, with an empty handle
        // list.
        if (displaykit::GameInput::get_numDevices() != 0) GTEST_SKIP() << "a controller is plugged in";
    }
    // The detach events are pumped before the base class tears down, so that no pad is left
    // connected for the next test.
    void TearDown() override {
        for (int h : handles) EventInjector::detachGamepad(h);
        pumpingApp().pumpEvents();
        CursorTest::TearDown();
    }
    // Pumps at once, so the pad is already known when the caller gets its handle.
    int plug() {
        handles.push_back(EventInjector::attachGamepad("XInput Controller"));
        pumpingApp().pumpEvents();
        return handles.back();
    }
    // The event must be pumped before the frame, or the frame would still read the old button
    // state.
    void press(int h, bool down) {
        EventInjector::gamepadButton(h, 0, down);
        pumpingApp().pumpEvents();
        frame();
    }
};

TEST_F(CursorGamepadTest, FirstActiveBindsTheFirstUsedPadInALaterUpdate) {
    auto cursor = cursorInState(PixUICursor::KEYS_TAB + PixUICursor::GAMEPAD_DPAD);
    EXPECT_FALSE(cursor->_gamepad);
    int h = plug();
    frame();
    EXPECT_FALSE(cursor->_gamepad);  // connected but not used
    press(h, true);
    // The release also supplies another frame, in which the cursor can pick up the pad that the
    // press made active.
    press(h, false);
    auto pad = PixG::gamepads->getByID(0);
    ASSERT_TRUE(pad);
    EXPECT_EQ(cursor->get_gamepad(), pad);
    auto click = std::dynamic_pointer_cast<PixMultiGamepad>(cursor->keysClick->back());
    ASSERT_TRUE(click);
    // Binding also has to reach the inputs made earlier, since the click entry was created when
    // there was no pad.
    EXPECT_EQ(click->gamepad, pad);
}

TEST_F(CursorGamepadTest, NeverBindsOnlyThroughTheFallbackOfSetDefaultKeys) {
    auto cursor = cursorInState();
    cursor->gamepadAutoConnect = GamepadAutoConnectPreference::Never();
    int h = plug();
    // Using the pad would bind it under FirstActive, so this shows that Never ignores the
    // activity.
    press(h, true);
    press(h, false);
    EXPECT_FALSE(cursor->_gamepad);
    // Asking for gamepad bindings looks for a pad with the fallback allowed, so the first one is
    // taken despite the Never preference.
    cursor->setDefaultKeys(PixUICursor::GAMEPAD_DPAD);
    EXPECT_EQ(cursor->_gamepad, PixG::gamepads->getByID(0));
}

TEST_F(CursorGamepadTest, AnIdOutsideTheListFindsNoneWithoutTheFallback) {
    auto cursor = cursorInState();
    plug();
    cursor->gamepadAutoConnect = GamepadAutoConnectPreference::GamepadID(-1);
    // The ID -1 matches no pad. The argument decides whether that gives null or the first
    // connected pad.
    EXPECT_FALSE(cursor->getGamepad(false));
    EXPECT_EQ(cursor->getGamepad(true), PixG::gamepads->getByID(0));
    cursor->gamepadAutoConnect = GamepadAutoConnectPreference::GamepadID(0);
    EXPECT_EQ(cursor->getGamepad(false), PixG::gamepads->getByID(0));
}

// A UI state whose layout gets one pointable widget while it loads.
class WidgetUIState : public PixUIState {
    PIX_CLASS(WidgetUIState)
public:
    std::vector<std::string> events;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic&, const Dynamic&) override {
        events.push_back(name);
        // The sender is the layout itself. Adding the widget at this point puts it in place before
        // the cursor is filled, which is why the state tests find location 0 current.
        if (name == "finish_load")
            if (auto ui = sender.as<PixUI>()) ui->add(widget(200, 200));
    }
};

const PixClass& WidgetUIState::staticClass() {
    // The function-local static builds the class description once, on first use, and later calls
    // return the same reference.
    static const PixClass& cls =
        PixClass::define<WidgetUIState>("test.cursor.WidgetUIState").extends<PixUIState>().build();
    return cls;
}
PIX_REGISTER_CLASS(WidgetUIState)

class CursorStateTest : public CursorTest {
protected:
    // Sets the flags before the switch, because they are read while the state is created and its
    // transition opens. After the one frame the fade is still running as the sub-state.
    std::shared_ptr<WidgetUIState> enter(bool hide) {
        auto state = make<WidgetUIState>(make<TransitionData>(std::string("fade"), std::nullopt, 0.1));
        state->_makeCursor = true;
        state->hideCursorOnSubstate = hide;
        PixG::switchState(state);
        frame();
        return state;
    }
};

TEST_F(CursorStateTest, TheInTransitionHidesTheCursorWhileItRuns) {
    for (bool hide : {true, false}) {
        auto state = enter(hide);
        ASSERT_TRUE(state->cursor);
        EXPECT_EQ(state->cursor->location, 0);
        ASSERT_TRUE(state->subState);
        EXPECT_EQ(state->cursor->visible, !hide) << hide;
        // The limit of 60 frames lets a transition that never closes fail at the assertion below
        // instead of looping forever.
        for (int i = 0; i < 60 && state->subState; i++) frame();
        ASSERT_FALSE(state->subState);
        EXPECT_TRUE(state->cursor->visible) << hide;
        EXPECT_FALSE(state->_cursorHidden);
        // Drawn on top: the cursor comes after the layout.
        const auto& members = state->members;
        auto ui = std::find(members.begin(), members.end(), std::static_pointer_cast<PixBasic>(state->_ui));
        auto cur = std::find(members.begin(), members.end(), std::static_pointer_cast<PixBasic>(state->cursor));
        EXPECT_LT(ui, cur);
    }
}

TEST_F(CursorStateTest, CursorEventsReachTheStatesGetEvent) {
    auto state = enter(false);
    for (int i = 0; i < 60 && state->subState; i++) frame();
    // Loading has already recorded names such as finish_load, so they are dropped before the key
    // is tapped.
    state->events.clear();
    tap(PixKey::ENTER);
    EXPECT_EQ(state->events, (Names{"cursor_down", "cursor_click"}));
}

TEST_F(CursorStateTest, ASubStatesCursorSharesTheMouseAndReportsToNobody) {
    auto state = enter(false);
    for (int i = 0; i < 60 && state->subState; i++) frame();
    auto sub = make<PixUISubState>(PixColor(0));
    sub->_makeCursor = true;
    state->openSubState(sub);
    frame();
    ASSERT_TRUE(sub->cursor);
    // Both cursors use one mouse object, so the sub-state's cursor does not replace the one its
    // parent relies on.
    EXPECT_EQ(sub->cursor->_newMouse, state->cursor->_newMouse);
    // The sub-state has no widgets, so there is nothing to make current.
    EXPECT_EQ(sub->cursor->location, -1);
    state->events.clear();
    tap(PixKey::TAB);
    // The parent's cursor has widgets and would answer TAB with cursor_jump, so an empty list
    // shows it was not driven while the sub-state is open.
    EXPECT_TRUE(state->events.empty());
}

}  // namespace
}  // namespace cursortest
