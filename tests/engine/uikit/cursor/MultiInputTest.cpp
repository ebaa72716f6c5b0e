// Cursor bindings: keys with combination and forbidden keys, gamepad buttons
// without a gamepad, stick directions on a virtual controller, and equality.
#include <gtest/gtest.h>

#include "CursorTestSupport.h"
#include "PixGamepad.h"
#include "PixGamepadManager.h"
#include "PixKey.h"
#include "PixMultiGamepad.h"
#include "PixMultiGamepadAnalogStick.h"
#include "PixMultiKey.h"
#include "displaykit/input/GameInput.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"

namespace cursortest {
namespace {
using Controls = PixBaseMultiInput::Controls;
using windowkit::EventInjector;

class MultiInputTest : public CursorTest {};

// The row that asks for SHIFT and CONTROL with only SHIFT held expects true, so one held
// combination key is enough. An empty combination list can't be met and expects false, whereas no
// list at all puts no condition on the key.
TEST_F(MultiInputTest, CombosAndForbiddensQualifyTheKey) {
    struct Case {
        Controls combos, forbiddens;
        bool shiftHeld, expected;
    };
    const std::vector<int> shift{PixKey::SHIFT};
    const Case cases[] = {
        {shift, std::nullopt, true, true},
        {shift, std::nullopt, false, false},
        {std::nullopt, shift, true, false},
        {std::nullopt, shift, false, true},
        {std::vector<int>{PixKey::SHIFT, PixKey::CONTROL}, std::nullopt, true, true},
        {std::vector<int>{}, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        auto tab = make<PixMultiKey>(PixKey::TAB, c.combos, c.forbiddens);
        // SHIFT goes down before TAB and both precede the single frame, so the step that first
        // sees TAB already sees SHIFT held.
        if (c.shiftHeld) key(PixKey::SHIFT, true);
        key(PixKey::TAB, true);
        frame();
        EXPECT_EQ(tab->justPressed(), c.expected) << c.shiftHeld;
        EXPECT_EQ(tab->pressed(), c.expected) << c.shiftHeld;
        key(PixKey::TAB, false);
        // The keyboard is shared between the rows, so both keys go up here whether or not the row
        // pressed SHIFT. The two frames let the step that reports the release pass before the next
        // row.
        key(PixKey::SHIFT, false);
        frame();
        frame();
    }
}

TEST_F(MultiInputTest, ReleaseIgnoresCombosButNotForbiddens) {
    auto withCombo = make<PixMultiKey>(PixKey::TAB, std::vector<int>{PixKey::SHIFT});
    auto withForbidden = make<PixMultiKey>(PixKey::TAB, std::nullopt, std::vector<int>{PixKey::SHIFT});
    key(PixKey::SHIFT, true);
    key(PixKey::TAB, true);
    frame();
    key(PixKey::TAB, false);
    frame();
    EXPECT_TRUE(withCombo->justReleased());
    EXPECT_FALSE(withForbidden->justReleased());  // SHIFT still held
    // In the first round SHIFT was still down when TAB went up, which can't show that a release
    // ignores the combination. Here SHIFT goes up first, so withCombo reports a release while its
    // combination key is not held.
    key(PixKey::SHIFT, false);
    key(PixKey::TAB, true);
    frame();
    key(PixKey::TAB, false);
    frame();
    EXPECT_TRUE(withCombo->justReleased());  // SHIFT let go first
    EXPECT_TRUE(withForbidden->justReleased());
}

TEST_F(MultiInputTest, GamepadBindingWithoutGamepadAnswersFalse) {
    auto a = make<PixMultiGamepad>(nullptr, 0);
    // A keyboard key is down during the step, and a binding with a null gamepad still answers
    // false to all three questions.
    key(PixKey::A, true);
    frame();
    EXPECT_FALSE(a->justPressed());
    EXPECT_FALSE(a->pressed());
    EXPECT_FALSE(a->justReleased());
    auto stick = make<PixMultiGamepadAnalogStick>(nullptr, PixMultiGamepadAnalogStick::getStickInput(
                                                               std::string("left_analog_stick_x_minus")));
    EXPECT_FALSE(stick->pressed());
    a->destroy();
    EXPECT_FALSE(a->gamepad);
    EXPECT_FALSE(a->combos);
}

TEST_F(MultiInputTest, Equality) {
    using K = std::shared_ptr<PixBaseMultiInput>;
    K tab16 = make<PixMultiKey>(9, std::vector<int>{16});
    // equals() looks for the left side's combination keys in the right side's list, so it is not
    // symmetric: 16 is found in {17, 16, 16}, but 17 is not found in {16}. Order and duplicates
    // don't matter here.
    K tab1617 = make<PixMultiKey>(9, std::vector<int>{17, 16, 16});
    K tabNone = make<PixMultiKey>(9);
    K tabEmpty = make<PixMultiKey>(9, std::vector<int>{});
    K pad9 = make<PixMultiGamepad>(nullptr, 9);
    EXPECT_TRUE(tab16->equals(tab1617));
    EXPECT_FALSE(tab1617->equals(tab16));
    // No list and an empty list differ in both directions, although an empty list equals a filled
    // one below.
    EXPECT_FALSE(tabNone->equals(tabEmpty));
    EXPECT_FALSE(tabEmpty->equals(tabNone));
    EXPECT_TRUE(tabEmpty->equals(tab16));  // nothing to look for
    // Both bindings carry the number 9, but a key and a gamepad button are different kinds and
    // differ whichever side asks.
    EXPECT_FALSE(tabNone->equals(pad9));
    EXPECT_FALSE(pad9->equals(tabNone));
    EXPECT_FALSE(tabNone->equals(nullptr));
    EXPECT_FALSE(tabNone->equals(make<PixMultiKey>(13)));
    // Two null gamepads with the same id compare equal, so a missing gamepad does not prevent
    // equality.
    EXPECT_TRUE(pad9->equals(make<PixMultiGamepad>(nullptr, 9)));
}

TEST_F(MultiInputTest, StickNames) {
    auto plus = PixMultiGamepadAnalogStick::getStickInput(std::string("left_analog_stick_x_plus"));
    ASSERT_TRUE(plus);
    // 19 is the id for the left stick and 20 for the right one. VirtualPadTest relies on this when
    // it writes StickInput{19, XY::X, false} by hand for the left stick's minus x direction.
    EXPECT_EQ(plus->id, 19);
    EXPECT_EQ(plus->axis, XY::X);
    EXPECT_TRUE(plus->positive);
    auto down = PixMultiGamepadAnalogStick::getStickInput(std::string("right_analog_stick_y_plus"));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->id, 20);
    EXPECT_EQ(down->axis, XY::Y);
    // An unknown name and no name both give an empty result, not a default direction.
    EXPECT_FALSE(PixMultiGamepadAnalogStick::getStickInput(std::string("left_stick")));
    EXPECT_FALSE(PixMultiGamepadAnalogStick::getStickInput(std::nullopt));
}

// Takes the current application if there is one and otherwise makes one that is kept for the rest
// of the run. The choice is made once, on the first call.
windowkit::Application& pumpingApp() {
    static windowkit::Application* app =
        windowkit::Application::current() ? windowkit::Application::current() : new windowkit::Application();
    return *app;
}

class VirtualPadTest : public MultiInputTest {
protected:
    // Stays -1 when SetUp skips, which tells TearDown that there is no injected gamepad to detach.
    int handle = -1;
    void SetUp() override {
        MultiInputTest::SetUp();
        // Pumping before the count lets waiting device events be handled first. A real controller
        // has to end the test, because pad() takes whatever gamepad has id 0.
        pumpingApp().pumpEvents();
        if (displaykit::GameInput::get_numDevices() != 0) GTEST_SKIP() << "a controller is plugged in";
        handle = EventInjector::attachGamepad("XInput Controller");
        pumpingApp().pumpEvents();
    }
    // GoogleTest runs this after a skip in SetUp as well. The pump follows the detach so that the
    // removal is handled while the game still runs.
    void TearDown() override {
        if (handle >= 0) EventInjector::detachGamepad(handle);
        pumpingApp().pumpEvents();
        MultiInputTest::TearDown();
    }
    std::shared_ptr<PixGamepad> pad() const { return PixG::gamepads->getByID(0); }
    // The order matters: the value is injected, pumped through to the game, and then seen by the
    // one step that follows. Each call is therefore exactly one step for justPressed() and
    // justReleased().
    void axis(double value) {
        EventInjector::gamepadAxis(handle, 0, value);
        pumpingApp().pumpEvents();
        frame();
    }
};

TEST_F(VirtualPadTest, StickDirectionOutsideTheDeadZone) {
    ASSERT_TRUE(pad());
    ASSERT_DOUBLE_EQ(pad()->get_deadZone(), 0.15);
    auto left = make<PixMultiGamepadAnalogStick>(pad(), StickInput{19, XY::X, false});
    struct Case {
        double value;
        bool pressed;
    };
    // The dead zone is 0.15 and its edge belongs to it: -0.15 is not pressed, -0.2 is. 0.3 is
    // outside the zone but on the side this binding does not answer to.
    for (const Case& c : {Case{-0.2, true}, Case{-0.15, false}, Case{0.3, false}, Case{-0.9, true}}) {
        // Each value is reached from the centre, so no row depends on the one before it.
        axis(0);
        axis(c.value);
        EXPECT_EQ(left->pressed(), c.pressed) << c.value;
    }
    // Just pressed only in the step the axis leaves the dead zone on its side.
    axis(0);
    axis(-0.5);
    EXPECT_TRUE(left->justPressed());
    axis(-0.6);
    EXPECT_FALSE(left->justPressed());
    EXPECT_TRUE(left->pressed());
    // Back into the dead zone from either side counts as released.
    axis(0);
    EXPECT_TRUE(left->justReleased());
    axis(0.5);
    EXPECT_FALSE(left->justPressed());
    axis(0);
    EXPECT_TRUE(left->justReleased());
}

}  // namespace
}  // namespace cursortest
