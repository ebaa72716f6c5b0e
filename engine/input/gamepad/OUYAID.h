// Raw control indices of the OUYA pad, and its two stick descriptors (made once
// at start-up). The home button reports a number far outside the others.
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class OUYAID {
    PIX_STATICS(OUYAID)
public:
    OUYAID() = delete;

    static constexpr int O = 6;
    static constexpr int U = 8;
    static constexpr int Y = 9;
    static constexpr int A = 7;
    static constexpr int LB = 15;
    static constexpr int RB = 16;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int RIGHT_STICK_CLICK = 14;
    static constexpr int HOME = 16777234;
    static constexpr int LEFT_TRIGGER = 4;
    static constexpr int RIGHT_TRIGGER = 5;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_UP = 17;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
