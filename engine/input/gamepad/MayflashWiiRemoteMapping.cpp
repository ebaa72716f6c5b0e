/*
 * Translates Mayflash raw numbers to logical ids and back with one table per attachment. getID()
 * and getRawID() pick the table from the current attachment, while set_attachment() swaps the
 * stick descriptors to match. Labels come from the Wii remote's own mapping, since they depend on
 * the logical id and not on the adapter's numbers.
 */
#include "MayflashWiiRemoteMapping.h"

#include "MayflashWiiRemoteID.h"
#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "WiiRemoteMapping.h"

const PixClass& MayflashWiiRemoteMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<MayflashWiiRemoteMapping>("pix.input.gamepad.mappings.MayflashWiiRemoteMapping")
            .extends<PixGamepadMapping>()
            .constructor<std::optional<PixGamepadAttachment>>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(MayflashWiiRemoteMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;
using W = MayflashWiiRemoteID;

// The d-pad rows cover the directions 22 to 25 of REMOTE_DPAD, so this layout needs no separate
// stick lookup.
constexpr Row defaultRows[] = {
    {W::REMOTE_A, ID::A},
    {W::REMOTE_B, ID::B},
    {W::REMOTE_ONE, ID::X},
    {W::REMOTE_TWO, ID::Y},
    {W::REMOTE_MINUS, ID::BACK},
    {W::REMOTE_PLUS, ID::START},
    {W::REMOTE_HOME, ID::GUIDE},
    {W::REMOTE_DPAD_UP, ID::DPAD_UP},
    {W::REMOTE_DPAD_DOWN, ID::DPAD_DOWN},
    {W::REMOTE_DPAD_LEFT, ID::DPAD_LEFT},
    {W::REMOTE_DPAD_RIGHT, ID::DPAD_RIGHT},
};

// The pointer rows are RAW_ONLY: POINTER_X leads to axis 2 and POINTER_Y to axis 3, without those
// axis numbers being read back as buttons.
constexpr Row nunchukRows[] = {
    {W::NUNCHUK_A, ID::A},
    {W::NUNCHUK_B, ID::B},
    {W::NUNCHUK_ONE, ID::X},
    {W::NUNCHUK_TWO, ID::Y},
    {W::NUNCHUK_C, ID::LEFT_SHOULDER},
    {W::NUNCHUK_Z, ID::LEFT_TRIGGER},
    {W::NUNCHUK_MINUS, ID::BACK},
    {W::NUNCHUK_PLUS, ID::START},
    {W::NUNCHUK_HOME, ID::GUIDE},
    {W::NUNCHUK_DPAD_UP, ID::DPAD_UP},
    {W::NUNCHUK_DPAD_DOWN, ID::DPAD_DOWN},
    {W::NUNCHUK_DPAD_LEFT, ID::DPAD_LEFT},
    {W::NUNCHUK_DPAD_RIGHT, ID::DPAD_RIGHT},
    {W::NUNCHUK_POINTER_X, ID::POINTER_X, Row::RAW_ONLY},
    {W::NUNCHUK_POINTER_Y, ID::POINTER_Y, Row::RAW_ONLY},
};

// The adapter gives the Classic Controller's 1 and 2 no index: EXTRA_0 and
// EXTRA_1 are not mapped.
constexpr Row classicRows[] = {
    {W::CLASSIC_B, ID::A},
    {W::CLASSIC_A, ID::B},
    {W::CLASSIC_Y, ID::X},
    {W::CLASSIC_X, ID::Y},
    {W::CLASSIC_ZL, ID::LEFT_SHOULDER},
    {W::CLASSIC_ZR, ID::RIGHT_SHOULDER},
    {W::CLASSIC_L, ID::LEFT_TRIGGER},
    {W::CLASSIC_R, ID::RIGHT_TRIGGER},
    {W::CLASSIC_SELECT, ID::BACK},
    {W::CLASSIC_START, ID::START},
    {W::CLASSIC_HOME, ID::GUIDE},
    {W::CLASSIC_DPAD_UP, ID::DPAD_UP},
    {W::CLASSIC_DPAD_DOWN, ID::DPAD_DOWN},
    {W::CLASSIC_DPAD_LEFT, ID::DPAD_LEFT},
    {W::CLASSIC_DPAD_RIGHT, ID::DPAD_RIGHT},
};
}  // namespace

// Sets no sticks, unlike the mappings with a fixed layout: here they depend on the attachment and
// are assigned in set_attachment().
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

int MayflashWiiRemoteMapping::getID(int rawID) {
    // Raw 14 shows why the attachment matters: it is Z with a Nunchuk and gives LEFT_TRIGGER, but
    // ZL on a Classic Controller and gives LEFT_SHOULDER.
    switch (attachment) {
        case PixGamepadAttachment::WII_NUNCHUCK:
            return getIDNunchuk(rawID);
        case PixGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getIDClassicController(rawID);
        // Any other attachment value is treated as the bare remote, as in getRawID() and
        // set_attachment().
        default:
            return getIDDefault(rawID);
    }
}

int MayflashWiiRemoteMapping::getRawID(int id) {
    switch (attachment) {
        case PixGamepadAttachment::WII_NUNCHUCK:
            return getRawNunchuk(id);
        case PixGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getRawClassicController(id);
        default:
            return getRawDefault(id);
    }
}

int MayflashWiiRemoteMapping::getIDDefault(int rawID) { return idInTable(defaultRows, rawID); }

int MayflashWiiRemoteMapping::getIDNunchuk(int rawID) { return idInTable(nunchukRows, rawID); }

// Face buttons are matched by position, not by letter: raw 10 is the controller's B and gives A.
// Stick directions, such as 26 for left stick up, are not in the table and take the second lookup.
int MayflashWiiRemoteMapping::getIDClassicController(int rawID) {
    int id = idInTable(classicRows, rawID);
    return id != -1 ? id : stickDirectionID(rawID);
}

int MayflashWiiRemoteMapping::getRawDefault(int id) { return rawInTable(defaultRows, id); }

int MayflashWiiRemoteMapping::getRawNunchuk(int id) {
    int raw = rawInTable(nunchukRows, id);
    // Ids past the last left-stick direction end here, with -1 if the table had no row. The call
    // below passes null for the right stick, so it is left only with ids up to
    // LEFT_STICK_DIGITAL_LEFT.
    if (raw != -1 || id > ID::LEFT_STICK_DIGITAL_LEFT) return raw;
    return stickDirectionRaw(id, W::LEFT_ANALOG_STICK.get(), nullptr);
}

int MayflashWiiRemoteMapping::getRawClassicController(int id) {
    int raw = rawInTable(classicRows, id);
    return raw != -1 ? raw : stickDirectionRaw(id, W::LEFT_ANALOG_STICK.get(), W::RIGHT_ANALOG_STICK.get());
}

PixGamepadAttachment MayflashWiiRemoteMapping::set_attachment(PixGamepadAttachment value) {
    // The sticks are in place before the base setter runs. A Nunchuk adds one stick, so the right
    // one is cleared in case a Classic Controller was attached before.
    switch (value) {
        case PixGamepadAttachment::WII_NUNCHUCK:
            leftStick = W::LEFT_ANALOG_STICK;
            rightStick = nullptr;
            break;
        case PixGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = W::LEFT_ANALOG_STICK;
            rightStick = W::RIGHT_ANALOG_STICK;
            break;
        default:
            leftStick = W::REMOTE_DPAD;
            rightStick = nullptr;
            break;
    }
    return PixGamepadMapping::set_attachment(value);
}

std::optional<std::string> MayflashWiiRemoteMapping::getInputLabel(int id) {
    // An empty result means there is no Wii label for this id and attachment, and the base class's
    // label is used.
    if (auto label = WiiRemoteMapping::getWiiInputLabel(id, attachment)) return label;
    return PixGamepadMapping::getInputLabel(id);
}
