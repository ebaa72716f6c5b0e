// The controller-platform glue answers as if no controller were connected, and
// its action inputs behave like controls that are never used.
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "PixActionAnalog.h"
#include "PixActionDigital.h"
#include "PixActionInputAnalogSteam.h"
#include "PixActionInputDigitalSteam.h"
#include "PixSteamController.h"
#include "PixSteamControllerMetadata.h"
#include "PixSteamUpdater.h"

namespace {
using S = PixInputStatus;

// Without controllers, handle lookups give -1, lists come back empty and action data is inactive
// or null, so callers can poll without first asking whether a controller exists.
TEST(PixSteamControllerTest, AnswersAsWithoutControllers) {
    EXPECT_EQ(PixSteamController::get_MAX_CONTROLLERS(), 0);
    EXPECT_EQ(PixSteamController::get_MAX_ORIGINS(), 0);
    EXPECT_EQ(PixSteamController::CONTROLLER_CONNECT_POLL_TIME, 0.25);
    EXPECT_EQ(PixSteamController::ORIGIN_DATA_POLL_TIME, 1.0);
    // The list is static and shared by all users of the class. An entry is put in first so that
    // the check after init proves the list was cleared and not merely empty from the start.
    PixSteamController::controllers.push_back(make<PixSteamControllerMetadata>());
    PixSteamController::init();
    EXPECT_TRUE(PixSteamController::controllers.empty());
    EXPECT_EQ(PixSteamController::getFirstActiveHandle(), -1);
    EXPECT_EQ(PixSteamController::getActionSetHandle("menu"), -1);
    EXPECT_EQ(PixSteamController::getCurrentActionSet(0), -1);
    EXPECT_EQ(PixSteamController::getDigitalActionHandle("a"), -1);
    EXPECT_EQ(PixSteamController::getAnalogActionHandle("a"), -1);
    EXPECT_TRUE(PixSteamController::getConnectedControllers().empty());
    EXPECT_TRUE(PixSteamController::getAnalogActionData(0, 0, 0).isNull());
    DigitalActionData d = PixSteamController::getDigitalActionData(3, 4);
    EXPECT_FALSE(d.bActive);
    EXPECT_FALSE(d.bState);

    // Fresh metadata starts with the same -1 that the failed lookups return, so an unassigned
    // record cannot be mistaken for handle 0.
    auto meta = make<PixSteamControllerMetadata>();
    EXPECT_EQ(meta->handle, -1);
    EXPECT_EQ(meta->actionSet, -1);
    EXPECT_FALSE(meta->active);
    EXPECT_EQ(meta->connected->ID, 0);
    auto updater = make<PixSteamUpdater>();
    // An update leaves the poll timer at 0.
    updater->update();
    EXPECT_EQ(updater->controllerTime, 0);
}

// A control that is not used is steadily released, so only an input triggered by RELEASED passes.
// JUST_RELEASED must fail as well, because no press ever came before it.
TEST_F(ActionTest, SteamDigitalInputPassesOnlyReleased) {
    auto action = make<PixActionDigital>("a");
    for (S t : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED}) {
        PixActionInputDigitalSteam in(5, t);
        EXPECT_EQ(in.steamInput->ID, 5);
        EXPECT_EQ(in.device, PixInputDevice::STEAM_CONTROLLER);
        // Several polls are made because a status could change between the first update and later
        // ones; the answer has to stay the same on all three.
        for (int poll = 0; poll < 3; poll++) {
            in.update();
            EXPECT_EQ(in.check(*action), t == S::RELEASED) << static_cast<int>(t);
        }
        // No metadata is found even for the first active device, since the controller list is
        // empty.
        EXPECT_FALSE(in.getSteamControllerData(PixInputDeviceID::FIRST_ACTIVE));
    }
}

// The analog input counts as released on each axis setting tried, and a trigger of PRESSED fails.
// No device is given to the constructor, so the device ID falls back to ALL.
TEST_F(ActionTest, SteamAnalogInputNeverMoves) {
    auto action = make<PixActionAnalog>("a");
    PixActionInputAnalogSteam released(5, S::RELEASED), pressed(5, S::PRESSED);
    EXPECT_EQ(released.deviceID, PixInputDeviceID::ALL);
    for (int axis = 0; axis <= 3; axis++) {
        // The axis is changed on the same input between polls, so one object covers all four
        // settings.
        released.axis = axis;
        released.update();
        EXPECT_TRUE(released.check(*action));
    }
    // The checks above passed, yet they must leave the action's movement at zero: passing as
    // released reports no motion.
    EXPECT_EQ(*action->_x, 0);
    EXPECT_EQ(*action->_y, 0);
    pressed.update();
    EXPECT_FALSE(pressed.check(*action));
}
}  // namespace
