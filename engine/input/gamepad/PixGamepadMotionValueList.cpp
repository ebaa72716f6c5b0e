/*
 * Reads a gamepad's tilt axes through a weak link, passing values on only while the current
 * mapping reports motion support.
 */
#include "PixGamepadMotionValueList.h"

#include "PixClass.h"
#include "PixGamepad.h"
#include "PixGamepadMapping.h"

const PixClass& PixGamepadMotionValueList::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadMotionValueList>("pix.input.gamepad.lists.PixGamepadMotionValueList")
            .property("isSupported", &PixGamepadMotionValueList::get_isSupported)
            .property("TILT_PITCH", &PixGamepadMotionValueList::get_TILT_PITCH)
            .property("TILT_ROLL", &PixGamepadMotionValueList::get_TILT_ROLL)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadMotionValueList)

bool PixGamepadMotionValueList::get_isSupported() const {
    // An expired gamepad, or one without a mapping, counts as unsupported, so getAxis answers 0
    // for it.
    auto g = gamepad.lock();
    return g && g->mapping && g->mapping->supportsMotion;
}

double PixGamepadMotionValueList::getAxis(int id) const {
    if (!get_isSupported()) return 0;
    return gamepad.lock()->getAxis(id);
}
