// One analog stick of a model: its raw x and y axes, the raw ids of the four
// digital direction buttons derived from it, and its threshold and mode.
#pragma once
#include <string>

#include "Dynamic.h"
#include "PixAnalogToDigitalMode.h"
#include "PixReflectable.h"

class PixGamepadAnalogStick : public PixReflectable {
    PIX_CLASS(PixGamepadAnalogStick)
public:
    int x = 0;
    int y = 0;
    // Raw ids of the direction buttons; -1 when the stick has none.
    int rawUp = -1;
    int rawDown = -1;
    int rawLeft = -1;
    int rawRight = -1;
    // The value a direction must pass to press its button.
    double digitalThreshold = 0.5;
    PixAnalogToDigitalMode mode = PixAnalogToDigitalMode::BOTH;

    PixGamepadAnalogStick() = default;
    // settings: an optional record with "up", "down", "left", "right",
    // "threshold" and "mode"; absent or null members keep the defaults.
    PixGamepadAnalogStick(int x, int y, const Dynamic& settings = Dynamic());

    std::string toString() const override;
};
