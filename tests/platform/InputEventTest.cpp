/*
 * Injects keyboard, text, mouse, touch, focus, resize and quit events and checks what listeners on
 * the stage receive. Input is injected first, then app().pumpEvents() dispatches it, and the
 * assertions read either the clones a Recorder kept or what a listener noted. The last test drives
 * whole frames through app().frame() and app().exec() instead. The app and the stage outlive a
 * single test, so each test takes its stage listeners off again, and a changed window size or
 * frame rate is set back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/events/TouchEvent.h"
#include "windowkit/EventInjector.h"

using namespace displaykit;
using namespace platformtest;
using windowkit::EventInjector;

namespace {

// Records the events of the given types that reach the stage, and stops listening at the end.
class Recorder {
public:
    // The listeners capture this, so a Recorder has to stay at one address while it listens.
    // Events are cloned because the tests look at them after the dispatch that passed them in has
    // returned.
    explicit Recorder(std::vector<std::string> types) {
        for (auto& t : types)
            tokens_.push_back(
                {t, stage().addEventListener(t, [this](Event& e) { events.push_back(e.clone()); })});
    }
    // The stage outlives the Recorder; a listener left on it would write through a dangling this
    // in a later test.
    ~Recorder() {
        for (auto& [type, token] : tokens_) stage().removeEventListener(type, token);
    }
    // In order of dispatch, across all the types listened to, so an index also checks the order
    // between types.
    std::vector<std::unique_ptr<Event>> events;
    template <class E>
    E& at(size_t i) {
        // Both steps throw on a mismatch, std::out_of_range for a missing event and std::bad_cast
        // for another class, so a wrong index fails the test instead of reading bad memory.
        return dynamic_cast<E&>(*events.at(i));
    }

private:
    // The type is kept beside its token because removing a listener takes both.
    std::vector<std::pair<std::string, ListenerToken>> tokens_;
};

class Input : public ::testing::Test {
protected:
    // Dispatches what is still pending before the test body adds its listeners, so that earlier
    // events don't upset its counts.
    void SetUp() override { app().pumpEvents(); }
};

}  // namespace

// The key code names the key whatever the modifiers, while the char code follows them: "A" gives
// 65 and 97 plain, 65 and 65 with Shift or Caps. Keys that type nothing have char code 0.
TEST_F(Input, KeyCodesAndCharCodes) {
    struct Case {
        const char* key;
        int mods;
        uint32_t keyCode, charCode;
    };
    const Case cases[] = {
        {"A", 0, 65, 97},
        {"A", EventInjector::SHIFT, 65, 65},
        {"A", EventInjector::CAPS, 65, 65},
        {"Z", 0, 90, 122},
        {"1", EventInjector::SHIFT, 49, '!'},
        {"0", 0, 48, '0'},
        {"Space", 0, 32, 32},
        {"Return", 0, 13, 13},
        {"Escape", 0, 27, 27},
        {"Backspace", 0, 8, 8},
        {"Tab", 0, 9, 9},
        {"Delete", 0, 46, 127},
        {"Insert", 0, 45, 0},
        {"Left", 0, 37, 0},
        {"Up", 0, 38, 0},
        {"Right", 0, 39, 0},
        {"Down", 0, 40, 0},
        {"Home", 0, 36, 0},
        {"End", 0, 35, 0},
        {"PageUp", 0, 33, 0},
        {"PageDown", 0, 34, 0},
        {"F1", 0, 112, 0},
        {"F12", 0, 123, 0},
        {"Left Shift", EventInjector::SHIFT, 16, 0},
        {"Left Ctrl", 0, 17, 0},
        {"Left Alt", 0, 18, 0},
        {"CapsLock", 0, 20, 0},
        {"PrintScreen", 0, 301, 0},
        {"Keypad 0", EventInjector::NUM, 96, '0'},
        {"Keypad 9", EventInjector::NUM, 105, '9'},
        {"Keypad +", 0, 107, '+'},
        {"Keypad -", 0, 109, '-'},
        {"Keypad *", 0, 106, '*'},
        {"Keypad .", EventInjector::NUM, 110, '.'},
        {"-", 0, 189, '-'},
        {"=", EventInjector::SHIFT, 187, '+'},
        {"[", 0, 219, '['},
        {"]", 0, 221, ']'},
        {"\\", 0, 220, '\\'},
        {";", 0, 186, ';'},
        {"'", 0, 222, '\''},
        {",", 0, 188, ','},
        {".", 0, 190, '.'},
        {"/", 0, 191, '/'},
        {"`", 0, 192, '`'},
    };
    for (const Case& c : cases) {
        // A new Recorder for each case, so that index 0 is the press and index 1 the release of
        // this key.
        Recorder rec({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
        EventInjector::key(c.key, true, c.mods);
        EventInjector::key(c.key, false, c.mods);
        app().pumpEvents();
        ASSERT_EQ(rec.events.size(), 2u) << c.key;
        auto& down = rec.at<KeyboardEvent>(0);
        EXPECT_EQ(down.type, "keyDown");
        EXPECT_EQ(down.keyCode, c.keyCode) << c.key;
        EXPECT_EQ(down.charCode, c.charCode) << c.key;
        EXPECT_EQ(rec.at<KeyboardEvent>(1).type, "keyUp");
    }
}

// The codes are settled at the first press and kept until the release: the third press and the
// release come without Shift, yet still give 65, not the 97 of a plain "A".
TEST_F(Input, KeyUpRepeatsTheKeyDownPairAndRepeatsAreKeyDowns) {
    Recorder rec({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
    EventInjector::key("A", true, EventInjector::SHIFT);
    EventInjector::key("A", true, EventInjector::SHIFT, true);
    EventInjector::key("A", true, 0, true);  // Shift let go while the key repeats
    EventInjector::key("A", false, 0);
    app().pumpEvents();
    ASSERT_EQ(rec.events.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.at<KeyboardEvent>(i).type, "keyDown");
        EXPECT_EQ(rec.at<KeyboardEvent>(i).keyCode, 65u);
        EXPECT_EQ(rec.at<KeyboardEvent>(i).charCode, 65u);
    }
    EXPECT_FALSE(rec.at<KeyboardEvent>(0).repeat);
    EXPECT_TRUE(rec.at<KeyboardEvent>(1).repeat);
    EXPECT_EQ(rec.at<KeyboardEvent>(3).type, "keyUp");
    EXPECT_EQ(rec.at<KeyboardEvent>(3).keyCode, 65u);
    EXPECT_EQ(rec.at<KeyboardEvent>(3).charCode, 65u);
}

// The text adds no event of its own but replaces the char code of the press before it: the bytes
// C3 A9 are UTF-8 for U+00E9, while the key code stays 50, the "2" key. The release repeats that
// char code.
TEST_F(Input, TextThatFollowsAKeyGivesItsCharCode) {
    Recorder rec({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
    EventInjector::key("2", true);
    EventInjector::text("\xC3\xA9");  // é, as a French layout types it
    EventInjector::key("2", false);
    app().pumpEvents();
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.at<KeyboardEvent>(0).keyCode, 50u);
    EXPECT_EQ(rec.at<KeyboardEvent>(0).charCode, 0xE9u);
    EXPECT_EQ(rec.at<KeyboardEvent>(1).charCode, 0xE9u);
}

TEST_F(Input, FocusLossAndGainDispatchDeactivateAndActivate) {
    std::string log;
    auto sprite = std::make_shared<Sprite>();  // not on the stage: broadcasts reach it too
    ListenerToken a = stage().addEventListener(Event::DEACTIVATE, [&](Event&) { log += "D"; });
    ListenerToken b = stage().addEventListener(Event::ACTIVATE, [&](Event&) { log += "A"; });
    sprite->addEventListener(Event::DEACTIVATE, [&](Event&) { log += "d"; });
    EventInjector::focus(false);
    EventInjector::focus(false);  // no change, no event
    EventInjector::focus(true);
    app().pumpEvents();
    // The stage hears of the loss before the sprite does, and the second loss adds nothing. The
    // sprite doesn't listen for ACTIVATE, hence a single A.
    EXPECT_EQ(log, "DdA");
    stage().removeEventListener(Event::DEACTIVATE, a);
    stage().removeEventListener(Event::ACTIVATE, b);
}

// A is pressed with focus and let go without it, so its keyUp never comes; B is lost whole, and C
// works again once focus is back.
TEST_F(Input, KeysWhileTheWindowHasNoFocusDoNotReachTheStage) {
    Recorder rec({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP, Event::DEACTIVATE, Event::ACTIVATE});
    EventInjector::key("A", true);
    EventInjector::focus(false);
    EventInjector::key("A", false);  // let go in another window
    EventInjector::key("B", true);
    EventInjector::key("B", false);
    EventInjector::focus(true);
    EventInjector::key("C", true);
    EventInjector::key("C", false);
    app().pumpEvents();
    std::string seen;
    for (const auto& e : rec.events) {
        seen += e->type;
        // Key codes of letters equal their ASCII capitals, so 65 is logged as A.
        if (auto* k = dynamic_cast<KeyboardEvent*>(e.get())) seen += char(k->keyCode);
        seen += ' ';
    }
    EXPECT_EQ(seen, "keyDownA deactivate activate keyDownC keyUpC ");
}

// The listener reads the size during dispatch, so it would see the old one if the event came
// first. The second, equal resize must not dispatch.
TEST_F(Input, ResizeDispatchesAfterTheStageSizeChanged) {
    int seenW = 0, seenH = 0, count = 0;
    ListenerToken t = stage().addEventListener(Event::RESIZE, [&](Event&) {
        ++count;
        seenW = stage().get_stageWidth();
        seenH = stage().get_stageHeight();
    });
    EventInjector::resize(400, 300);
    EventInjector::resize(400, 300);
    app().pumpEvents();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seenW, 400);
    EXPECT_EQ(seenH, 300);
    // Gives later tests the usual size. The listener is still on and counts this one too, so count
    // has to be checked before.
    EventInjector::resize(kWidth, kHeight);
    app().pumpEvents();
    EXPECT_EQ(stage().get_stageWidth(), kWidth);
    stage().removeEventListener(Event::RESIZE, t);
}

// Nine injected inputs give ten events: releasing button 1 adds a click after mouseUp, even one
// pixel away from the press. Buttons 2 and 3 add no click.
TEST_F(Input, MouseButtonsMoveWheelAndLeave) {
    Recorder rec({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                  MouseEvent::MIDDLE_MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_UP, MouseEvent::RIGHT_MOUSE_DOWN,
                  MouseEvent::RIGHT_MOUSE_UP, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_WHEEL,
                  Event::MOUSE_LEAVE});
    EventInjector::mouseMove(30, 40);
    EventInjector::mouseButton(1, true, 30, 40);
    EventInjector::mouseButton(1, false, 31, 41);
    EventInjector::mouseButton(2, true, 5, 6);
    EventInjector::mouseButton(2, false, 5, 6);
    EventInjector::mouseButton(3, true, 7, 8);
    EventInjector::mouseButton(3, false, 7, 8);
    EventInjector::wheel(-2);
    EventInjector::mouseLeave();
    app().pumpEvents();
    std::vector<std::string> types;
    for (auto& e : rec.events) types.push_back(e->type);
    EXPECT_EQ(types, (std::vector<std::string>{"mouseMove", "mouseDown", "mouseUp", "click",
                                               "middleMouseDown", "middleMouseUp", "rightMouseDown",
                                               "rightMouseUp", "mouseWheel", "mouseLeave"}));
    EXPECT_EQ(rec.at<MouseEvent>(0).stageX, 30);
    EXPECT_EQ(rec.at<MouseEvent>(0).stageY, 40);
    EXPECT_EQ(rec.at<MouseEvent>(2).stageX, 31);
    EXPECT_EQ(rec.at<MouseEvent>(8).delta, -2);
    // 7 is where button 3 was let go; neither the wheel nor the leave moves the position.
    EXPECT_EQ(stage().get_mouseX_stage(), 7);
}

// The first argument of finger is 0 for begin, 1 for move and 2 for end, and positions are
// fractions of the stage. Six calls give five events, and only the first finger down is primary.
TEST_F(Input, TouchPointsHaveIdsAndStageCoordinates) {
    Recorder rec({TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END});
    EventInjector::finger(0, 1001, 0.5, 0.25);
    EventInjector::finger(0, 1002, 0.1, 0.1);
    EventInjector::finger(1, 1001, 0.75, 0.5);
    EventInjector::finger(2, 1001, 0.75, 0.5);
    EventInjector::finger(1, 1001, 0.2, 0.2);  // after its end: ignored
    EventInjector::finger(2, 1002, 0.1, 0.1);
    app().pumpEvents();
    ASSERT_EQ(rec.events.size(), 5u);
    auto& first = rec.at<TouchEvent>(0);
    EXPECT_EQ(first.type, "touchBegin");
    EXPECT_EQ(first.stageX, kWidth * 0.5);
    EXPECT_EQ(first.stageY, kHeight * 0.25);
    EXPECT_TRUE(first.isPrimaryTouchPoint);
    auto& second = rec.at<TouchEvent>(1);
    EXPECT_NE(second.touchPointID, first.touchPointID);
    EXPECT_FALSE(second.isPrimaryTouchPoint);
    EXPECT_EQ(rec.at<TouchEvent>(2).type, "touchMove");
    EXPECT_EQ(rec.at<TouchEvent>(2).touchPointID, first.touchPointID);
    EXPECT_EQ(rec.at<TouchEvent>(2).stageX, kWidth * 0.75);
    EXPECT_EQ(rec.at<TouchEvent>(3).type, "touchEnd");
    EXPECT_EQ(rec.at<TouchEvent>(4).touchPointID, second.touchPointID);
}

// The sprite is not on the stage, yet gets ENTER_FRAME once per frame.
TEST_F(Input, FramesBroadcastEnterFrameAndQuitStopsTheLoop) {
    int frames = 0;
    auto sprite = std::make_shared<Sprite>();
    sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    app().frame();
    app().frame();
    EXPECT_EQ(frames, 2);
    // exec runs frames until a quit event arrives.
    int inLoop = 0;
    // Quit is injected from inside the third frame; exec must return without starting a fourth.
    ListenerToken t = stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++inLoop == 3) EventInjector::quit();
    });
    // A high rate keeps the wait between the loop's frames short; 60 is set again below for later
    // tests.
    stage().set_frameRate(1000);
    EXPECT_EQ(app().exec(), 0);
    EXPECT_EQ(inLoop, 3);
    stage().set_frameRate(60);
    stage().removeEventListener(Event::ENTER_FRAME, t);
}
