#include "PixGamepadButton.h"

#include "PixClass.h"

const PixClass& PixGamepadButton::staticClass() {
    static const PixClass& cls = PixClass::define<PixGamepadButton>("pix.input.gamepad.PixGamepadButton")
                                     .extends<PixInput>()
                                     .field("value", &PixGamepadButton::value)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadButton)

void PixGamepadButton::follow(bool down) {
    if (heldAcrossFocusLoss) {
        // The release given at the focus loss stands, so the first step after
        // focus returns still sees it; the control's own let-go only ends the
        // wait, and a hold that never ended presses nothing.
        if (!down) heldAcrossFocusLoss = false;
        return;
    }
    if (down)
        press();
    else
        release();
}

void PixGamepadButton::letGo() {
    if (!get_pressed()) return;
    release();
    heldAcrossFocusLoss = true;
}
