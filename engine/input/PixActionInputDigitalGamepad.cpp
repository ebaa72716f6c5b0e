/*
 * Reduces a gamepad control to a single press/release record that the trigger is tested on. update
 * picks the pad or pads by deviceID, asks whether the control is down and presses or releases the
 * record; check only compares the record with the trigger. update must therefore run first, and
 * the just states follow the polls of this input, not the button's own state.
 */
#include "PixActionInputDigitalGamepad.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixGamepad.h"
#include "PixGamepadButton.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixGamepadMapping.h"

const PixClass& PixActionInputDigitalGamepad::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigitalGamepad>("pix.input.actions.PixActionInputDigitalGamepad")
            .extends<PixActionInputDigital>()
            .field("input", &PixActionInputDigitalGamepad::input)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigitalGamepad)

PixActionInputDigitalGamepad::PixActionInputDigitalGamepad(int InputID, PixInputStatus Trigger, int GamepadID)
    : PixActionInputDigital(PixInputDevice::GAMEPAD, InputID, Trigger, GamepadID),
      input(make<PixInput>(InputID)) {}

void PixActionInputDigitalGamepad::update() {
    using S = PixInputStatus;
    const auto& gamepads = PixG::gamepads;
    if (deviceID == PixInputDeviceID::ALL) {
        // The control counts as down if it is down on any pad; with no manager the record is
        // released.
        if (gamepads &&
            (gamepads->anyHasState(inputID, S::PRESSED) || gamepads->anyHasState(inputID, S::JUST_PRESSED)))
            input->press();
        else
            input->release();
        return;
    }
    std::shared_ptr<PixGamepad> gamepad;
    if (gamepads) {
        // Apart from FIRST_ACTIVE, only indexes from 0 up are looked up; another negative id ends
        // as a missing pad.
        if (deviceID == PixInputDeviceID::FIRST_ACTIVE)
            gamepad = gamepads->getFirstActiveGamepad();
        else if (deviceID >= 0)
            gamepad = gamepads->getByID(deviceID);
    }
    if (!gamepad) {
        // A gamepad bound by index keeps its last state while that pad is missing.
        if (deviceID == PixInputDeviceID::FIRST_ACTIVE) input->release();
        return;
    }
    // This pair asks the pad's released list instead of testing for a held button, and stores the
    // answer as a release so that check finds the RELEASED trigger met.
    if (inputID == PixGamepadInputID::ANY && trigger == S::RELEASED) {
        if (gamepad->released->get_ANY())
            input->release();
        else
            input->press();
        return;
    }
    auto test = [&](S state) {
        if (inputID == PixGamepadInputID::ANY) return gamepad->anyButton(state);
        if (inputID == PixGamepadInputID::NONE) return !gamepad->anyButton(state);
        // The logical id is translated to the pad's own by its mapping, or to -1 when it has none.
        // A null button fails both tests below, which releases the record.
        const PixGamepadButton* b =
            gamepad->buttonAt(gamepad->mapping ? gamepad->mapping->getRawID(inputID) : -1);
        return b && b->hasState(state);
    };
    // Both states are tested so that the poll in which a button goes down counts as well as those
    // in which it stays held.
    if (test(S::PRESSED) || test(S::JUST_PRESSED))
        input->press();
    else
        input->release();
}

bool PixActionInputDigitalGamepad::check(PixAction&) { return compareState(trigger, input->current); }

std::string PixActionInputDigitalGamepad::toString() const {
    return "PixActionInputDigitalGamepad{inputID:" + std::to_string(inputID) +
           ",trigger:" + std::to_string(static_cast<int>(trigger)) + ",deviceID:" + std::to_string(deviceID) +
           ",device:" + pixEnumName(device) + ",type:" + pixEnumName(type) + "}";
}
