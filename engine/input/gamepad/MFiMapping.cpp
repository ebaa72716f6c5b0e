/*
 * Translates between MFi raw numbers and logical ids. Both lookups search one table first and then
 * try the stick directions, using the descriptors that MFiID builds at start-up. initValues()
 * shares those descriptors, so it has to run after they exist.
 */
#include "MFiMapping.h"

#include "MFiID.h"
#include "PixClass.h"
#include "PixGamepadInputID.h"

const PixClass& MFiMapping::staticClass() {
    static const PixClass& cls = PixClass::define<MFiMapping>("pix.input.gamepad.mappings.MFiMapping")
                                     .extends<PixGamepadMapping>()
                                     .constructor<std::optional<PixGamepadAttachment>>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MFiMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

// The RAW_ONLY flag on the triggers makes their rows one-way: LEFT_TRIGGER leads to raw 4, but raw
// 4 is not turned back into LEFT_TRIGGER by this table.
constexpr Row rows[] = {
    {MFiID::A, ID::A},
    {MFiID::B, ID::B},
    {MFiID::X, ID::X},
    {MFiID::Y, ID::Y},
    {MFiID::BACK, ID::BACK},
    {MFiID::GUIDE, ID::GUIDE},
    {MFiID::START, ID::START},
    {MFiID::LEFT_STICK_CLICK, ID::LEFT_STICK_CLICK},
    {MFiID::RIGHT_STICK_CLICK, ID::RIGHT_STICK_CLICK},
    {MFiID::LB, ID::LEFT_SHOULDER},
    {MFiID::RB, ID::RIGHT_SHOULDER},
    {MFiID::DPAD_UP, ID::DPAD_UP},
    {MFiID::DPAD_DOWN, ID::DPAD_DOWN},
    {MFiID::DPAD_LEFT, ID::DPAD_LEFT},
    {MFiID::DPAD_RIGHT, ID::DPAD_RIGHT},
    {MFiID::LEFT_TRIGGER, ID::LEFT_TRIGGER, Row::RAW_ONLY},
    {MFiID::RIGHT_TRIGGER, ID::RIGHT_TRIGGER, Row::RAW_ONLY},
};
}  // namespace

void MFiMapping::initValues() {
    leftStick = MFiID::LEFT_ANALOG_STICK;
    rightStick = MFiID::RIGHT_ANALOG_STICK;
}

int MFiMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    // Raw 21, the left stick's up direction, has no row and is resolved here.
    return id != -1 ? id : stickDirectionID(rawID);
}

int MFiMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    return raw != -1 ? raw
                     : stickDirectionRaw(id, MFiID::LEFT_ANALOG_STICK.get(), MFiID::RIGHT_ANALOG_STICK.get());
}
