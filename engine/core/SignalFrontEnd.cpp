/*
 * Defines the reflected class record of the signal holder, listing no signals in it.
 */
#include "SignalFrontEnd.h"

#include "PixClass.h"

const PixClass& SignalFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<SignalFrontEnd>("pix.system.frontEnds.SignalFrontEnd").build();
    return cls;
}
PIX_REGISTER_CLASS(SignalFrontEnd)
