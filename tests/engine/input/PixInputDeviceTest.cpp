// The shared vocabulary of the action layer: device kinds, device ids, input
// types, reset policies and the device record.
#include <gtest/gtest.h>

#include "PixInputDevice.h"
#include "PixInputDeviceID.h"
#include "PixInputDeviceObject.h"
#include "PixInputType.h"
#include "ResetPolicy.h"

// These numbers are pinned, so inserting or reordering an enumerator breaks the test even when the
// names still match. The special device ids are negative, which keeps them apart from ordinary ids
// that start at 0.
TEST(PixInputDeviceTest, FixedOrdinalsAndNames) {
    EXPECT_EQ(pixEnumOrdinal(PixInputDevice::GAMEPAD), 4);
    EXPECT_EQ(pixEnumOrdinal(PixInputDevice::ALL), 8);
    EXPECT_EQ(pixEnumOrdinal(PixInputDevice::NONE), 9);
    EXPECT_EQ(pixEnumName(PixInputDevice::STEAM_CONTROLLER), "STEAM_CONTROLLER");
    EXPECT_EQ(pixEnumName(PixInputType::ANALOG), "ANALOG");
    EXPECT_EQ(pixEnumOrdinal(ResetPolicy::DEFAULT_SET_ONLY), 2);
    EXPECT_EQ(PixInputDeviceID::ALL, -1);
    EXPECT_EQ(PixInputDeviceID::FIRST_ACTIVE, -2);
    EXPECT_EQ(PixInputDeviceID::NONE, -3);
}

// The two absent fields print differently: a missing model leaves nothing after the colon, a
// missing device prints "null". Special ids print as plain numbers.
TEST(PixInputDeviceTest, DeviceObjectText) {
    EXPECT_EQ(PixInputDeviceObject(PixInputDevice::KEYBOARD, 0, std::nullopt).toString(),
              "{device:KEYBOARD,id:0,model:}");
    EXPECT_EQ(PixInputDeviceObject(std::nullopt, -2, std::string("xinput")).toString(),
              "{device:null,id:-2,model:xinput}");
}
