// Raw control indices of MFi pads, and their two stick descriptors (made once
// at start-up).
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class MFiID {
    PIX_STATICS(MFiID)
public:
    MFiID() = delete;

    // The buttons fill 6 to 20 without a gap, though they are not listed in numeric order. Below
    // them lie the stick axes (0 to 3) and the triggers (4 and 5), above them the stick directions
    // (21 to 28).
    static constexpr int A = 6;
    static constexpr int B = 7;
    static constexpr int X = 8;
    static constexpr int Y = 9;
    static constexpr int LB = 15;
    static constexpr int RB = 16;
    static constexpr int BACK = 10;
    static constexpr int START = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int RIGHT_STICK_CLICK = 14;
    static constexpr int GUIDE = 11;
    static constexpr int DPAD_UP = 17;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;
    // Null until start-up has built it, unlike the compile-time constants around it.
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
    static constexpr int LEFT_TRIGGER = 4;
    static constexpr int RIGHT_TRIGGER = 5;
};
