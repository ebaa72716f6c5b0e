/*
 * Looks up the mouse button by its id on each check and compares its current state with the
 * trigger, keeping no state between checks.
 */
#include "PixActionInputDigitalMouse.h"

#include "PixClass.h"
#include "PixMouseButton.h"

const PixClass& PixActionInputDigitalMouse::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigitalMouse>("pix.input.actions.PixActionInputDigitalMouse")
            .extends<PixActionInputDigital>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigitalMouse)

bool PixActionInputDigitalMouse::check(PixAction&) {
    using S = PixInputStatus;
    auto button = PixMouseButton::getByID(inputID);
    // An id without a button fails every trigger, RELEASED included.
    if (!button) return false;
    S c = button->current;
    switch (trigger) {
        case S::PRESSED:
            return c == S::PRESSED || c == S::JUST_PRESSED;
        case S::RELEASED:
            // Defined as not being down, so JUST_RELEASED satisfies it as well as RELEASED.
            return c != S::PRESSED && c != S::JUST_PRESSED;
        case S::JUST_PRESSED:
            return c == S::JUST_PRESSED;
        case S::JUST_RELEASED:
            return c == S::JUST_RELEASED;
    }
    return false;
}
