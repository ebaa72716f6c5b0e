/*
 * Translates between Logitech raw numbers and the engine's logical ids. One table serves both
 * directions, and numbers it lacks go on to the stick-direction lookups of the base class. The
 * sticks come from LogitechID's statics, so those must be built before initValues() copies them.
 */
#include "LogitechMapping.h"

#include "LogitechID.h"
#include "PixClass.h"
#include "PixGamepadInputID.h"

const PixClass& LogitechMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<LogitechMapping>("pix.input.gamepad.mappings.LogitechMapping")
            .extends<PixGamepadMapping>()
            .constructor<std::optional<PixGamepadAttachment>>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(LogitechMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// The first four buttons are not in A, B, X, Y order: raw 0 is X, raw 1 is A, raw 2 is B and raw 3
// is Y.
constexpr Row rows[] = {
    {LogitechID::ONE, ID::X},
    {LogitechID::TWO, ID::A},
    {LogitechID::THREE, ID::B},
    {LogitechID::FOUR, ID::Y},
    {LogitechID::FIVE, ID::LEFT_SHOULDER},
    {LogitechID::SIX, ID::RIGHT_SHOULDER},
    {LogitechID::SEVEN, ID::LEFT_TRIGGER},
    {LogitechID::EIGHT, ID::RIGHT_TRIGGER},
    {LogitechID::NINE, ID::BACK},
    {LogitechID::TEN, ID::START},
    {LogitechID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {LogitechID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {LogitechID::DPAD_UP, ID::DPAD_UP},
    {LogitechID::DPAD_DOWN, ID::DPAD_DOWN},
    {LogitechID::DPAD_LEFT, ID::DPAD_LEFT},
    {LogitechID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {LogitechID::LOGITECH, ID::GUIDE},
};
}  // namespace

void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK;
    rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

int LogitechMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    // Only -1 means a miss. A test for negative numbers would be wrong in getRawID(), where GUIDE
    // rightly gives -5.
    return id != -1 ? id : stickDirectionID(rawID);
}

int LogitechMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    return raw != -1 ? raw
                     : stickDirectionRaw(id, LogitechID::LEFT_ANALOG_STICK.get(),
                                         LogitechID::RIGHT_ANALOG_STICK.get());
}

// Keyed by logical id, not raw number: raw 1 becomes A, whose label is "2".
std::optional<std::string> LogitechMapping::getInputLabel(int id) {
    return labelFrom(
        {
            {ID::X, "1"},
            {ID::A, "2"},
            {ID::B, "3"},
            {ID::Y, "4"},
            {ID::LEFT_SHOULDER, "5"},
            {ID::RIGHT_SHOULDER, "6"},
            {ID::LEFT_TRIGGER, "7"},
            {ID::RIGHT_TRIGGER, "8"},
            {ID::BACK, "9"},
            {ID::START, "10"},
            {ID::GUIDE, "logitech"},
        },
        id);
}
