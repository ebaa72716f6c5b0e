/*
 * Translates XInput raw ids to logical ids and back through a single table, with the stick
 * descriptors as the second source in both directions. It overrides no label method, so labels
 * come from the base class. initValues copies the sticks, which must already have been built by
 * XInputID's start-up.
 */
#include "XInputMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "XInputID.h"

const PixClass& XInputMapping::staticClass() {
    static const PixClass& cls = PixClass::define<XInputMapping>("pix.input.gamepad.mappings.XInputMapping")
                                     .extends<PixGamepadMapping>()
                                     .constructor<std::optional<PixGamepadAttachment>>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(XInputMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// Letters and places agree on these pads, so A, B, X and Y map straight across.
constexpr Row rows[] = {
    {XInputID::A, ID::A},
    {XInputID::B, ID::B},
    {XInputID::X, ID::X},
    {XInputID::Y, ID::Y},
    {XInputID::BACK, ID::BACK},
    {XInputID::GUIDE, ID::GUIDE, Row::ID_ONLY},
    {XInputID::START, ID::START},
    {XInputID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {XInputID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {XInputID::LB, ID::LEFT_SHOULDER},
    {XInputID::RB, ID::RIGHT_SHOULDER},
    {XInputID::DPAD_UP, ID::DPAD_UP},
    {XInputID::DPAD_DOWN, ID::DPAD_DOWN},
    {XInputID::DPAD_LEFT, ID::DPAD_LEFT},
    {XInputID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {XInputID::LEFT_TRIGGER, ID::LEFT_TRIGGER},
    {XInputID::RIGHT_TRIGGER, ID::RIGHT_TRIGGER},
};
}  // namespace

void XInputMapping::initValues() {
    leftStick = XInputID::LEFT_ANALOG_STICK;
    rightStick = XInputID::RIGHT_ANALOG_STICK;
}

int XInputMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    // -1 means no row matched; stick directions such as raw 21 are left to the stick lookup.
    return id != -1 ? id : stickDirectionID(rawID);
}

int XInputMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    // The descriptors are read from XInputID here, not from leftStick and rightStick, so replacing
    // those fields does not alter this answer.
    return raw != -1
               ? raw
               : stickDirectionRaw(id, XInputID::LEFT_ANALOG_STICK.get(), XInputID::RIGHT_ANALOG_STICK.get());
}
