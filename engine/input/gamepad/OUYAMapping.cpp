/*
 * Translates between OUYA raw numbers and logical ids through one table, with the stick directions
 * as second choice. The descriptors come from OUYAID's statics, which must be built before
 * initValues() copies them.
 */
#include "OUYAMapping.h"

#include "OUYAID.h"
#include "PixClass.h"
#include "PixGamepadInputID.h"

const PixClass& OUYAMapping::staticClass() {
    static const PixClass& cls = PixClass::define<OUYAMapping>("pix.input.gamepad.mappings.OUYAMapping")
                                     .extends<PixGamepadMapping>()
                                     .constructor<std::optional<PixGamepadAttachment>>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(OUYAMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// The letters do not line up with the logical names: the pad's O is A and its A is B. The trigger
// rows carry no RAW_ONLY flag, so raw 4 also reads back as LEFT_TRIGGER.
constexpr Row rows[] = {
    {OUYAID::O, ID::A},
    {OUYAID::A, ID::B},
    {OUYAID::U, ID::X},
    {OUYAID::Y, ID::Y},
    {OUYAID::LB, ID::LEFT_SHOULDER},
    {OUYAID::RB, ID::RIGHT_SHOULDER},
    {OUYAID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {OUYAID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {OUYAID::HOME, ID::GUIDE},
    {OUYAID::LEFT_TRIGGER, ID::LEFT_TRIGGER},
    {OUYAID::RIGHT_TRIGGER, ID::RIGHT_TRIGGER},
    {OUYAID::DPAD_UP, ID::DPAD_UP},
    {OUYAID::DPAD_DOWN, ID::DPAD_DOWN},
    {OUYAID::DPAD_LEFT, ID::DPAD_LEFT},
    {OUYAID::DPAD_RIGHT, ID::DPAD_RIGHT},
};
}  // namespace

void OUYAMapping::initValues() {
    leftStick = OUYAID::LEFT_ANALOG_STICK;
    rightStick = OUYAID::RIGHT_ANALOG_STICK;
}

int OUYAMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    return id != -1 ? id : stickDirectionID(rawID);
}

int OUYAMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    // BACK and START have no row, so they reach the stick lookup too.
    return raw != -1
               ? raw
               : stickDirectionRaw(id, OUYAID::LEFT_ANALOG_STICK.get(), OUYAID::RIGHT_ANALOG_STICK.get());
}

// Labels follow the pad's lettering: raw 7 becomes B and is shown as "a".
std::optional<std::string> OUYAMapping::getInputLabel(int id) {
    return labelFrom(
        {
            {ID::A, "o"},
            {ID::B, "a"},
            {ID::X, "u"},
            {ID::Y, "y"},
            {ID::GUIDE, "home"},
        },
        id);
}
