/*
 * Runs the state machine of one control over the pair current and last. press and release move
 * current at once and keep the old state in last, while update ages a fresh change until it
 * settles. The queries read current alone, so they see a press even before the next update.
 */
#include "PixInput.h"

#include "PixClass.h"

const PixClass& IPixInput::staticClass() {
    static const PixClass& cls = PixClass::define<IPixInput>("pix.input.IPixInput").asInterface().build();
    return cls;
}
PIX_REGISTER_CLASS(IPixInput)

const PixClass& PixInput::staticClass() {
    static const PixClass& cls = PixClass::define<PixInput>("pix.input.PixInput")
                                     .implements<IPixInput>()
                                     .field("ID", &PixInput::ID)
                                     .field("current", &PixInput::current)
                                     .field("last", &PixInput::last)
                                     .property("justReleased", &PixInput::get_justReleased)
                                     .property("released", &PixInput::get_released)
                                     .property("pressed", &PixInput::get_pressed)
                                     .property("justPressed", &PixInput::get_justPressed)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixInput)

namespace {
using S = PixInputStatus;
bool isDown(S s) { return s == S::PRESSED || s == S::JUST_PRESSED; }
bool isUp(S s) { return s == S::RELEASED || s == S::JUST_RELEASED; }
}  // namespace

void PixInput::press() {
    last = current;
    // A press on a control already down gives PRESSED, so repeated down events do not start
    // JUST_PRESSED anew.
    current = isDown(current) ? S::PRESSED : S::JUST_PRESSED;
}

void PixInput::release() {
    last = current;
    // Only a control that was down gets JUST_RELEASED; a second release in a row turns it into
    // plain RELEASED.
    current = isDown(current) ? S::JUST_RELEASED : S::RELEASED;
}

void PixInput::update() {
    // A fresh change survives the first update (which only copies it into
    // last) and settles at the second.
    if (last == S::JUST_RELEASED && current == S::JUST_RELEASED) {
        current = last = S::RELEASED;
    } else if (last == S::JUST_PRESSED && current == S::JUST_PRESSED) {
        // From RELEASED, press gives last RELEASED and current JUST_PRESSED; the first update
        // makes both JUST_PRESSED, the second makes both PRESSED.
        current = last = S::PRESSED;
    } else {
        last = current;
    }
}

// Drops to RELEASED without passing through JUST_RELEASED, so no release is reported.
void PixInput::reset() { current = last = S::RELEASED; }

bool PixInput::hasState(PixInputStatus state) const {
    // RELEASED and PRESSED also match their JUST_ forms, while the JUST_ states match exactly.
    switch (state) {
        case S::JUST_RELEASED:
            return current == S::JUST_RELEASED;
        case S::RELEASED:
            return isUp(current);
        case S::PRESSED:
            return isDown(current);
        case S::JUST_PRESSED:
            return current == S::JUST_PRESSED;
    }
    return false;
}

bool PixInput::get_justReleased() const { return current == S::JUST_RELEASED; }
bool PixInput::get_released() const { return isUp(current); }
bool PixInput::get_pressed() const { return isDown(current); }
bool PixInput::get_justPressed() const { return current == S::JUST_PRESSED; }
