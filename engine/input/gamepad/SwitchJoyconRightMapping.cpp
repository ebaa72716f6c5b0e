/*
 * Translates the controls of a single right Joy-Con in both directions and gives them their own
 * labels. As the stick is stored as the left one, its directions come out as left-stick ids.
 */
#include "SwitchJoyconRightMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "SwitchJoyconRightID.h"

const PixClass& SwitchJoyconRightMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<SwitchJoyconRightMapping>("pix.input.gamepad.mappings.SwitchJoyconRightMapping")
            .extends<PixGamepadMapping>()
            .constructor<std::optional<PixGamepadAttachment>>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(SwitchJoyconRightMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// X and B are crossed on purpose: raw 7 is the button X but gives the logical B. Raw 6 to 9 thus
// yield A, B, X, Y in order, as on the left Joy-Con.
constexpr Row rows[] = {
    {SwitchJoyconRightID::ZR, ID::RIGHT_TRIGGER},
    {SwitchJoyconRightID::A, ID::A},
    {SwitchJoyconRightID::X, ID::B},
    {SwitchJoyconRightID::B, ID::X},
    {SwitchJoyconRightID::Y, ID::Y},
    {SwitchJoyconRightID::R, ID::EXTRA_0},
    {SwitchJoyconRightID::HOME, ID::GUIDE},
    {SwitchJoyconRightID::PLUS, ID::START},
    {SwitchJoyconRightID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {SwitchJoyconRightID::SL, ID::LEFT_SHOULDER},
    {SwitchJoyconRightID::SR, ID::RIGHT_SHOULDER},
};
}  // namespace

void SwitchJoyconRightMapping::initValues() {
    leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

int SwitchJoyconRightMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    // The table has no rows for stick directions, so those raw ids reach the fallback, which needs
    // leftStick to be set by initValues.
    return id != -1 ? id : stickDirectionID(rawID);
}

int SwitchJoyconRightMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    return raw != -1 ? raw : stickDirectionRaw(id, SwitchJoyconRightID::LEFT_ANALOG_STICK.get(), nullptr);
}

std::optional<std::string> SwitchJoyconRightMapping::getInputLabel(int id) {
    // The labels follow the Joy-Con's own button names, so logical B reads "x" and X reads "b",
    // undoing the crossing in the table. Without these entries the default names would show the
    // wrong letter.
    return labelFrom(
        {
            {ID::A, "a"},
            {ID::B, "x"},
            {ID::X, "b"},
            {ID::Y, "y"},
            {ID::LEFT_SHOULDER, "sl"},
            {ID::RIGHT_SHOULDER, "sr"},
            {ID::START, "plus"},
            {ID::GUIDE, "home"},
            {ID::RIGHT_TRIGGER, "zr"},
            {ID::EXTRA_0, "r"},
        },
        id);
}
