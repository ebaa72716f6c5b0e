// Raw control indices of the PS4 pad, and its two stick descriptors (made once
// at start-up).
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class PS4ID {
    PIX_STATICS(PS4ID)
public:
    PS4ID() = delete;

    // This is the cross button, which PS4Mapping turns into logical A; logical X is SQUARE.
    static constexpr int X = 6;
    static constexpr int CIRCLE = 7;
    static constexpr int SQUARE = 8;
    static constexpr int TRIANGLE = 9;
    static constexpr int PS = 11;
    static constexpr int OPTIONS = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int RIGHT_STICK_CLICK = 14;
    static constexpr int L1 = 15;
    static constexpr int R1 = 16;
    static constexpr int SHARE = 10;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
    // Lies beyond the stick directions (22 to 29), apart from the other buttons. PS4Mapping's
    // table has no row for it, so it is known by its raw number only.
    static constexpr int TOUCHPAD_CLICK = 30;
    // The triggers sit between the stick axes (0 to 3) and the first button (6).
    static constexpr int L2 = 4;
    static constexpr int R2 = 5;
    static constexpr int DPAD_UP = 17;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;
};
