/*
 * Describes the widget interface to the reflection system, once, on the first request, with
 * IPixSprite declared as its parent interface.
 */
#include "IPixUIWidget.h"

#include "PixClass.h"

const PixClass& IPixUIWidget::staticClass() {
    static const PixClass& cls = PixClass::define<IPixUIWidget>("pix.addons.ui.interfaces.IPixUIWidget")
                                     .asInterface()
                                     .implements<IPixSprite>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(IPixUIWidget)
