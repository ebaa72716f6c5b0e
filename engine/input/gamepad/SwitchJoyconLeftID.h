// Raw control indices of a left Joy-Con used on its own, and its one stick
// descriptor (made once at start-up).
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class SwitchJoyconLeftID {
    PIX_STATICS(SwitchJoyconLeftID)
public:
    SwitchJoyconLeftID() = delete;

    static constexpr int ZL = 4;
    static constexpr int DOWN = 6;
    static constexpr int RIGHT = 7;
    static constexpr int LEFT = 8;
    static constexpr int UP = 9;
    static constexpr int L = 10;
    static constexpr int MINUS = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int SL = 15;
    static constexpr int SR = 16;
    static constexpr int CAPTURE = 21;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
};
