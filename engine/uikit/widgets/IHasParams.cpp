/*
 * Describes the parameter-carrying interface to the reflection registry, building its entry only
 * once.
 */
#include "IHasParams.h"

#include "PixClass.h"

const PixClass& IHasParams::staticClass() {
    static const PixClass& cls =
        PixClass::define<IHasParams>("pix.addons.ui.interfaces.IHasParams").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IHasParams)
