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
