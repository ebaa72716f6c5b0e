// Raw control indices of a Wii remote reached through the Mayflash adapter,
// alone, with a Nunchuk and with a Classic Controller, and its three stick
// descriptors (made once at start-up). The adapter gives the Classic
// Controller's 1 and 2 no index (-1).
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

// The three prefixes are separate numberings that overlap, so a raw number means something only
// together with the attachment. Raw 12, for example, is minus on the bare remote and with a
// Nunchuk, but L on a Classic Controller.
class MayflashWiiRemoteID {
    PIX_STATICS(MayflashWiiRemoteID)
public:
    MayflashWiiRemoteID() = delete;

    static constexpr int REMOTE_ONE = 8;
    static constexpr int REMOTE_TWO = 9;
    static constexpr int REMOTE_A = 10;
    static constexpr int REMOTE_B = 11;
    static constexpr int REMOTE_MINUS = 12;
    static constexpr int REMOTE_PLUS = 13;
    static constexpr int REMOTE_HOME = 19;
    // The same four numbers are written into the REMOTE_DPAD descriptor; change both together.
    static constexpr int REMOTE_DPAD_UP = 22;
    static constexpr int REMOTE_DPAD_DOWN = 23;
    static constexpr int REMOTE_DPAD_LEFT = 24;
    static constexpr int REMOTE_DPAD_RIGHT = 25;
    static constexpr int NUNCHUK_ONE = 8;
    static constexpr int NUNCHUK_TWO = 9;
    static constexpr int NUNCHUK_A = 10;
    static constexpr int NUNCHUK_B = 11;
    static constexpr int NUNCHUK_MINUS = 12;
    static constexpr int NUNCHUK_PLUS = 13;
    static constexpr int NUNCHUK_Z = 14;
    static constexpr int NUNCHUK_C = 15;
    static constexpr int NUNCHUK_HOME = 19;
    // With a Nunchuk or a Classic Controller the d-pad reports 4 to 7 instead of 22 to 25.
    static constexpr int NUNCHUK_DPAD_UP = 4;
    static constexpr int NUNCHUK_DPAD_DOWN = 5;
    static constexpr int NUNCHUK_DPAD_LEFT = 6;
    static constexpr int NUNCHUK_DPAD_RIGHT = 7;
    // These are axis numbers, the same two that RIGHT_ANALOG_STICK reads for a Classic Controller.
    static constexpr int NUNCHUK_POINTER_X = 2;
    static constexpr int NUNCHUK_POINTER_Y = 3;
    static constexpr int CLASSIC_Y = 8;
    static constexpr int CLASSIC_X = 9;
    static constexpr int CLASSIC_B = 10;
    static constexpr int CLASSIC_A = 11;
    static constexpr int CLASSIC_L = 12;
    static constexpr int CLASSIC_R = 13;
    static constexpr int CLASSIC_ZL = 14;
    static constexpr int CLASSIC_ZR = 15;
    static constexpr int CLASSIC_SELECT = 16;
    static constexpr int CLASSIC_START = 17;
    static constexpr int CLASSIC_HOME = 19;
    // -1 is also what the table lookups return for a miss, so a row holding it could not be told
    // from no match.
    static constexpr int CLASSIC_ONE = -1;
    static constexpr int CLASSIC_TWO = -1;
    static constexpr int CLASSIC_DPAD_UP = 4;
    static constexpr int CLASSIC_DPAD_DOWN = 5;
    static constexpr int CLASSIC_DPAD_LEFT = 6;
    static constexpr int CLASSIC_DPAD_RIGHT = 7;
    // Equal to the d-pad up and down numbers of the Nunchuk and Classic layouts, so it cannot be
    // added to those tables as a further button.
    static constexpr int LEFT_TRIGGER_FAKE = 4;
    static constexpr int RIGHT_TRIGGER_FAKE = 5;
    static std::shared_ptr<PixGamepadAnalogStick> REMOTE_DPAD;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
