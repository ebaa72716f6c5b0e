/*
 * Reads a gamepad's pointer axes through a weak link, passing values on only while the current
 * mapping reports pointer support.
 */
#include "PixGamepadPointerValueList.h"

#include "PixClass.h"
#include "PixGamepad.h"
#include "PixGamepadMapping.h"

const PixClass& PixGamepadPointerValueList::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadPointerValueList>("pix.input.gamepad.lists.PixGamepadPointerValueList")
            .property("isSupported", &PixGamepadPointerValueList::get_isSupported)
            .property("X", &PixGamepadPointerValueList::get_X)
            .property("Y", &PixGamepadPointerValueList::get_Y)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadPointerValueList)

bool PixGamepadPointerValueList::get_isSupported() const {
    // An expired gamepad, or one without a mapping, counts as unsupported, so getAxis answers 0
    // for it.
    auto g = gamepad.lock();
    return g && g->mapping && g->mapping->supportsPointer;
}

double PixGamepadPointerValueList::getAxis(int id) const {
    if (!get_isSupported()) return 0;
    return gamepad.lock()->getAxis(id);
}
