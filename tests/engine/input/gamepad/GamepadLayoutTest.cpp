// Virtual controllers of each model, plugged into the system and found by the
// manager through the game-input service: the face buttons, the d-pad and
// both sticks must read as the logical ids their labels say, whatever raw
// numbering the model's table uses. A real controller plugged into the
// machine only takes a position of its own; nothing here depends on it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixGamepad.h"
#include "PixGamepadAnalogList.h"
#include "PixGamepadAnalogValueList.h"
#include "PixGamepadAttachment.h"
#include "PixGamepadButton.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixGamepadMapping.h"
#include "PixMake.h"
#include "displaykit/input/GameInput.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"

namespace {
using windowkit::EventInjector;
using ID = PixGamepadInputID;
using M = PixGamepadModel;
using S = PixInputStatus;
using Pad = std::shared_ptr<PixGamepad>;

// Controls of a recognised controller, as the injector numbers them.
enum Axis { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, TRIGGER_L = 4 };
enum Button { BTN_A = 0, BTN_B = 1, BTN_X = 2, BTN_Y = 3, DPAD_UP = 11, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT };

windowkit::Application& pumpingApp() {
    static windowkit::Application* app =
        windowkit::Application::current() ? windowkit::Application::current() : new windowkit::Application();
    return *app;
}

// Every logical id a drive below may press; each drive must press its own and
// none of the others.
const std::vector<int> kWatched = {
    ID::A,
    ID::B,
    ID::X,
    ID::Y,
    ID::LEFT_SHOULDER,
    ID::RIGHT_SHOULDER,
    ID::DPAD_UP,
    ID::DPAD_DOWN,
    ID::DPAD_LEFT,
    ID::DPAD_RIGHT,
    ID::LEFT_STICK_DIGITAL_UP,
    ID::LEFT_STICK_DIGITAL_DOWN,
    ID::LEFT_STICK_DIGITAL_LEFT,
    ID::LEFT_STICK_DIGITAL_RIGHT,
    ID::RIGHT_STICK_DIGITAL_UP,
    ID::RIGHT_STICK_DIGITAL_DOWN,
    ID::RIGHT_STICK_DIGITAL_LEFT,
    ID::RIGHT_STICK_DIGITAL_RIGHT,
};

class GamepadLayouts : public ::testing::Test {
protected:
    std::shared_ptr<PixGamepadManager> manager;
    std::vector<int> plugged;

    void SetUp() override {
        pumpingApp().pumpEvents();
        ASSERT_TRUE(displaykit::GameInput::get_isSupported());
        manager = make<PixGamepadManager>();
    }
    void TearDown() override {
        for (int h : plugged) EventInjector::detachGamepad(h);
        pumpingApp().pumpEvents();
        if (manager) manager->destroy();
    }
    // The gamepad the manager made for the injector's device.
    Pad padOf(int handle) const {
        for (int i = 0, n = displaykit::GameInput::get_numDevices(); i < n; ++i) {
            auto d = displaykit::GameInput::getDeviceAt(i);
            if (d && d->systemInstance() == handle) return manager->_gamepads->at(static_cast<size_t>(i));
        }
        return nullptr;
    }
    Pad plug(int handle) {
        EXPECT_GE(handle, 0);
        plugged.push_back(handle);
        pumpingApp().pumpEvents();
        Pad g = padOf(handle);
        EXPECT_TRUE(g);
        return g;
    }
    void step() {
        pumpingApp().pumpEvents();
        manager->update();
    }
};

struct Model {
    const char* name;
    M model;
    std::optional<PixGamepadAttachment> attachment;
    bool rightStick;
    // What the pad prints on its bottom and right face buttons.
    const char* labelA;
    const char* labelB;
};

// One control of the pad moved: a button held down, or an axis pushed to value.
struct Drive {
    bool axis;
    int control;
    double value;
    int expected;
};

const Drive kButtons[] = {
    {false, BTN_A, 1, ID::A},
    {false, BTN_B, 1, ID::B},
    {false, DPAD_UP, 1, ID::DPAD_UP},
    {false, DPAD_DOWN, 1, ID::DPAD_DOWN},
    {false, DPAD_LEFT, 1, ID::DPAD_LEFT},
    {false, DPAD_RIGHT, 1, ID::DPAD_RIGHT},
};
const Drive kLeftStick[] = {
    {true, LEFT_X, 0.8, ID::LEFT_STICK_DIGITAL_RIGHT},
    {true, LEFT_X, -0.8, ID::LEFT_STICK_DIGITAL_LEFT},
    {true, LEFT_Y, 0.8, ID::LEFT_STICK_DIGITAL_DOWN},
    {true, LEFT_Y, -0.8, ID::LEFT_STICK_DIGITAL_UP},
};
const Drive kRightStick[] = {
    {true, RIGHT_X, 0.8, ID::RIGHT_STICK_DIGITAL_RIGHT},
    {true, RIGHT_X, -0.8, ID::RIGHT_STICK_DIGITAL_LEFT},
    {true, RIGHT_Y, 0.8, ID::RIGHT_STICK_DIGITAL_DOWN},
    {true, RIGHT_Y, -0.8, ID::RIGHT_STICK_DIGITAL_UP},
};

}  // namespace

TEST_F(GamepadLayouts, EveryModelReadsAsItsLabelsSay) {
    using A = PixGamepadAttachment;
    const Model models[] = {
        {"XInput Controller", M::XINPUT, std::nullopt, true, "a", "b"},
        {"Wireless Controller", M::PS4, std::nullopt, true, "x", "circle"},
        {"Logitech Dual Action", M::LOGITECH, std::nullopt, true, "2", "3"},
        {"OUYA Game Controller", M::OUYA, std::nullopt, true, "o", "a"},
        {"Nintendo Switch Pro Controller", M::SWITCH_PRO, std::nullopt, true, "b", "a"},
        {"Nintendo RVL-CNT-01-TR", M::WII_REMOTE, A::WII_NUNCHUCK, false, "a", "b"},
        {"Nintendo RVL-CNT-01-TR", M::WII_REMOTE, A::WII_CLASSIC_CONTROLLER, true, "b", "a"},
        {"Mayflash Wiimote PC Adapter", M::MAYFLASH_WII_REMOTE, A::WII_CLASSIC_CONTROLLER, true, "b", "a"},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        int h = EventInjector::attachGamepad(m.name);
        Pad g = plug(h);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->model, m.model);
        if (m.attachment) g->set_attachment(*m.attachment);
        EXPECT_EQ(g->getInputLabel(ID::A), m.labelA);
        EXPECT_EQ(g->getInputLabel(ID::B), m.labelB);
        step();

        std::vector<Drive> drives(std::begin(kButtons), std::end(kButtons));
        drives.insert(drives.end(), std::begin(kLeftStick), std::end(kLeftStick));
        if (m.rightStick) drives.insert(drives.end(), std::begin(kRightStick), std::end(kRightStick));
        for (const Drive& d : drives) {
            SCOPED_TRACE(std::string(ID::toString(d.expected).value_or("?")) + " " + std::to_string(d.value));
            if (d.axis)
                EventInjector::gamepadAxis(h, d.control, d.value);
            else
                EventInjector::gamepadButton(h, d.control, true);
            step();
            EXPECT_TRUE(g->checkStatus(d.expected, S::JUST_PRESSED));
            for (int other : kWatched) {
                if (other != d.expected) {
                    EXPECT_FALSE(g->checkStatus(other, S::PRESSED)) << ID::toString(other).value_or("?");
                }
            }
            if (d.axis) {
                int stick = d.control < RIGHT_X ? ID::LEFT_ANALOG_STICK : ID::RIGHT_ANALOG_STICK;
                double x = g->getXAxis(stick), y = g->getYAxis(stick);
                bool horizontal = d.control == LEFT_X || d.control == RIGHT_X;
                EXPECT_NEAR(horizontal ? x : y, d.value, 1e-4);
                EXPECT_EQ(horizontal ? y : x, 0);
                EventInjector::gamepadAxis(h, d.control, 0);
            } else {
                EventInjector::gamepadButton(h, d.control, false);
            }
            step();
            EXPECT_TRUE(g->checkStatus(d.expected, S::JUST_RELEASED));
        }
        // One stick moved leaves the other at rest.
        if (m.rightStick) {
            EventInjector::gamepadAxis(h, RIGHT_X, 0.9);
            step();
            EXPECT_EQ(g->getXAxis(ID::LEFT_ANALOG_STICK), 0);
            EXPECT_NEAR(g->getXAxis(ID::RIGHT_ANALOG_STICK), 0.9, 1e-4);
            EventInjector::gamepadAxis(h, RIGHT_X, 0);
        }
        EventInjector::detachGamepad(h);
        std::erase(plugged, h);
        pumpingApp().pumpEvents();
        EXPECT_FALSE(g->connected);
    }
}

// The Logitech table numbers its face buttons where the stick axes are: on a
// recognised controller the sticks must not press them, and the triggers and
// shoulders land on the Logitech buttons of their places.
TEST_F(GamepadLayouts, LogitechSticksPressNoFaceButtons) {
    int h = EventInjector::attachGamepad("Logitech Dual Action");
    Pad g = plug(h);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->translatesControls());
    for (int axis : {LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y}) {
        EventInjector::gamepadAxis(h, axis, 1.0);
        step();
        SCOPED_TRACE(axis);
        EXPECT_TRUE(g->anyButton(S::PRESSED));  // a stick direction
        EXPECT_FALSE(g->pressed->get_A() || g->pressed->get_B() || g->pressed->get_X() ||
                     g->pressed->get_Y());
        EXPECT_FALSE(manager->anyPressed(ID::A));
        EventInjector::gamepadAxis(h, axis, 0);
        step();
    }
    EventInjector::gamepadButton(h, BTN_X, true);
    EventInjector::gamepadButton(h, BTN_Y, true);
    EventInjector::gamepadAxis(h, TRIGGER_L, 1.0);
    step();
    EXPECT_TRUE(g->pressed->get_X());
    EXPECT_TRUE(g->pressed->get_Y());
    EXPECT_TRUE(g->pressed->get_LEFT_TRIGGER());
    EXPECT_EQ(g->getInputLabel(ID::X), "1");
    EXPECT_EQ(g->getInputLabel(ID::LEFT_TRIGGER), "7");
    EXPECT_NEAR(g->analog->value->get_LEFT_TRIGGER(), 1.0, 1e-4);
    // The pressed buttons are the Logitech ones: ONE, FOUR and SEVEN.
    EXPECT_TRUE(g->checkStatusRaw(0, S::PRESSED));
    EXPECT_TRUE(g->checkStatusRaw(3, S::PRESSED));
    EXPECT_TRUE(g->checkStatusRaw(6, S::PRESSED));
    EXPECT_FALSE(g->checkStatusRaw(8, S::PRESSED));

    // Set to a model in the device's own layout, the same pad reads it directly.
    g->set_model(M::XINPUT);
    EXPECT_FALSE(g->translatesControls());
    step();
    EXPECT_TRUE(g->pressed->get_X());
    EXPECT_TRUE(g->checkStatusRaw(8, S::PRESSED));
}

// A joystick the system does not recognise keeps its own control numbers as
// raw ids, whatever model its name gives.
TEST_F(GamepadLayouts, PlainJoysticksKeepTheirRawIds) {
    int h = EventInjector::attachJoystick("Logitech Dual Action", 4, 12);
    Pad g = plug(h);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->model, M::LOGITECH);
    EXPECT_FALSE(g->_device->get_standardLayout());
    EXPECT_FALSE(g->translatesControls());
    ASSERT_EQ(g->_device->get_numControls(), 16);
    EventInjector::gamepadButton(h, 2, true);  // the joystick's third button, after its four axes
    step();
    EXPECT_EQ(g->firstJustPressedRawID(), 6);
    EXPECT_EQ(g->firstJustPressedID(), ID::LEFT_TRIGGER);
    EventInjector::gamepadButton(h, 2, false);
    EventInjector::gamepadAxis(h, 1, -0.9);
    step();
    EXPECT_TRUE(g->checkStatusRaw(1, S::JUST_PRESSED));
    EXPECT_TRUE(g->justPressed->get_LEFT_STICK_DIGITAL_UP());
    EXPECT_NEAR(g->getYAxis(ID::LEFT_ANALOG_STICK), -0.9, 1e-4);
}
