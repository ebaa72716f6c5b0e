// Raw control indices of a Wii remote, alone, with a Nunchuk and with a Classic
// Controller (the same number names different controls under different
// attachments), and its three stick descriptors (made once at start-up).
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class WiiRemoteID {
    PIX_STATICS(WiiRemoteID)
public:
    WiiRemoteID() = delete;

    // Ids of the remote alone. They overlap the Nunchuk and Classic Controller sets below, so a
    // raw id means nothing without the attachment: 9 is REMOTE_ONE here, NUNCHUK_A or CLASSIC_A
    // there.
    static constexpr int REMOTE_ONE = 9;
    static constexpr int REMOTE_TWO = 10;
    static constexpr int REMOTE_A = 11;
    static constexpr int REMOTE_B = 12;
    static constexpr int REMOTE_PLUS = 13;
    static constexpr int REMOTE_MINUS = 14;
    static constexpr int REMOTE_HOME = 15;
    // These four are also written as plain numbers in the REMOTE_DPAD descriptor, so keep both in
    // step.
    static constexpr int REMOTE_DPAD_UP = 22;
    static constexpr int REMOTE_DPAD_DOWN = 23;
    static constexpr int REMOTE_DPAD_LEFT = 24;
    static constexpr int REMOTE_DPAD_RIGHT = 25;
    static constexpr int REMOTE_DPAD_X = 26;
    static constexpr int REMOTE_DPAD_Y = 27;
    // Pitch is axis 2 and roll axis 3 here, while the Nunchuk set has them the other way round.
    static constexpr int REMOTE_TILT_PITCH = 2;
    static constexpr int REMOTE_TILT_ROLL = 3;
    static constexpr int REMOTE_NULL_AXIS = 4;
    // With a Nunchuk the remote's own buttons are renumbered too: A moves from 11 to 9 and ONE
    // from 9 to 13.
    static constexpr int NUNCHUK_A = 9;
    static constexpr int NUNCHUK_B = 10;
    static constexpr int NUNCHUK_C = 11;
    static constexpr int NUNCHUK_Z = 12;
    static constexpr int NUNCHUK_ONE = 13;
    static constexpr int NUNCHUK_TWO = 14;
    static constexpr int NUNCHUK_PLUS = 15;
    static constexpr int NUNCHUK_MINUS = 16;
    static constexpr int NUNCHUK_HOME = 17;
    // The d-pad moves from 22 to 25 down to 5 to 8, the same numbers the Classic Controller uses.
    static constexpr int NUNCHUK_DPAD_UP = 5;
    static constexpr int NUNCHUK_DPAD_DOWN = 6;
    static constexpr int NUNCHUK_DPAD_LEFT = 7;
    static constexpr int NUNCHUK_DPAD_RIGHT = 8;
    // Axes 2 and 3 again, swapped against the remote alone, so a test for motion can check the
    // pair without asking which is which.
    static constexpr int NUNCHUK_TILT_PITCH = 3;
    static constexpr int NUNCHUK_TILT_ROLL = 2;
    static constexpr int NUNCHUK_NULL_AXIS = 4;
    // Classic Controller buttons run from 9 to 21. Axes 2 and 3 belong to its right stick, not to
    // tilt.
    static constexpr int CLASSIC_A = 9;
    static constexpr int CLASSIC_B = 10;
    static constexpr int CLASSIC_Y = 11;
    static constexpr int CLASSIC_X = 12;
    static constexpr int CLASSIC_L = 13;
    static constexpr int CLASSIC_R = 14;
    static constexpr int CLASSIC_ZL = 15;
    static constexpr int CLASSIC_ZR = 16;
    static constexpr int CLASSIC_START = 17;
    static constexpr int CLASSIC_SELECT = 18;
    static constexpr int CLASSIC_HOME = 19;
    static constexpr int CLASSIC_ONE = 20;
    static constexpr int CLASSIC_TWO = 21;
    static constexpr int CLASSIC_DPAD_UP = 5;
    static constexpr int CLASSIC_DPAD_DOWN = 6;
    static constexpr int CLASSIC_DPAD_LEFT = 7;
    static constexpr int CLASSIC_DPAD_RIGHT = 8;
    static constexpr int LEFT_TRIGGER_FAKE = 4;
    static constexpr int RIGHT_TRIGGER_FAKE = 5;
    // All three are null until start-up has filled them.
    static std::shared_ptr<PixGamepadAnalogStick> REMOTE_DPAD;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
