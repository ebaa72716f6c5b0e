/*
 * Translates between the pad's raw ids and the engine's logical ids with one table read in both
 * directions, and falls back to the stick descriptors for ids the table lacks. Labels are looked
 * up by logical id, after translation. The sticks come from SwitchProID, whose start-up must have
 * run before initValues copies them.
 */
#include "SwitchProMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "SwitchProID.h"

const PixClass& SwitchProMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<SwitchProMapping>("pix.input.gamepad.mappings.SwitchProMapping")
            .extends<PixGamepadMapping>()
            .constructor<std::optional<PixGamepadAttachment>>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(SwitchProMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// Face buttons are matched by place, not by letter: raw B (6) becomes logical A, and raw A (7)
// becomes logical B.
constexpr Row rows[] = {
    {SwitchProID::ZL, ID::LEFT_TRIGGER},
    {SwitchProID::ZR, ID::RIGHT_TRIGGER},
    {SwitchProID::B, ID::A},
    {SwitchProID::A, ID::B},
    {SwitchProID::Y, ID::X},
    {SwitchProID::X, ID::Y},
    {SwitchProID::MINUS, ID::BACK},
    {SwitchProID::HOME, ID::GUIDE},
    {SwitchProID::PLUS, ID::START},
    {SwitchProID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {SwitchProID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {SwitchProID::L, ID::LEFT_SHOULDER},
    {SwitchProID::R, ID::RIGHT_SHOULDER},
    {SwitchProID::DPAD_UP, ID::DPAD_UP},
    {SwitchProID::DPAD_DOWN, ID::DPAD_DOWN},
    {SwitchProID::DPAD_LEFT, ID::DPAD_LEFT},
    {SwitchProID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {SwitchProID::CAPTURE, ID::EXTRA_0},
};
}  // namespace

void SwitchProMapping::initValues() {
    leftStick = SwitchProID::LEFT_ANALOG_STICK;
    rightStick = SwitchProID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
}

int SwitchProMapping::getID(int rawID) {
    // The table answers -1 for an id it lacks. Raw 22, the left stick's up direction, has no row
    // and so goes on to the stick lookup.
    int id = idInTable(rows, rawID);
    return id != -1 ? id : stickDirectionID(rawID);
}

int SwitchProMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    return raw != -1 ? raw
                     : stickDirectionRaw(id, SwitchProID::LEFT_ANALOG_STICK.get(),
                                         SwitchProID::RIGHT_ANALOG_STICK.get());
}

std::optional<std::string> SwitchProMapping::getInputLabel(int id) {
    // Keys are logical ids, so the letters cross back: raw B becomes logical A, and logical A is
    // labelled "b", the letter printed on the button.
    return labelFrom(
        {
            {ID::LEFT_TRIGGER, "zl"},
            {ID::RIGHT_TRIGGER, "zr"},
            {ID::A, "b"},
            {ID::B, "a"},
            {ID::X, "y"},
            {ID::Y, "x"},
            {ID::LEFT_SHOULDER, "l"},
            {ID::RIGHT_SHOULDER, "r"},
            {ID::BACK, "minus"},
            {ID::START, "plus"},
            {ID::GUIDE, "home"},
            {ID::EXTRA_0, "capture"},
        },
        id);
}
