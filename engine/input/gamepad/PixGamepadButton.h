// The input record of one raw gamepad control, which also keeps the control's
// value as last read.
#pragma once
#include "PixInput.h"

class PixGamepadButton : public PixInput {
    PIX_CLASS(PixGamepadButton)
public:
    // The control's raw value (before any axis flip, without dead zone).
    double value = 0;
    // Down when the window lost its focus: let go then, it stays up until the
    // control itself is let go.
    bool heldAcrossFocusLoss = false;

    PixGamepadButton() = default;
    explicit PixGamepadButton(int id) : PixInput(id) {}
    void init(int id) {
        value = 0;
        PixInput::init(id);
    }

    // Presses or releases the button as the device reports the control.
    void follow(bool down);
    // At the window's focus loss: a button that is down is released.
    void letGo();
};
