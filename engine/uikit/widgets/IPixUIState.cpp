/*
 * Describes the UI state interface to the reflection system, once, on the first request, with
 * IEventGetter declared as its parent interface.
 */
#include "IPixUIState.h"

#include "PixClass.h"

const PixClass& IPixUIState::staticClass() {
    static const PixClass& cls = PixClass::define<IPixUIState>("pix.addons.ui.interfaces.IPixUIState")
                                     .asInterface()
                                     .implements<IEventGetter>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(IPixUIState)
