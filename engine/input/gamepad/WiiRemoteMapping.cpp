/*
 * Translates raw ids, logical ids and labels for a Wii remote, with one table for each of three
 * attachments. The current attachment picks the table on every call, and set_attachment also swaps
 * the stick descriptors so that sticks and tables agree. A lookup that finds no row gives -1,
 * after which some attachments try the sticks. Labels are tried in the Wii tables first and then
 * in the base class.
 */
#include "WiiRemoteMapping.h"

#include "PixClass.h"
#include "PixGamepadInputID.h"
#include "WiiRemoteID.h"

const PixClass& WiiRemoteMapping::staticClass() {
    static const PixClass& cls =
        PixClass::define<WiiRemoteMapping>("pix.input.gamepad.mappings.WiiRemoteMapping")
            .extends<PixGamepadMapping>()
            .constructor<std::optional<PixGamepadAttachment>>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(WiiRemoteMapping)

namespace {
using ID = PixGamepadInputID;
using Row = PixGamepadMapping::Row;
using W = WiiRemoteID;

// The d-pad directions have rows of their own here, so the bare remote needs no stick lookup.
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
    {W::REMOTE_TILT_PITCH, ID::TILT_PITCH, Row::RAW_ONLY},
    {W::REMOTE_TILT_ROLL, ID::TILT_ROLL, Row::RAW_ONLY},
};

// The Nunchuk's own two buttons, C and Z, become the left shoulder and left trigger; the other
// rows belong to the remote under its new numbers.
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
    {W::NUNCHUK_TILT_PITCH, ID::TILT_PITCH, Row::RAW_ONLY},
    {W::NUNCHUK_TILT_ROLL, ID::TILT_ROLL, Row::RAW_ONLY},
};

// Face buttons cross over by place: CLASSIC_B (10) becomes logical A and CLASSIC_A (9) logical B.
// ZL and ZR take the shoulders, L and R the triggers, and the labels must follow the same pairing.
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
    {W::CLASSIC_ONE, ID::EXTRA_0},
    {W::CLASSIC_TWO, ID::EXTRA_1},
    {W::CLASSIC_DPAD_UP, ID::DPAD_UP},
    {W::CLASSIC_DPAD_DOWN, ID::DPAD_DOWN},
    {W::CLASSIC_DPAD_LEFT, ID::DPAD_LEFT},
    {W::CLASSIC_DPAD_RIGHT, ID::DPAD_RIGHT},
};

// Returns the first match, or null when the id is not listed; that null is what lets getInputLabel
// fall back to the base class.
std::optional<std::string> labelIn(PixGamepadMapping::Labels labels, int id) {
    for (const auto& l : labels)
        if (l.id == id) return std::string(l.text);
    return std::nullopt;
}
}  // namespace

// Sets no sticks: they depend on the attachment and are assigned in set_attachment.
void WiiRemoteMapping::initValues() {
    supportsMotion = true;
    supportsPointer = false;
}

int WiiRemoteMapping::getID(int rawID) {
    // The same number leads to different buttons: raw 9 is logical X on the bare remote, A with a
    // Nunchuk and B on a Classic Controller. An attachment without a case of its own is read as
    // the bare remote.
    switch (attachment) {
        case PixGamepadAttachment::WII_NUNCHUCK:
            return getIDNunchuk(rawID);
        case PixGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getIDClassicController(rawID);
        default:
            return getIDDefault(rawID);
    }
}

int WiiRemoteMapping::getRawID(int id) {
    // Must choose by the same cases as getID, or a translated id would not lead back to the
    // control it came from.
    switch (attachment) {
        case PixGamepadAttachment::WII_NUNCHUCK:
            return getRawNunchuk(id);
        case PixGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getRawClassicController(id);
        default:
            return getRawDefault(id);
    }
}

int WiiRemoteMapping::getIDDefault(int rawID) { return idInTable(defaultRows, rawID); }

int WiiRemoteMapping::getIDNunchuk(int rawID) { return idInTable(nunchukRows, rawID); }

int WiiRemoteMapping::getIDClassicController(int rawID) {
    int id = idInTable(classicRows, rawID);
    // Stick directions have no rows; raw 28, the left stick's up, misses the table and goes to the
    // stick lookup.
    return id != -1 ? id : stickDirectionID(rawID);
}

int WiiRemoteMapping::getRawDefault(int id) { return rawInTable(defaultRows, id); }

int WiiRemoteMapping::getRawNunchuk(int id) {
    int raw = rawInTable(nunchukRows, id);
    // Leans on the numeric order of the logical ids: an id above LEFT_STICK_DIGITAL_LEFT that has
    // no row stays -1. The rest try the left stick alone, as a Nunchuk has no right one.
    if (raw != -1 || id > ID::LEFT_STICK_DIGITAL_LEFT) return raw;
    return stickDirectionRaw(id, W::LEFT_ANALOG_STICK.get(), nullptr);
}

int WiiRemoteMapping::getRawClassicController(int id) {
    int raw = rawInTable(classicRows, id);
    return raw != -1 ? raw : stickDirectionRaw(id, W::LEFT_ANALOG_STICK.get(), W::RIGHT_ANALOG_STICK.get());
}

// Axis 4 is the null axis of both the bare remote and the Nunchuk set, so one test serves both.
bool WiiRemoteMapping::isAxisFlipped(int axisID) { return axisID == W::REMOTE_NULL_AXIS; }

bool WiiRemoteMapping::isAxisForMotion(int axisID) {
    // On a Classic Controller axes 2 and 3 are the right stick; treating them as motion would take
    // that stick for tilt.
    if (attachment == PixGamepadAttachment::WII_CLASSIC_CONTROLLER) return false;
    // Pitch and roll swap numbers between the bare remote and the Nunchuk, but the pair is 2 and 3
    // in both.
    return axisID == 2 || axisID == 3;
}

PixGamepadAttachment WiiRemoteMapping::set_attachment(PixGamepadAttachment value) {
    // The sticks are replaced before the base class is given the new attachment. Each case writes
    // both, since a right stick left over from a Classic Controller would otherwise outlive the
    // change.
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

std::optional<std::string> WiiRemoteMapping::getInputLabel(int id) {
    // Logical A on the bare remote is in no Wii table, for example, so its label comes from the
    // base class.
    if (auto label = getWiiInputLabel(id, attachment)) return label;
    return PixGamepadMapping::getInputLabel(id);
}

std::optional<std::string> WiiRemoteMapping::getLabelDefault(int id) {
    return labelIn(
        {{ID::X, "1"}, {ID::Y, "2"}, {ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"}}, id);
}

std::optional<std::string> WiiRemoteMapping::getLabelNunchuk(int id) {
    // Leaves out BACK, START and GUIDE, so a direct call gives null for them; getWiiInputLabel
    // answers those before it gets here.
    return labelIn({{ID::X, "1"}, {ID::Y, "2"}, {ID::LEFT_SHOULDER, "c"}, {ID::LEFT_TRIGGER, "z"}}, id);
}

std::optional<std::string> WiiRemoteMapping::getLabelClassicController(int id) {
    // Mirrors classicRows: logical A is labelled "b" because CLASSIC_B maps to it, and the left
    // shoulder "zl" because ZL does.
    return labelIn(
        {
            {ID::A, "b"},
            {ID::B, "a"},
            {ID::X, "y"},
            {ID::Y, "x"},
            {ID::LEFT_SHOULDER, "zl"},
            {ID::RIGHT_SHOULDER, "zr"},
            {ID::LEFT_TRIGGER, "l"},
            {ID::RIGHT_TRIGGER, "r"},
            {ID::EXTRA_0, "1"},
            {ID::EXTRA_1, "2"},
        },
        id);
}

std::optional<std::string> WiiRemoteMapping::getWiiInputLabel(int id, PixGamepadAttachment attachment) {
    // These three are settled first because their names are the same under every attachment; the
    // tables below need not repeat them.
    switch (id) {
        case ID::BACK:
            return "minus";
        case ID::START:
            return "plus";
        case ID::GUIDE:
            return "home";
        default:
            break;
    }
    switch (attachment) {
        case PixGamepadAttachment::WII_NUNCHUCK:
            return getLabelNunchuk(id);
        case PixGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getLabelClassicController(id);
        default:
            return getLabelDefault(id);
    }
}
