// Raw control indices of Logitech pads, and their two stick descriptors (made
// once at start-up). The stick axes 0 to 3 share their numbers with the
// buttons ONE to FOUR.
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class LogitechID {
    PIX_STATICS(LogitechID)
public:
    LogitechID() = delete;

    static constexpr int ONE = 0;
    static constexpr int TWO = 1;
    static constexpr int THREE = 2;
    static constexpr int FOUR = 3;
    static constexpr int FIVE = 4;
    static constexpr int SIX = 5;
    static constexpr int SEVEN = 6;
    static constexpr int EIGHT = 7;
    static constexpr int NINE = 8;
    static constexpr int TEN = 9;
    static constexpr int LEFT_STICK_CLICK = 10;
    static constexpr int RIGHT_STICK_CLICK = 11;
    static constexpr int DPAD_UP = 16;
    static constexpr int DPAD_DOWN = 17;
    static constexpr int DPAD_LEFT = 18;
    static constexpr int DPAD_RIGHT = 19;
    static constexpr int LOGITECH = -5;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
