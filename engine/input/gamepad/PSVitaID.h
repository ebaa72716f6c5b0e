// Raw control indices of the PS Vita, and its two stick descriptors (made once
// at start-up). It has no stick clicks, guide button or triggers.
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepadAnalogStick;

class PSVitaID {
    PIX_STATICS(PSVitaID)
public:
    PSVitaID() = delete;

    static constexpr int X = 6;
    static constexpr int CIRCLE = 7;
    static constexpr int SQUARE = 8;
    static constexpr int TRIANGLE = 9;
    static constexpr int SELECT = 10;
    static constexpr int START = 12;
    static constexpr int L = 15;
    static constexpr int R = 16;
    static constexpr int DPAD_UP = 17;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;
    static std::shared_ptr<PixGamepadAnalogStick> LEFT_ANALOG_STICK;
    static std::shared_ptr<PixGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
