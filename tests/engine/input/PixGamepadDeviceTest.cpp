// Gamepads on the real platform path: virtual controllers plugged into the
// system, their events pumped by the application, found by the manager,
// polled by the gamepads: ids by position, models from names, buttons,
// stick directions, flips, dead zones, motion and pointer lists, removal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PixGamepad.h"
#include "PixGamepadAnalogList.h"
#include "PixGamepadAnalogStateList.h"
#include "PixGamepadAnalogStick.h"
#include "PixGamepadAnalogValueList.h"
#include "PixGamepadButton.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixGamepadMapping.h"
#include "PixGamepadMotionValueList.h"
#include "PixGamepadPointerValueList.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "XInputID.h"
#include "displaykit/input/GameInput.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"

namespace {
using windowkit::EventInjector;
using ID = PixGamepadInputID;
using M = PixGamepadModel;
using S = PixInputStatus;
using Pad = std::shared_ptr<PixGamepad>;

// Controls of a recognised controller, as the injector numbers them. (The
// system lays out virtual controllers named like Xbox pads in a layout of
// its own, so the XInput pads here go by the other name the models know.)
enum Axis { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, TRIGGER_L = 4 };
enum Button { BTN_A = 0, BTN_B = 1 };

windowkit::Application& pumpingApp() {
    static windowkit::Application* app =
        windowkit::Application::current() ? windowkit::Application::current() : new windowkit::Application();
    return *app;
}

class GamepadDevices : public ::testing::Test {
protected:
    std::shared_ptr<PixGamepadManager> manager;
    std::vector<int> plugged;
    std::vector<int> connectedIds, disconnectedIds;

    void SetUp() override {
        pumpingApp().pumpEvents();
        ASSERT_TRUE(displaykit::GameInput::get_isSupported());
        // Ids here are positions in the service's list, which a real
        // controller would take first.
        if (displaykit::GameInput::get_numDevices() != 0) GTEST_SKIP() << "a controller is plugged in";
        manager = make<PixGamepadManager>();
        manager->deviceConnected.add([this](Pad g) { connectedIds.push_back(g->id); });
        manager->deviceDisconnected.add([this](Pad g) { disconnectedIds.push_back(g->id); });
    }
    void TearDown() override {
        for (int h : plugged) EventInjector::detachGamepad(h);
        pumpingApp().pumpEvents();
        if (manager) manager->destroy();
    }
    int plug(const std::string& name) { return track(EventInjector::attachGamepad(name)); }
    // A joystick the system does not recognise: its controls keep their own numbers.
    int plugJoystick(const std::string& name, int axes, int buttons) {
        return track(EventInjector::attachJoystick(name, axes, buttons));
    }
    int track(int h) {
        EXPECT_GE(h, 0);
        plugged.push_back(h);
        pumpingApp().pumpEvents();
        return h;
    }
    void unplug(int h) {
        EventInjector::detachGamepad(h);
        std::erase(plugged, h);
        pumpingApp().pumpEvents();
    }
    void step() {
        pumpingApp().pumpEvents();
        manager->update();
    }
    Pad pad(int id) const { return (*manager->_gamepads)[static_cast<size_t>(id)]; }
};

TEST_F(GamepadDevices, IdsFollowPositionsAndModelsNames) {
    int first = plug("Wireless Controller");
    plug("XInput Controller");
    ASSERT_EQ(manager->get_numActiveGamepads(), 2);
    Pad ps4 = pad(0), xbox = pad(1);
    EXPECT_EQ(ps4->model, M::PS4);
    EXPECT_EQ(ps4->detectedModel, M::PS4);
    EXPECT_EQ(ps4->get_name(), "Wireless Controller");
    EXPECT_EQ(xbox->model, M::XINPUT);
    EXPECT_TRUE(ps4->_device->enabled);
    EXPECT_EQ(connectedIds, (std::vector<int>{0, 1}));
    EXPECT_EQ(manager->firstActive, ps4);
    EXPECT_EQ(manager->lastActive, xbox);

    unplug(first);
    EXPECT_EQ(disconnectedIds, (std::vector<int>{0}));
    EXPECT_FALSE(ps4->connected);
    EXPECT_FALSE(pad(0));
    EXPECT_EQ(manager->getByID(1), xbox);
    EXPECT_FALSE(manager->firstActive);
    EXPECT_EQ(manager->lastActive, xbox);

    // The next controller takes the free position, so the free id.
    plug("Nintendo Switch Joy-Con (L)");
    Pad joycon = pad(0);
    ASSERT_TRUE(joycon);
    EXPECT_NE(joycon, ps4);
    EXPECT_EQ(joycon->model, M::SWITCH_JOYCON_LEFT);
    EXPECT_EQ(manager->getByID(0), joycon);
    EXPECT_EQ(manager->firstActive, joycon);
    EXPECT_EQ(manager->lastActive, joycon);
    EXPECT_EQ(pad(1), xbox);
    EXPECT_EQ(xbox->_device, displaykit::GameInput::getDeviceAt(1));
}

TEST_F(GamepadDevices, DevicesListedBeforeTheManagerAndRebinding) {
    plug("XInput Controller");
    auto late = make<PixGamepadManager>();
    ASSERT_EQ(late->get_numActiveGamepads(), 1);
    EXPECT_EQ((*late->_gamepads)[0]->_device, displaykit::GameInput::getDeviceAt(0));
    late->destroy();

    // A device found on an id already held rebinds that gamepad, model and all.
    auto other = make<PixGamepadManager>();
    other->destroy();
    manager->destroy();
    manager = make<PixGamepadManager>();
    Pad held = pad(0);
    held->set_model(M::PS4);
    int calls = 0;
    manager->deviceConnected.add([&](Pad g) { calls += g == held; });
    manager->addGamepad(displaykit::GameInput::getDeviceAt(0));
    EXPECT_EQ(pad(0), held);
    EXPECT_EQ(held->model, M::PS4);
    EXPECT_EQ(calls, 1);

    // Devices that are not listed, or not bound, change nothing.
    manager->addGamepad(nullptr);
    manager->removeGamepad(nullptr);
    EXPECT_EQ(manager->findGamepadIndex(nullptr), -1);
    EXPECT_EQ(manager->get_numActiveGamepads(), 1);
}

TEST_F(GamepadDevices, ButtonsAdvanceOncePerStep) {
    int h = plug("XInput Controller");
    Pad g = pad(0);
    step();
    EXPECT_TRUE(g->released->get_A());
    EXPECT_FALSE(g->anyInput());
    EventInjector::gamepadButton(h, BTN_A, true);
    step();
    EXPECT_TRUE(g->justPressed->get_A());
    EXPECT_TRUE(g->pressed->get_A());
    EXPECT_EQ(manager->getFirstActiveGamepad(), g);
    EXPECT_TRUE(manager->anyJustPressed(ID::A));
    EXPECT_EQ(g->buttons[6]->value, 1);
    step();
    EXPECT_FALSE(g->justPressed->get_A());
    EXPECT_TRUE(g->pressed->get_A());
    EventInjector::gamepadButton(h, BTN_A, false);
    step();
    EXPECT_TRUE(g->justReleased->get_A());
    EXPECT_TRUE(g->released->get_A());
    step();
    EXPECT_FALSE(g->justReleased->get_A());
    EXPECT_FALSE(manager->getFirstActiveGamepad());

    // A trigger is an axis and, beyond the dead zone, a pressed button too.
    EventInjector::gamepadAxis(h, TRIGGER_L, 1.0);
    step();
    EXPECT_NEAR(g->analog->value->get_LEFT_TRIGGER(), 1.0, 1e-4);
    EXPECT_TRUE(g->pressed->get_LEFT_TRIGGER());

    // Reset puts every button back to released at once.
    manager->reset();
    EXPECT_TRUE(g->released->get_LEFT_TRIGGER());
}

TEST_F(GamepadDevices, StickDirectionsCrossTheThreshold) {
    int h = plug("XInput Controller");
    Pad g = pad(0);
    struct Case {
        double x;
        bool right, rightJust, left, leftJust;
    };
    const Case cases[] = {
        {0.2, false, false, false, false},
        {0.6, true, true, false, false},
        {0.6, true, false, false, false},
        {0.5, false, false, false, false},  // back to the threshold: released
        {0.6, true, true, false, false},
        {-0.7, false, false, true, true},  // through the middle in one
                                           // step
        {0.0, false, false, false, false},
    };
    for (const Case& c : cases) {
        EventInjector::gamepadAxis(h, LEFT_X, c.x);
        step();
        SCOPED_TRACE(c.x);
        EXPECT_EQ(g->pressed->get_LEFT_STICK_DIGITAL_RIGHT(), c.right);
        EXPECT_EQ(g->justPressed->get_LEFT_STICK_DIGITAL_RIGHT(), c.rightJust);
        EXPECT_EQ(g->pressed->get_LEFT_STICK_DIGITAL_LEFT(), c.left);
        EXPECT_EQ(g->justPressed->get_LEFT_STICK_DIGITAL_LEFT(), c.leftJust);
    }
    // The direction buttons lie beyond the device's controls; untouched ids stay empty.
    EXPECT_EQ(g->buttons.size(), 25u);
    EXPECT_FALSE(g->buttons[21]);
    EXPECT_FALSE(g->buttons[22]);

    // Down is positive y.
    EventInjector::gamepadAxis(h, LEFT_Y, 0.8);
    step();
    EXPECT_TRUE(g->pressed->get_LEFT_STICK_DIGITAL_DOWN());
    EXPECT_NEAR(g->analog->value->get_LEFT_STICK_Y(), 0.8, 1e-4);
    EXPECT_TRUE(g->analog->justMoved->get_LEFT_STICK_Y());
    EXPECT_NEAR(manager->anyMovedYAxis(g->mapping->leftStick), 0.8, 1e-4);
    auto p = g->getAnalogAxes(ID::LEFT_ANALOG_STICK);
    EXPECT_EQ(p->x, 0);
    EXPECT_NEAR(p->y, 0.8, 1e-4);
    p->put();
}

TEST_F(GamepadDevices, FlippedAxesAndAnalogOnlySticks) {
    int h = plug("XInput Controller");
    Pad g = pad(0);
    g->set_model(M::PSVITA);
    EXPECT_EQ(g->detectedModel, M::XINPUT);
    EventInjector::gamepadAxis(h, LEFT_Y, 0.8);
    step();
    EXPECT_NEAR(g->getAxisValue(LEFT_Y), -0.8, 1e-4);
    EXPECT_TRUE(g->pressed->get_LEFT_STICK_DIGITAL_UP());
    EXPECT_FALSE(g->pressed->get_LEFT_STICK_DIGITAL_DOWN());
    EXPECT_NEAR(g->buttons[LEFT_Y]->value, 0.8, 1e-4);
    EXPECT_TRUE(g->checkStatusRaw(LEFT_Y, S::PRESSED));

    // A stick that gives analog values only presses no direction buttons.
    g->set_model(M::XINPUT);
    g->mapping->leftStick = make<PixGamepadAnalogStick>(
        0, 1, Dynamic::record({{"up", 21}, {"down", 22}, {"left", 23}, {"right", 24}, {"mode", 2}}));
    EventInjector::gamepadAxis(h, LEFT_X, 0.9);
    step();
    EXPECT_FALSE(g->pressed->get_LEFT_STICK_DIGITAL_RIGHT());
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::PRESSED));
    EXPECT_NEAR(g->getXAxis(ID::LEFT_ANALOG_STICK), 0.9, 1e-4);
}

TEST_F(GamepadDevices, DeadZones) {
    int h = plug("XInput Controller");
    Pad g = pad(0);
    struct Case {
        double x, y;
        PixGamepadDeadZoneMode mode;
        bool xPasses, yPasses;
    };
    using DZ = PixGamepadDeadZoneMode;
    const Case cases[] = {
        {0.1, 0.1, DZ::INDEPENDENT_AXES, false, false}, {0.15, 0, DZ::INDEPENDENT_AXES, false, false},
        {0.16, 0.1, DZ::INDEPENDENT_AXES, true, false}, {0.1, 0.1, DZ::CIRCULAR, false, false},
        {0.12, 0.12, DZ::CIRCULAR, true, true},
    };
    for (const Case& c : cases) {
        EventInjector::gamepadAxis(h, LEFT_X, c.x);
        EventInjector::gamepadAxis(h, LEFT_Y, c.y);
        step();
        g->deadZoneMode = c.mode;
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        double x = g->analog->value->get_LEFT_STICK_X(), y = g->analog->value->get_LEFT_STICK_Y();
        EXPECT_EQ(x != 0, c.xPasses);
        EXPECT_EQ(y != 0, c.yPasses);
        if (c.xPasses) {
            EXPECT_NEAR(x, c.x, 1e-4);  // not rescaled
        }
        // getAxis keeps to the per-axis rule whatever the mode.
        EXPECT_EQ(g->getAxisRaw(LEFT_X) != 0, std::abs(c.x) > 0.15 + 1e-4);
    }

    // The manager's dead zone replaces every gamepad's own, in polling too.
    g->deadZoneMode = DZ::INDEPENDENT_AXES;
    EventInjector::gamepadAxis(h, LEFT_X, 0.2);
    EventInjector::gamepadAxis(h, LEFT_Y, 0);
    step();
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::PRESSED));
    manager->globalDeadZone = 0.3;
    step();
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::JUST_RELEASED));
    EXPECT_EQ(g->getXAxis(ID::LEFT_ANALOG_STICK), 0);
    manager->globalDeadZone.reset();

    // A value exactly at the dead zone leaves the state as it was.
    step();
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::JUST_PRESSED));
    g->set_deadZone(g->buttons[LEFT_X]->value);
    step();
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::PRESSED));
    EventInjector::gamepadAxis(h, LEFT_X, 0);
    step();
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::JUST_RELEASED));

    // A disabled device still has its buttons polled, but gives no values.
    EventInjector::gamepadAxis(h, LEFT_X, 0.9);
    g->_device->enabled = false;
    step();
    EXPECT_TRUE(g->checkStatusRaw(LEFT_X, S::JUST_PRESSED));
    EXPECT_EQ(g->getAxisRaw(LEFT_X), 0);
}

TEST_F(GamepadDevices, WiiRemoteDpadMotionAndPointer) {
    // A joystick the system does not recognise: its own numbering, six axes, then the buttons.
    int h = plugJoystick("Nintendo RVL-CNT-01-TR", 6, 16);
    Pad g = pad(0);
    ASSERT_EQ(g->model, M::WII_REMOTE);
    // Alone, the remote's d-pad arrives as two axes and presses d-pad buttons.
    EventInjector::gamepadAxis(h, LEFT_X, 0.9);
    EventInjector::gamepadAxis(h, RIGHT_X, 0.5);
    step();
    EXPECT_TRUE(g->justPressed->get_DPAD_RIGHT());
    EXPECT_EQ(g->firstJustPressedRawID(), LEFT_X);  // the axis is a pressed button as well
    EXPECT_EQ(g->firstJustPressedID(), -1);         // ... without a logical id
    EXPECT_TRUE(g->motion->get_isSupported());
    EXPECT_NEAR(g->motion->get_TILT_PITCH(), 0.5, 1e-4);
    EXPECT_EQ(g->getInputLabel(ID::X), "1");

    // The attachment reaches the mapping: the Classic Controller has two sticks.
    g->set_attachment(PixGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(g->mapping->attachment, PixGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(g->motion->get_TILT_PITCH(), 0);  // no raw pitch under the Classic Controller
    EXPECT_NEAR(g->analog->value->get_RIGHT_STICK_X(), 0.5, 1e-4);
    EXPECT_EQ(g->getInputLabel(ID::A), "b");

    // Motion is 0 where the mapping has none, whatever the device reports.
    g->set_model(M::XINPUT);
    EXPECT_FALSE(g->motion->get_isSupported());
    EXPECT_EQ(g->motion->get_TILT_PITCH(), 0);
    EXPECT_FALSE(g->pointer->get_isSupported());

    g->set_model(M::MAYFLASH_WII_REMOTE);  // made with the classic attachment it keeps
    EXPECT_TRUE(g->pointer->get_isSupported());
    EXPECT_EQ(g->pointer->get_X(), 0);
    g->set_attachment(PixGamepadAttachment::WII_NUNCHUCK);
    EXPECT_NEAR(g->pointer->get_X(), 0.5, 1e-4);
    EXPECT_NEAR(g->analog->value->get_POINTER_X(), 0.5, 1e-4);
}

TEST_F(GamepadDevices, QueriesOverSeveralPads) {
    int first = plug("XInput Controller");
    int second = plug("Wireless Controller");
    const auto& stick = XInputID::LEFT_ANALOG_STICK;
    EventInjector::gamepadAxis(second, LEFT_X, 0.7);
    step();
    EXPECT_NEAR(manager->anyMovedXAxis(stick), 0.7, 1e-4);
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
    EventInjector::gamepadAxis(first, LEFT_X, -0.4);
    step();
    EXPECT_NEAR(manager->anyMovedXAxis(stick), -0.4, 1e-4);  // the lowest id first
    EXPECT_EQ(manager->anyMovedYAxis(stick), 0);
    EXPECT_EQ(manager->getActiveGamepads(), (std::vector<Pad>{pad(0), pad(1)}));
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 0);
    // PS4 pads call the bottom button A as well.
    EventInjector::gamepadButton(second, BTN_A, true);
    step();
    EXPECT_TRUE(manager->anyJustPressed(ID::A));
    EXPECT_FALSE(pad(0)->pressed->get_A());
    EXPECT_EQ(pad(1)->getInputLabel(ID::A), "x");
}

TEST_F(GamepadDevices, UnpluggedGamepadIsDestroyed) {
    int h = plug("XInput Controller");
    Pad g = pad(0);
    EventInjector::gamepadButton(h, BTN_B, true);
    step();
    ASSERT_TRUE(g->pressed->get_B());
    unplug(h);
    EXPECT_FALSE(g->connected);
    EXPECT_TRUE(g->buttons.empty());
    EXPECT_EQ(manager->get_numActiveGamepads(), 0);
    EXPECT_FALSE(manager->anyButton());
    EXPECT_EQ(disconnectedIds, (std::vector<int>{0}));
    step();  // nothing left to poll
}
}  // namespace
