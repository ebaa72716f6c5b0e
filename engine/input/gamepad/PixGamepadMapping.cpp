#include "PixGamepadMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"

const PixClass& PixGamepadMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadMapping>("pix.input.gamepad.mappings.PixGamepadMapping")
            .field("supportsMotion", &PixGamepadMapping::supportsMotion)
            .field("supportsPointer", &PixGamepadMapping::supportsPointer)
            .field("leftStick", &PixGamepadMapping::leftStick)
            .field("rightStick", &PixGamepadMapping::rightStick)
            .field("attachment", &PixGamepadMapping::attachment, &PixGamepadMapping::set_attachment)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadMapping)

void PixGamepadMapping::init(std::optional<PixGamepadAttachment> Attachment) {
    attachment = PixGamepadAttachment::NONE;
    supportsMotion = supportsPointer = false;
    if (Attachment) set_attachment(*Attachment);
    initValues();
}

void PixGamepadMapping::initValues() {}

int PixGamepadMapping::getID(int) { return -1; }

int PixGamepadMapping::getRawID(int) { return -1; }

bool PixGamepadMapping::isAxisFlipped(int) { return false; }

bool PixGamepadMapping::isAxisForMotion(int) { return false; }

PixGamepadAttachment PixGamepadMapping::set_attachment(PixGamepadAttachment value) {
    attachment = value;
    return value;
}

std::optional<std::string> PixGamepadMapping::getInputLabel(int id) {
    if (getRawID(id) == -1) return std::nullopt;
    using ID = PixGamepadInputID;
    switch (id) {
        case ID::A:
            return "a";
        case ID::B:
            return "b";
        case ID::X:
            return "x";
        case ID::Y:
            return "y";
        case ID::LEFT_SHOULDER:
            return "lb";
        case ID::RIGHT_SHOULDER:
            return "rb";
        case ID::BACK:
            return "back";
        case ID::START:
            return "start";
        case ID::LEFT_STICK_CLICK:
            return "ls-click";
        case ID::RIGHT_STICK_CLICK:
            return "rs-click";
        case ID::GUIDE:
            return "guide";
        case ID::DPAD_UP:
            return "up";
        case ID::DPAD_DOWN:
            return "down";
        case ID::DPAD_LEFT:
            return "left";
        case ID::DPAD_RIGHT:
            return "right";
        case ID::LEFT_TRIGGER_BUTTON:
            return "l2-click";
        case ID::RIGHT_TRIGGER_BUTTON:
            return "r2-click";
        case ID::LEFT_TRIGGER:
            return "lt";
        case ID::RIGHT_TRIGGER:
            return "rt";
        case ID::LEFT_ANALOG_STICK:
            return "ls";
        case ID::RIGHT_ANALOG_STICK:
            return "rs";
        case ID::DPAD:
            return "dpad";
        case ID::LEFT_STICK_DIGITAL_UP:
            return "ls-up";
        case ID::LEFT_STICK_DIGITAL_RIGHT:
            return "ls-right";
        case ID::LEFT_STICK_DIGITAL_DOWN:
            return "ls-down";
        case ID::LEFT_STICK_DIGITAL_LEFT:
            return "ls-left";
        case ID::RIGHT_STICK_DIGITAL_UP:
            return "rs-up";
        case ID::RIGHT_STICK_DIGITAL_RIGHT:
            return "rs-right";
        case ID::RIGHT_STICK_DIGITAL_DOWN:
            return "rs-down";
        case ID::RIGHT_STICK_DIGITAL_LEFT:
            return "rs-left";
        default:
            return std::nullopt;
    }
}

std::shared_ptr<PixGamepadAnalogStick> PixGamepadMapping::getAnalogStick(int id) const {
    if (id == PixGamepadInputID::LEFT_ANALOG_STICK) return leftStick;
    if (id == PixGamepadInputID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}
