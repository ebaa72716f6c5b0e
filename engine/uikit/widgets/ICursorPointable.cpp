/*
 * Builds the cursor marker's reflection entry once, on first request, and registers it as an
 * interface.
 */
#include "ICursorPointable.h"

#include "PixClass.h"

const PixClass& ICursorPointable::staticClass() {
    static const PixClass& cls =
        PixClass::define<ICursorPointable>("pix.addons.ui.interfaces.ICursorPointable").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(ICursorPointable)
