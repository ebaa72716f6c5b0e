/*
 * Answers the trigger by querying the engine's keyboard at the time of the check, with no state
 * kept here. The just states therefore last as long as the keyboard reports them.
 */
#include "PixActionInputDigitalKeyboard.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixKeyboard.h"

const PixClass& PixActionInputDigitalKeyboard::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigitalKeyboard>("pix.input.actions.PixActionInputDigitalKeyboard")
            .extends<PixActionInputDigital>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigitalKeyboard)

bool PixActionInputDigitalKeyboard::check(PixAction&) {
    using S = PixInputStatus;
    const auto& keys = PixG::keys;
    // With no keyboard even a RELEASED trigger fails, so a missing device never fires the action.
    if (!keys) return false;
    switch (trigger) {
        case S::PRESSED:
            // Both states are asked for, so the trigger also holds when the key has only just gone
            // down.
            return keys->checkStatus(inputID, S::PRESSED) || keys->checkStatus(inputID, S::JUST_PRESSED);
        case S::RELEASED:
            return keys->checkStatus(inputID, S::RELEASED) || keys->checkStatus(inputID, S::JUST_RELEASED);
        case S::JUST_PRESSED:
            return keys->checkStatus(inputID, S::JUST_PRESSED);
        case S::JUST_RELEASED:
            return keys->checkStatus(inputID, S::JUST_RELEASED);
    }
    return false;
}
