/*
 * Translates the controls of a single left Joy-Con in both directions and gives them their own
 * labels. Each lookup tries the constant table first and then the directions of the one stick.
 */
#include "SwitchJoyconLeftMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "SwitchJoyconLeftID.h"

const PixClass& SwitchJoyconLeftMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<SwitchJoyconLeftMapping>("pix.input.gamepad.mappings.SwitchJoyconLeftMapping")
            .extends<PixGamepadMapping>()
            .constructor<std::optional<PixGamepadAttachment>>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(SwitchJoyconLeftMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// Every row works both ways and no raw or logical id repeats, so the two lookups undo each other:
// raw 6 gives A and A gives 6. CAPTURE has no row, so raw 21 gives -1.
constexpr Row rows[] = {
    {SwitchJoyconLeftID::ZL, ID::LEFT_TRIGGER},
    {SwitchJoyconLeftID::DOWN, ID::A},
    {SwitchJoyconLeftID::RIGHT, ID::B},
    {SwitchJoyconLeftID::LEFT, ID::X},
    {SwitchJoyconLeftID::UP, ID::Y},
    {SwitchJoyconLeftID::L, ID::EXTRA_0},
    {SwitchJoyconLeftID::MINUS, ID::START},
    {SwitchJoyconLeftID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {SwitchJoyconLeftID::SL, ID::LEFT_SHOULDER},
    {SwitchJoyconLeftID::SR, ID::RIGHT_SHOULDER},
};
}  // namespace

void SwitchJoyconLeftMapping::initValues() {
    leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

int SwitchJoyconLeftMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    return id != -1 ? id : stickDirectionID(rawID);
}

int SwitchJoyconLeftMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    // The null right stick makes the right-hand direction ids give -1. The left descriptor comes
    // from the static, not from leftStick.
    return raw != -1 ? raw : stickDirectionRaw(id, SwitchJoyconLeftID::LEFT_ANALOG_STICK.get(), nullptr);
}

std::optional<std::string> SwitchJoyconLeftMapping::getInputLabel(int id) {
    // These replace the default names, so A reads "down". LEFT_STICK_CLICK is not listed and falls
    // through to "ls-click".
    return labelFrom(
        {
            {ID::A, "down"},
            {ID::B, "right"},
            {ID::X, "left"},
            {ID::Y, "up"},
            {ID::LEFT_SHOULDER, "sl"},
            {ID::RIGHT_SHOULDER, "sr"},
            {ID::START, "minus"},
            {ID::LEFT_TRIGGER, "zl"},
            {ID::EXTRA_0, "l"},
        },
        id);
}
