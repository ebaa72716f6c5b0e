/*
 * Tests the trigger directly on the bound object's queries. It keeps no record and needs no
 * update, so the object itself decides how long its just states last.
 */
#include "PixActionInputDigitalIPixInput.h"

#include "PixClass.h"

const PixClass& PixActionInputDigitalIPixInput::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigitalIPixInput>("pix.input.actions.PixActionInputDigitalIPixInput")
            .extends<PixActionInputDigital>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigitalIPixInput)

void PixActionInputDigitalIPixInput::destroy() {
    PixActionInputDigital::destroy();
    // Lets go of the shared reference, after which check answers false for every trigger, RELEASED
    // included.
    input = nullptr;
}

bool PixActionInputDigitalIPixInput::check(PixAction&) {
    using S = PixInputStatus;
    if (!input) return false;
    switch (trigger) {
        case S::PRESSED:
            return input->get_pressed() || input->get_justPressed();
        case S::RELEASED:
            // A just-released report is enough even if the object still answers pressed.
            return !input->get_pressed() || input->get_justReleased();
        case S::JUST_PRESSED:
            return input->get_justPressed();
        case S::JUST_RELEASED:
            return input->get_justReleased();
    }
    return false;
}
