// Raw control indices of the Switch Pro pad, and its two stick descriptors
// (made once at start-up).
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class SwitchProID {
    PIX_STATICS(SwitchProID)
public:
    SwitchProID() = delete;

    // Button ids run from 4 to 21. Numbers 0 to 3 are the stick axes and 22 to 29 the stick
    // directions, so a new control must stay clear of both.
    static constexpr int ZL = 4;
    static constexpr int ZR = 5;
    static constexpr int B = 6;
    static constexpr int A = 7;
    static constexpr int Y = 8;
    static constexpr int X = 9;
    static constexpr int MINUS = 10;
    static constexpr int HOME = 11;
    static constexpr int PLUS = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int RIGHT_STICK_CLICK = 14;
    static constexpr int L = 15;
    static constexpr int R = 16;
    static constexpr int DPAD_UP = 17;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;
    static constexpr int CAPTURE = 21;
    // Null before start-up and after the drop function. A copied pointer shares the one
    // descriptor, so a change made through it shows wherever else it is held.
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
