/*
 * Polls one gamepad and feeds the bound control to the inherited updateValues as an x/y pair, from
 * which the inherited check decides the trigger.
 */
#include "PixActionInputAnalogGamepad.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixGamepad.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"

const PixClass& PixActionInputAnalogGamepad::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputAnalogGamepad>("pix.input.actions.PixActionInputAnalogGamepad")
            .extends<PixActionInputAnalog>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputAnalogGamepad)

void PixActionInputAnalogGamepad::update() {
    using ID = PixGamepadInputID;
    // No single pad can be read for ALL, so the values and records stay as they were.
    if (deviceID == PixInputDeviceID::ALL) return;
    std::shared_ptr<PixGamepad> g;
    if (const auto& gamepads = PixG::gamepads) {
        if (deviceID == PixInputDeviceID::FIRST_ACTIVE)
            g = gamepads->getFirstActiveGamepad();
        else if (deviceID >= 0)
            g = gamepads->getByID(deviceID);
    }
    if (!g) {
        // Zeros release both axes, so a stick held when its pad disappears does not stay moving.
        updateValues(0, 0);
        return;
    }
    switch (inputID) {
        case ID::LEFT_TRIGGER:
        case ID::RIGHT_TRIGGER:
        case ID::POINTER_X:
        case ID::POINTER_Y:
            // A one-dimensional control reports through x alone; y is fed 0, so a PRESSED trigger
            // on AXIS_Y or AXIS_BOTH cannot hold.
            updateValues(g->getAxis(inputID), 0);
            break;
        case ID::LEFT_ANALOG_STICK:
        case ID::RIGHT_ANALOG_STICK:
            updateValues(g->getXAxis(inputID), g->getYAxis(inputID));
            break;
        case ID::DPAD: {
            // Left wins over right, up over down.
            double X = g->pressed->get_DPAD_LEFT() ? -1 : g->pressed->get_DPAD_RIGHT() ? 1 : 0;
            // Up is -1 and down is 1; holding left and up gives (-1, -1), not scaled to unit
            // length.
            double Y = g->pressed->get_DPAD_UP() ? -1 : g->pressed->get_DPAD_DOWN() ? 1 : 0;
            updateValues(X, Y);
            break;
        }
        default:
            break;
    }
}
