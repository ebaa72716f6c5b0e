#include "XInputMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "XInputID.h"

const PixClass& XInputMapping::staticClass() {
    static const PixClass& cls = PixClass::define<XInputMapping>("pix.input.gamepad.mappings.XInputMapping")
                                     .extends<PixGamepadMapping>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(XInputMapping)

void XInputMapping::initValues() {
    leftStick = XInputID::LEFT_ANALOG_STICK;
    rightStick = XInputID::RIGHT_ANALOG_STICK;
}

int XInputMapping::getID(int rawID) {
    using ID = PixGamepadInputID;
    using R = XInputID;
    switch (rawID) {
        case R::A:
            return ID::A;
        case R::B:
            return ID::B;
        case R::X:
            return ID::X;
        case R::Y:
            return ID::Y;
        case R::BACK:
            return ID::BACK;
        case R::GUIDE:
            return ID::GUIDE;
        case R::START:
            return ID::START;
        case R::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case R::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case R::LB:
            return ID::LEFT_SHOULDER;
        case R::RB:
            return ID::RIGHT_SHOULDER;
        case R::DPAD_UP:
            return ID::DPAD_UP;
        case R::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case R::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case R::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        case R::LEFT_TRIGGER:
            return ID::LEFT_TRIGGER;
        case R::RIGHT_TRIGGER:
            return ID::RIGHT_TRIGGER;
        default:
            break;
    }
    if (leftStick) {
        if (rawID == leftStick->rawUp) return ID::LEFT_STICK_DIGITAL_UP;
        if (rawID == leftStick->rawDown) return ID::LEFT_STICK_DIGITAL_DOWN;
        if (rawID == leftStick->rawLeft) return ID::LEFT_STICK_DIGITAL_LEFT;
        if (rawID == leftStick->rawRight) return ID::LEFT_STICK_DIGITAL_RIGHT;
    }
    if (rightStick) {
        if (rawID == rightStick->rawUp) return ID::RIGHT_STICK_DIGITAL_UP;
        if (rawID == rightStick->rawDown) return ID::RIGHT_STICK_DIGITAL_DOWN;
        if (rawID == rightStick->rawLeft) return ID::RIGHT_STICK_DIGITAL_LEFT;
        if (rawID == rightStick->rawRight) return ID::RIGHT_STICK_DIGITAL_RIGHT;
    }
    return -1;
}

int XInputMapping::getRawID(int id) {
    using ID = PixGamepadInputID;
    using R = XInputID;
    const auto& l = R::LEFT_ANALOG_STICK;
    const auto& r = R::RIGHT_ANALOG_STICK;
    switch (id) {
        case ID::A:
            return R::A;
        case ID::B:
            return R::B;
        case ID::X:
            return R::X;
        case ID::Y:
            return R::Y;
        case ID::BACK:
            return R::BACK;
        case ID::START:
            return R::START;
        case ID::LEFT_STICK_CLICK:
            return R::LEFT_STICK_CLICK;
        case ID::RIGHT_STICK_CLICK:
            return R::RIGHT_STICK_CLICK;
        case ID::LEFT_SHOULDER:
            return R::LB;
        case ID::RIGHT_SHOULDER:
            return R::RB;
        case ID::DPAD_UP:
            return R::DPAD_UP;
        case ID::DPAD_DOWN:
            return R::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return R::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return R::DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return R::LEFT_TRIGGER;
        case ID::RIGHT_TRIGGER:
            return R::RIGHT_TRIGGER;
        case ID::LEFT_STICK_DIGITAL_UP:
            return l ? l->rawUp : -1;
        case ID::LEFT_STICK_DIGITAL_RIGHT:
            return l ? l->rawRight : -1;
        case ID::LEFT_STICK_DIGITAL_DOWN:
            return l ? l->rawDown : -1;
        case ID::LEFT_STICK_DIGITAL_LEFT:
            return l ? l->rawLeft : -1;
        case ID::RIGHT_STICK_DIGITAL_UP:
            return r ? r->rawUp : -1;
        case ID::RIGHT_STICK_DIGITAL_RIGHT:
            return r ? r->rawRight : -1;
        case ID::RIGHT_STICK_DIGITAL_DOWN:
            return r ? r->rawDown : -1;
        case ID::RIGHT_STICK_DIGITAL_LEFT:
            return r ? r->rawLeft : -1;
        default:
            return -1;
    }
}
