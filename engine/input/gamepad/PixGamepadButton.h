// The input record of one raw gamepad control, which also keeps the control's
// value as last read.
#pragma once
#include "PixInput.h"

class PixGamepadButton : public PixInput {
    PIX_CLASS(PixGamepadButton)
public:
    // The control's raw value (before any axis flip, without dead zone).
    double value = 0;

    PixGamepadButton() = default;
    explicit PixGamepadButton(int id) : PixInput(id) {}
    void init(int id) {
        value = 0;
        PixInput::init(id);
    }
};
