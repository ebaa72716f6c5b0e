/*
 * Translates between PS4 raw numbers and logical ids through one table, then through the stick
 * directions for numbers it lacks. It also declares motion and pointer support. PS4ID's
 * descriptors have to be built before initValues() shares them.
 */
#include "PS4Mapping.h"

#include "PS4ID.h"
#include "PixClass.h"
#include "PixGamepadInputID.h"

const PixClass& PS4Mapping::staticClass() {
    static const PixClass& cls = PixClass::define<PS4Mapping>("pix.input.gamepad.mappings.PS4Mapping")
                                     .extends<PixGamepadMapping>()
                                     .constructor<std::optional<PixGamepadAttachment>>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PS4Mapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// L2 and R2 are RAW_ONLY: LEFT_TRIGGER leads to raw 4, but the table does not turn raw 4 back into
// LEFT_TRIGGER.
constexpr Row rows[] = {
    {PS4ID::X, ID::A},
    {PS4ID::CIRCLE, ID::B},
    {PS4ID::SQUARE, ID::X},
    {PS4ID::TRIANGLE, ID::Y},
    {PS4ID::SHARE, ID::BACK},
    {PS4ID::PS, ID::GUIDE},
    {PS4ID::OPTIONS, ID::START},
    {PS4ID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {PS4ID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {PS4ID::L1, ID::LEFT_SHOULDER},
    {PS4ID::R1, ID::RIGHT_SHOULDER},
    {PS4ID::DPAD_UP, ID::DPAD_UP},
    {PS4ID::DPAD_DOWN, ID::DPAD_DOWN},
    {PS4ID::DPAD_LEFT, ID::DPAD_LEFT},
    {PS4ID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {PS4ID::L2, ID::LEFT_TRIGGER, Row::RAW_ONLY},
    {PS4ID::R2, ID::RIGHT_TRIGGER, Row::RAW_ONLY},
};
}  // namespace

void PS4Mapping::initValues() {
    leftStick = PS4ID::LEFT_ANALOG_STICK;
    rightStick = PS4ID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
    supportsPointer = true;
}

int PS4Mapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    // Raw 22 is in no row and is resolved as the left stick's up direction.
    return id != -1 ? id : stickDirectionID(rawID);
}

int PS4Mapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    // Reads the statics directly instead of leftStick and rightStick, so the answer does not
    // change if those members are reassigned.
    return raw != -1 ? raw
                     : stickDirectionRaw(id, PS4ID::LEFT_ANALOG_STICK.get(), PS4ID::RIGHT_ANALOG_STICK.get());
}

// The label "x" belongs to logical A, while logical X is "square": the keys are positions, the
// texts are what is printed on the pad.
std::optional<std::string> PS4Mapping::getInputLabel(int id) {
    return labelFrom(
        {
            {ID::A, "x"},
            {ID::B, "circle"},
            {ID::X, "square"},
            {ID::Y, "triangle"},
            {ID::LEFT_SHOULDER, "l1"},
            {ID::RIGHT_SHOULDER, "r1"},
            {ID::BACK, "share"},
            {ID::START, "options"},
            {ID::GUIDE, "ps"},
            {ID::LEFT_TRIGGER, "l2"},
            {ID::RIGHT_TRIGGER, "r2"},
        },
        id);
}
