/*
 * Registers the common base of the on/off inputs; update and check stay those of PixActionInput
 * until overridden.
 */
#include "PixActionInputDigital.h"

#include "PixClass.h"

const PixClass& PixActionInputDigital::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigital>("pix.input.actions.PixActionInputDigital")
            .extends<PixActionInput>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigital)
