/*
 * Gives the event receiver interface its reflection entry, built once and registered by name.
 */
#include "IEventGetter.h"

#include "PixClass.h"

const PixClass& IEventGetter::staticClass() {
    static const PixClass& cls =
        PixClass::define<IEventGetter>("pix.addons.ui.interfaces.IEventGetter").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IEventGetter)
