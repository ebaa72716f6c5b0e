// The game-input service: controllers plugged in and out through the
// injector, the "deviceAdded" and "deviceRemoved" events, positions that stay
// while a device is connected, and the numbering and values of the controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "displaykit/input/GameInput.h"
#include "displaykit/input/GameInputEvent.h"
#include "windowkit/EventInjector.h"

using namespace displaykit;
using namespace platformtest;
using windowkit::EventInjector;

namespace {

class GameInputTest : public ::testing::Test {
protected:
    GameInput input;
    std::vector<std::string> log;
    std::vector<int> handles;

    void SetUp() override {
        app().pumpEvents();
        // Positions here start from an empty list, which a real controller would not leave.
        if (GameInput::get_numDevices() != 0) GTEST_SKIP() << "a controller is plugged in";
        for (const char* type : {GameInputEvent::DEVICE_ADDED, GameInputEvent::DEVICE_REMOVED})
            input.addEventListenerAs<GameInputEvent>(type, [this](GameInputEvent& e) {
                // Added devices are listed already, removed ones are gone.
                bool listed = false;
                for (int i = 0; i < GameInput::get_numDevices(); ++i)
                    listed |= GameInput::getDeviceAt(i) == e.device;
                log.push_back(e.type + ":" + e.device->name.value_or("?") + (listed ? "+" : "-"));
            });
    }
    void TearDown() override {
        for (int h : handles) EventInjector::detachGamepad(h);
        app().pumpEvents();
    }
    int plug(const std::string& name) {
        int h = EventInjector::attachGamepad(name);
        handles.push_back(h);
        app().pumpEvents();
        return h;
    }
    void unplug(int h) {
        EventInjector::detachGamepad(h);
        std::erase(handles, h);
        app().pumpEvents();
    }
};

TEST_F(GameInputTest, PositionsStayWhileConnected) {
    ASSERT_TRUE(GameInput::get_isSupported());
    int a = plug("Pad A");
    int b = plug("Pad B");
    ASSERT_EQ(GameInput::get_numDevices(), 2);
    auto devB = GameInput::getDeviceAt(1);
    EXPECT_EQ(devB->name, "Pad B");
    EXPECT_FALSE(GameInput::getDeviceAt(2));
    EXPECT_FALSE(GameInput::getDeviceAt(-1));

    unplug(a);
    EXPECT_EQ(GameInput::get_numDevices(), 2);
    EXPECT_FALSE(GameInput::getDeviceAt(0));  // the hole stays
    EXPECT_EQ(GameInput::getDeviceAt(1), devB);
    plug("Pad C");
    EXPECT_EQ(GameInput::getDeviceAt(0)->name, "Pad C");
    unplug(b);
    EXPECT_EQ(GameInput::get_numDevices(), 1);  // the end shrinks
    EXPECT_EQ(log,
              (std::vector<std::string>{"deviceAdded:Pad A+", "deviceAdded:Pad B+", "deviceRemoved:Pad A-",
                                        "deviceAdded:Pad C+", "deviceRemoved:Pad B-"}));
    // A removed device reads nothing any more.
    EXPECT_EQ(devB->getControlAt(0)->get_value(), 0);
}

TEST_F(GameInputTest, ControlsAndValues) {
    int h = plug("Pad");
    auto d = GameInput::getDeviceAt(0);
    ASSERT_EQ(d->get_numControls(), 21);
    EXPECT_FALSE(d->enabled);
    EXPECT_FALSE(d->getControlAt(21));
    EXPECT_EQ(d->getControlAt(0)->id, "AXIS_0");
    EXPECT_EQ(d->getControlAt(0)->minValue, -1);
    EXPECT_EQ(d->getControlAt(4)->minValue, 0);
    EXPECT_EQ(d->getControlAt(6)->id, "BUTTON_6");
    for (int i = 0; i < d->get_numControls(); ++i) EXPECT_EQ(d->getControlAt(i)->get_value(), 0) << i;

    EventInjector::gamepadAxis(h, 1, -1.0);
    EventInjector::gamepadAxis(h, 5, 0.5);
    EventInjector::gamepadButton(h, 0, true);   // A
    EventInjector::gamepadButton(h, 14, true);  // d-pad right
    app().pumpEvents();
    EXPECT_EQ(d->getControlAt(1)->get_value(), -1);
    EXPECT_NEAR(d->getControlAt(5)->get_value(), 0.5, 1e-4);
    EXPECT_EQ(d->getControlAt(6)->get_value(), 1);
    EXPECT_EQ(d->getControlAt(20)->get_value(), 1);
    EXPECT_EQ(d->getControlAt(7)->get_value(), 0);

    // Nintendo Switch controllers have their capture button after the d-pad.
    int pro = plug("Nintendo Switch Pro Controller");
    auto p = GameInput::getDeviceAt(1);
    ASSERT_EQ(p->get_numControls(), 22);
    EventInjector::gamepadButton(pro, 15, true);
    app().pumpEvents();
    EXPECT_EQ(p->getControlAt(21)->get_value(), 1);
}

}  // namespace
