// Raw control indices of a right Joy-Con used on its own, and its one stick
// descriptor (made once at start-up), which serves as the gamepad's left stick.
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class SwitchJoyconRightID {
    PIX_STATICS(SwitchJoyconRightID)
public:
    SwitchJoyconRightID() = delete;

    static constexpr int ZR = 5;
    static constexpr int A = 6;
    static constexpr int X = 7;
    static constexpr int B = 8;
    static constexpr int Y = 9;
    static constexpr int R = 10;
    static constexpr int HOME = 11;
    static constexpr int PLUS = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int SL = 15;
    static constexpr int SR = 16;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
};
