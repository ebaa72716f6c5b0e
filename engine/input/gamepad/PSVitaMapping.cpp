/*
 * Translates between raw and logical ids with a single table read both ways, and falls back to the
 * stick directions when the table has no row.
 */
#include "PSVitaMapping.h"

#include "PSVitaID.h"
#include "PixClass.h"
#include "PixGamepadInputID.h"

const PixClass& PSVitaMapping::staticClass() {
    static const PixClass& cls = PixClass::define<PSVitaMapping>("pix.input.gamepad.mappings.PSVitaMapping")
                                     .extends<PixGamepadMapping>()
                                     .constructor<std::optional<PixGamepadAttachment>>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PSVitaMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;

constexpr Row rows[] = {
    {PSVitaID::X, ID::A},
    {PSVitaID::CIRCLE, ID::B},
    {PSVitaID::SQUARE, ID::X},
    {PSVitaID::TRIANGLE, ID::Y},
    {PSVitaID::SELECT, ID::BACK},
    {PSVitaID::START, ID::START},
    {PSVitaID::L, ID::LEFT_SHOULDER},
    {PSVitaID::R, ID::RIGHT_SHOULDER},
    {PSVitaID::DPAD_UP, ID::DPAD_UP},
    {PSVitaID::DPAD_DOWN, ID::DPAD_DOWN},
    {PSVitaID::DPAD_LEFT, ID::DPAD_LEFT},
    {PSVitaID::DPAD_RIGHT, ID::DPAD_RIGHT},
};
}  // namespace

void PSVitaMapping::initValues() {
    // The pointers are copied, not the descriptors, so a threshold or mode changed on this stick
    // changes it for every mapping that uses the same descriptor.
    leftStick = PSVitaID::LEFT_ANALOG_STICK;
    rightStick = PSVitaID::RIGHT_ANALOG_STICK;
}

int PSVitaMapping::getID(int rawID) {
    int id = idInTable(rows, rawID);
    // Raw 7 finds its row and gives ID::B; raw 21, the left stick's up direction, has no row and
    // goes on to stickDirectionID.
    return id != -1 ? id : stickDirectionID(rawID);
}

int PSVitaMapping::getRawID(int id) {
    int raw = rawInTable(rows, id);
    return raw != -1
               ? raw
               : stickDirectionRaw(id, PSVitaID::LEFT_ANALOG_STICK.get(), PSVitaID::RIGHT_ANALOG_STICK.get());
}

// Axes 1 and 3 are the y axes of the left and right stick, so a polled 0.5 there is used as -0.5.
bool PSVitaMapping::isAxisFlipped(int axisID) { return axisID == 1 || axisID == 3; }

std::optional<std::string> PSVitaMapping::getInputLabel(int id) {
    return labelFrom(
        {
            {ID::A, "x"},
            {ID::B, "circle"},
            {ID::X, "square"},
            {ID::Y, "triangle"},
            {ID::LEFT_SHOULDER, "l1"},
            {ID::RIGHT_SHOULDER, "r1"},
            {ID::BACK, "select"},
            {ID::LEFT_TRIGGER, "l2"},
            {ID::RIGHT_TRIGGER, "r2"},
        },
        id);
}
