/*
 * Supplies the defaults and the shared lookups that the per-model gamepad mappings build on.
 * Construction goes through init, which settles the attachment and then calls initValues, where a
 * model sets its sticks and flags. The Joy-Con mappings search a constant table with idInTable or
 * rawInTable and turn to the stick direction helpers when the table has no match. Labels pass
 * through labelFrom to the default names here, which are given only for ids that the model's own
 * getRawID can translate. In the integer lookups -1 means no match.
 */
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
            .field("manufacturer", &PixGamepadMapping::manufacturer)
            .constructor<std::optional<PixGamepadAttachment>>()
            .method("initValues", &PixGamepadMapping::initValues)
            .method("getAnalogStick", &PixGamepadMapping::getAnalogStick)
            .method("getID", &PixGamepadMapping::getID)
            .method("getRawID", &PixGamepadMapping::getRawID)
            .method("isAxisFlipped", &PixGamepadMapping::isAxisFlipped)
            .method("isAxisForMotion", &PixGamepadMapping::isAxisForMotion)
            .method("set_attachment", &PixGamepadMapping::set_attachment)
            .method("getInputLabel", &PixGamepadMapping::getInputLabel)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadMapping)

void PixGamepadMapping::init(std::optional<PixGamepadAttachment> Attachment) {
    // These defaults are restored before anything virtual runs, so values from an earlier init do
    // not carry over. The sticks and the manufacturer are not reset here.
    attachment = PixGamepadAttachment::NONE;
    supportsMotion = supportsPointer = false;
    // This comes before initValues so that an override of initValues can already read the chosen
    // attachment. With no argument the setter is not called and the attachment stays NONE.
    if (Attachment) set_attachment(*Attachment);
    // The virtual call sits here and not in a constructor, because during base construction it
    // would run the empty base version instead of the model's.
    initValues();
}

void PixGamepadMapping::initValues() {}

int PixGamepadMapping::getID(int) { return -1; }

// getInputLabel tests this result, so a mapping that leaves getRawID as it is gets no default
// labels.
int PixGamepadMapping::getRawID(int) { return -1; }

bool PixGamepadMapping::isAxisFlipped(int) { return false; }

bool PixGamepadMapping::isAxisForMotion(int) { return false; }

// init stores its argument only through this call, so an override has to store the value itself or
// call this version.
PixGamepadAttachment PixGamepadMapping::set_attachment(PixGamepadAttachment value) {
    attachment = value;
    return value;
}

std::optional<std::string> PixGamepadMapping::getInputLabel(int id) {
    // The call is virtual, so the model decides which ids have a label. The left Joy-Con mapping
    // has no row for BACK, so it gives null there and not "back".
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
        // A mapped id can still end here: EXTRA_0 has no default name, so the Joy-Con mappings
        // label it themselves.
        default:
            return std::nullopt;
    }
}

std::shared_ptr<PixGamepadAnalogStick> PixGamepadMapping::getAnalogStick(int id) const {
    // The result can be null even for a stick id, when initValues set no such stick; both Joy-Con
    // mappings leave rightStick unset.
    if (id == PixGamepadInputID::LEFT_ANALOG_STICK) return leftStick;
    if (id == PixGamepadInputID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

// Scans in table order and the first usable row wins, so order matters if a raw id appears twice.
// In the left Joy-Con table raw 6 gives A.
int PixGamepadMapping::idInTable(Rows rows, int rawID) {
    for (const Row& r : rows)
        if (r.use != Row::RAW_ONLY && r.raw == rawID) return r.id;
    return -1;
}

// The reverse scan, again first match wins. Two raw controls can share a logical id if one row is
// marked ID_ONLY: both translate to the id, but only the other raw id is reported back.
int PixGamepadMapping::rawInTable(Rows rows, int id) {
    for (const Row& r : rows)
        if (r.use != Row::ID_ONLY && r.id == id) return r.raw;
    return -1;
}

// Reads the mapping's own stick members, so it finds nothing until initValues has set them. For a
// left stick whose rawUp is 22, raw id 22 gives LEFT_STICK_DIGITAL_UP.
int PixGamepadMapping::stickDirectionID(int rawID) const {
    using ID = PixGamepadInputID;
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

// Being static, it works from the descriptors passed in and not from leftStick and rightStick. The
// pointers are only read during the call, and ownership stays with the caller.
int PixGamepadMapping::stickDirectionRaw(int id, const PixGamepadAnalogStick* l,
                                         const PixGamepadAnalogStick* r) {
    using ID = PixGamepadInputID;
    switch (id) {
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

std::optional<std::string> PixGamepadMapping::labelFrom(Labels labels, int id) {
    // A label found here is returned without asking getRawID, so the list should name only ids the
    // model maps.
    for (const Label& l : labels)
        if (l.id == id) return std::string(l.text);
    // The qualified name switches off virtual dispatch. A plain call would re-enter the model's
    // override, which calls labelFrom again, and never end.
    return PixGamepadMapping::getInputLabel(id);
}
