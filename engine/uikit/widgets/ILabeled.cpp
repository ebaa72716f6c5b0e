/*
 * Supplies the labelled-widget interface's reflection entry, created on first use and then reused.
 */
#include "ILabeled.h"

#include "PixClass.h"

const PixClass& ILabeled::staticClass() {
    static const PixClass& cls =
        PixClass::define<ILabeled>("pix.addons.ui.interfaces.ILabeled").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(ILabeled)
