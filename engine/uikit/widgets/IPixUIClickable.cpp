/*
 * Describes the clickable interface to the reflection system, once, on the first request.
 */
#include "IPixUIClickable.h"

#include "PixClass.h"

const PixClass& IPixUIClickable::staticClass() {
    static const PixClass& cls =
        PixClass::define<IPixUIClickable>("pix.addons.ui.interfaces.IPixUIClickable").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IPixUIClickable)
