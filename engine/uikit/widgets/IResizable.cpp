/*
 * Describes the resizable interface to the reflection system, once, on first request.
 */
#include "IResizable.h"

#include "PixClass.h"

const PixClass& IResizable::staticClass() {
    static const PixClass& cls =
        PixClass::define<IResizable>("pix.addons.ui.interfaces.IResizable").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IResizable)
