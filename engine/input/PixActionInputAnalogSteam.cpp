/*
 * Registers an analog input that adds no poll of its own, so update leaves its values and records
 * untouched.
 */
#include "PixActionInputAnalogSteam.h"

#include "PixClass.h"

const PixClass& PixActionInputAnalogSteam::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputAnalogSteam>("pix.input.actions.PixActionInputAnalogSteam")
            .extends<PixActionInputAnalog>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputAnalogSteam)
