#include "IPixUIButton.h"

#include "PixClass.h"

const PixClass& IPixUIButton::staticClass() {
    static const PixClass& cls =
        PixClass::define<IPixUIButton>("pix.addons.ui.interfaces.IPixUIButton").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IPixUIButton)
