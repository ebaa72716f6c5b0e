// The logical ids with their names, the mapping base, and every model's
// mapping: raw ids both ways, labels, sticks, flips, motion axes and the Wii
// mappings' attachments.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LogitechMapping.h"
#include "MFiMapping.h"
#include "MayflashWiiRemoteID.h"
#include "MayflashWiiRemoteMapping.h"
#include "OUYAMapping.h"
#include "PS4ID.h"
#include "PS4Mapping.h"
#include "PSVitaMapping.h"
#include "PixGamepadInputID.h"
#include "PixGamepadMapping.h"
#include "PixMake.h"
#include "SwitchJoyconLeftID.h"
#include "SwitchJoyconLeftMapping.h"
#include "SwitchJoyconRightID.h"
#include "SwitchJoyconRightMapping.h"
#include "SwitchProMapping.h"
#include "WiiRemoteID.h"
#include "WiiRemoteMapping.h"
#include "XInputID.h"
#include "XInputMapping.h"

namespace {
using ID = PixGamepadInputID;
using Att = PixGamepadAttachment;
using Mapping = std::shared_ptr<PixGamepadMapping>;
// Matches the -1 that getRawID and getID give for a miss, so a table row can be compared with the
// result directly. Only this exact value means missing: Logitech's GUIDE has the raw id -5 and is
// a real entry.
constexpr int NO = -1;
// A named null for the label column. expectEntries tests for it before it builds a std::string,
// which must not be built from a null pointer.
const char* const NOLABEL = nullptr;

// One logical id on a model: its raw id (getRawID), the logical id getID
// gives back for that raw id (NO where the row works one way only) and its label.
struct Entry {
    int id;
    int raw;
    // Not read when raw is NO. Beside a real raw id, NO states that the reverse lookup must miss:
    // the PS4 triggers go out as 4 and 5, yet getID(4) and getID(5) give -1.
    int back;
    const char* label;
};

// Checks each row in three steps: logical id to raw id, raw id back to logical id, then the label.
// The tables are samples, so an id left out of one is untested there: the XInput table, for
// instance, has no row for DPAD_DOWN.
void expectEntries(const Mapping& m, const std::vector<Entry>& entries, const std::string& what) {
    for (const Entry& e : entries) {
        // The assertions below sit on the same lines for every row, so this trace is what tells
        // which table and which id a failure belongs to.
        SCOPED_TRACE(what + " id " + std::to_string(e.id));
        EXPECT_EQ(m->getRawID(e.id), e.raw);
        // A missing raw id is not sent back through getID, because the mappings differ on what -1
        // gives: XInput answers GUIDE, Mayflash with the classic controller answers -1. The tests
        // that care check that case themselves.
        if (e.raw != NO) {
            EXPECT_EQ(m->getID(e.raw), e.back);
        }
        auto label = m->getInputLabel(e.id);
        // With a label expected, the comparison is between optionals, so a missing label fails
        // without being dereferenced. In the other branch gtest evaluates the streamed *label only
        // when the assertion fails, which is just when the optional holds a value.
        if (e.label)
            EXPECT_EQ(label, std::optional<std::string>(e.label));
        else
            EXPECT_FALSE(label) << *label;
    }
}

// Ids no two-stick pad maps: their raw id is -1 and their label null.
void expectUnmapped(const Mapping& m, std::vector<int> ids, const std::string& what) {
    for (int id : ids) {
        SCOPED_TRACE(what + " id " + std::to_string(id));
        // Both lookups are checked because one does not follow from the other: the Vita triggers
        // have no raw id but still carry the labels "l2" and "r2".
        EXPECT_EQ(m->getRawID(id), -1);
        EXPECT_FALSE(m->getInputLabel(id));
    }
}

// EXTRA_0 is absent because the Switch Pro maps it to raw id 21. The two stick ids are listed
// although pads have sticks, since a stick is reached through getAnalogStick and not through a raw
// id. The Wii mappings cannot be held to this list: depending on the attachment they give raw ids
// to the tilt, pointer or EXTRA_1 ids.
const std::vector<int> neverMapped = {ID::ANY,
                                      ID::NONE,
                                      ID::LEFT_TRIGGER_BUTTON,
                                      ID::RIGHT_TRIGGER_BUTTON,
                                      ID::LEFT_ANALOG_STICK,
                                      ID::RIGHT_ANALOG_STICK,
                                      ID::DPAD,
                                      22,
                                      25,
                                      ID::TILT_PITCH,
                                      ID::TILT_ROLL,
                                      ID::POINTER_X,
                                      ID::POINTER_Y,
                                      ID::EXTRA_1,
                                      ID::EXTRA_2,
                                      ID::EXTRA_3,
                                      42};

TEST(PixGamepadInputIDTest, NamesBothWays) {
    EXPECT_EQ(ID::fromString("a"), 0);
    EXPECT_EQ(ID::fromString("A"), 0);
    EXPECT_EQ(ID::fromString("dpad_up"), 11);
    EXPECT_EQ(ID::fromString("any"), -2);
    // Case is ignored but the rest of the name must match exactly, so a trailing space is a miss.
    // "NONE" gives the same -1 as an unknown name, so a caller cannot tell the two apart from the
    // result.
    for (const char* bad : {"NONE", "none", "", "JUMP", "A "}) EXPECT_EQ(ID::fromString(bad), -1) << bad;
    EXPECT_EQ(ID::toString(41), "RIGHT_STICK_DIGITAL_LEFT");
    EXPECT_EQ(ID::toString(-2), "ANY");
    EXPECT_FALSE(ID::toString(-1));
    EXPECT_FALSE(ID::toString(22));
    EXPECT_EQ(ID::fromStringMap().size(), 39u);
    EXPECT_EQ(ID::toStringMap().size(), 39u);
    // Plain string order would put "A" ahead of "ANY", so this holds only while the map keeps an
    // order of its own. Swapping in a container sorted by name would break it.
    auto first = *ID::fromStringMap().begin();
    EXPECT_EQ(first.first, "ANY");
    // Two names sharing one id could not both come back from toString, so this loop also proves
    // that the ids are distinct.
    for (const auto& [name, id] : ID::fromStringMap()) EXPECT_EQ(ID::toString(id), name);
}

TEST(PixGamepadMappingTest, BaseMapsNothing) {
    auto m = make<PixGamepadMapping>();
    // Runs past both ends of the ids named above, from below ANY (-2) to above
    // RIGHT_STICK_DIGITAL_LEFT (41), so that values outside the id range are seen to miss as well.
    for (int v = -3; v <= 45; ++v) {
        EXPECT_EQ(m->getID(v), -1);
        EXPECT_EQ(m->getRawID(v), -1);
        EXPECT_FALSE(m->getInputLabel(v));
        EXPECT_FALSE(m->isAxisFlipped(v));
        EXPECT_FALSE(m->isAxisForMotion(v));
    }
    EXPECT_FALSE(m->leftStick);
    EXPECT_FALSE(m->rightStick);
    EXPECT_FALSE(m->supportsMotion);
    EXPECT_FALSE(m->supportsPointer);
    EXPECT_EQ(m->attachment, Att::NONE);
    EXPECT_FALSE(m->manufacturer);
    // An attachment can be passed as an empty optional, and that must end up as NONE, the same as
    // passing nothing.
    EXPECT_EQ(make<PixGamepadMapping>(std::optional<Att>())->attachment, Att::NONE);
    EXPECT_EQ(make<PixGamepadMapping>(Att::WII_NUNCHUCK)->attachment, Att::WII_NUNCHUCK);
}

// The Wii mapping picks its sticks in set_attachment, so initValues (which
// would see none otherwise) runs after the attachment is in place.
TEST(PixGamepadMappingTest, AttachmentIsSetBeforeInitValues) {
    // No set_attachment call follows here, so a left stick can be present only if construction
    // through make has already applied the attachment.
    auto wii = make<WiiRemoteMapping>(Att::WII_NUNCHUCK);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_TRUE(wii->supportsMotion);
}

TEST(PixGamepadMappingTest, XInput) {
    auto m = make<XInputMapping>();
    // The directions of each stick take four raw ids in a row, in the order up, down, left, right:
    // 21 to 24 for the left stick and 25 to 28 for the right. That is why left-stick right is 24
    // and right-stick down is 26.
    expectEntries(m,
                  {{ID::A, 6, ID::A, "a"},
                   {ID::B, 7, ID::B, "b"},
                   {ID::X, 8, ID::X, "x"},
                   {ID::Y, 9, ID::Y, "y"},
                   {ID::BACK, 10, ID::BACK, "back"},
                   {ID::GUIDE, NO, NO, NOLABEL},
                   {ID::START, 12, ID::START, "start"},
                   {ID::LEFT_STICK_CLICK, 13, ID::LEFT_STICK_CLICK, "ls-click"},
                   {ID::RIGHT_STICK_CLICK, 14, ID::RIGHT_STICK_CLICK, "rs-click"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "lb"},
                   {ID::RIGHT_SHOULDER, 16, ID::RIGHT_SHOULDER, "rb"},
                   {ID::DPAD_UP, 17, ID::DPAD_UP, "up"},
                   {ID::DPAD_RIGHT, 20, ID::DPAD_RIGHT, "right"},
                   {ID::LEFT_TRIGGER, 4, ID::LEFT_TRIGGER, "lt"},
                   {ID::RIGHT_TRIGGER, 5, ID::RIGHT_TRIGGER, "rt"},
                   {ID::LEFT_STICK_DIGITAL_UP, 21, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::LEFT_STICK_DIGITAL_RIGHT, 24, ID::LEFT_STICK_DIGITAL_RIGHT, "ls-right"},
                   {ID::RIGHT_STICK_DIGITAL_DOWN, 26, ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"},
                   {ID::RIGHT_STICK_DIGITAL_LEFT, 27, ID::RIGHT_STICK_DIGITAL_LEFT, "rs-left"}},
                  "xinput");
    expectUnmapped(m, neverMapped, "xinput");
    // GUIDE has no raw id on this model, and looking up -1 gives GUIDE back. Code that feeds a
    // failed getRawID result into getID therefore gets a logical id here and not a miss.
    EXPECT_EQ(m->getID(-1), ID::GUIDE);
    // Raw ids next to the mapped ones: 0 to 3 lie below the triggers, 11 is the gap between BACK
    // (10) and START (12), and 29 comes right after the last stick direction.
    for (int raw : {0, 1, 2, 3, 11, 29}) EXPECT_EQ(m->getID(raw), -1) << raw;
    EXPECT_EQ(m->getAnalogStick(ID::LEFT_ANALOG_STICK), XInputID::LEFT_ANALOG_STICK);
    EXPECT_EQ(m->getAnalogStick(ID::RIGHT_ANALOG_STICK), XInputID::RIGHT_ANALOG_STICK);
    // Only the two stick ids name a stick on this pad; the d-pad is reached through its four
    // separate button ids.
    EXPECT_FALSE(m->getAnalogStick(ID::DPAD));
    EXPECT_FALSE(m->supportsMotion || m->supportsPointer);
}

TEST(PixGamepadMappingTest, PS4) {
    auto m = make<PS4Mapping>();
    // The triggers work one way only: LEFT_TRIGGER gives raw id 4, but raw id 4 gives no logical
    // id. The stick directions start at 22, one higher than on XInput, so raw ids from one model
    // must not be read with another model's mapping.
    expectEntries(m,
                  {{ID::A, 6, ID::A, "x"},
                   {ID::B, 7, ID::B, "circle"},
                   {ID::X, 8, ID::X, "square"},
                   {ID::Y, 9, ID::Y, "triangle"},
                   {ID::BACK, 10, ID::BACK, "share"},
                   {ID::GUIDE, 11, ID::GUIDE, "ps"},
                   {ID::START, 12, ID::START, "options"},
                   {ID::LEFT_STICK_CLICK, 13, ID::LEFT_STICK_CLICK, "ls-click"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "l1"},
                   {ID::RIGHT_SHOULDER, 16, ID::RIGHT_SHOULDER, "r1"},
                   {ID::DPAD_DOWN, 18, ID::DPAD_DOWN, "down"},
                   {ID::LEFT_TRIGGER, 4, NO, "l2"},
                   {ID::RIGHT_TRIGGER, 5, NO, "r2"},
                   {ID::LEFT_STICK_DIGITAL_UP, 22, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::LEFT_STICK_DIGITAL_RIGHT, 25, ID::LEFT_STICK_DIGITAL_RIGHT, "ls-right"},
                   {ID::RIGHT_STICK_DIGITAL_UP, 26, ID::RIGHT_STICK_DIGITAL_UP, "rs-up"},
                   {ID::RIGHT_STICK_DIGITAL_LEFT, 28, ID::RIGHT_STICK_DIGITAL_LEFT, "rs-left"},
                   {ID::RIGHT_STICK_DIGITAL_RIGHT, 29, ID::RIGHT_STICK_DIGITAL_RIGHT, "rs-right"}},
                  "ps4");
    expectUnmapped(m, neverMapped, "ps4");
    // The touchpad click has a raw id of its own but no logical id, so it can be reached by raw id
    // only.
    EXPECT_EQ(m->getID(PS4ID::TOUCHPAD_CLICK), -1);
    EXPECT_TRUE(m->supportsMotion);
    EXPECT_TRUE(m->supportsPointer);
}

TEST(PixGamepadMappingTest, PSVita) {
    auto m = make<PSVitaMapping>();
    // Two kinds of missing input appear here. The stick clicks and GUIDE have neither raw id nor
    // label, while the triggers have a label but no raw id, so a label alone does not show that an
    // input can be read.
    expectEntries(m,
                  {{ID::A, 6, ID::A, "x"},
                   {ID::B, 7, ID::B, "circle"},
                   {ID::BACK, 10, ID::BACK, "select"},
                   {ID::START, 12, ID::START, "start"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "l1"},
                   {ID::RIGHT_SHOULDER, 16, ID::RIGHT_SHOULDER, "r1"},
                   {ID::DPAD_LEFT, 19, ID::DPAD_LEFT, "left"},
                   {ID::LEFT_STICK_CLICK, NO, NO, NOLABEL},
                   {ID::RIGHT_STICK_CLICK, NO, NO, NOLABEL},
                   {ID::GUIDE, NO, NO, NOLABEL},
                   {ID::LEFT_TRIGGER, NO, NO, "l2"},
                   {ID::RIGHT_TRIGGER, NO, NO, "r2"},
                   {ID::LEFT_STICK_DIGITAL_DOWN, 22, ID::LEFT_STICK_DIGITAL_DOWN, "ls-down"},
                   {ID::LEFT_STICK_DIGITAL_RIGHT, 24, ID::LEFT_STICK_DIGITAL_RIGHT, "ls-right"},
                   {ID::RIGHT_STICK_DIGITAL_DOWN, 26, ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"},
                   {ID::RIGHT_STICK_DIGITAL_LEFT, 27, ID::RIGHT_STICK_DIGITAL_LEFT, "rs-left"}},
                  "vita");
    // On XInput these raw ids are the two stick clicks; here they must not turn into logical ids.
    for (int raw : {13, 14}) EXPECT_EQ(m->getID(raw), -1);
    // Of the first four axes, 1 and 3 are flipped while 0 and 2 keep their sign.
    EXPECT_TRUE(m->isAxisFlipped(1));
    EXPECT_TRUE(m->isAxisFlipped(3));
    EXPECT_FALSE(m->isAxisFlipped(0));
    EXPECT_FALSE(m->isAxisFlipped(2));
}

TEST(PixGamepadMappingTest, Logitech) {
    auto m = make<LogitechMapping>();
    // For raw ids 0 to 9 the label is the raw id plus one: X is raw 0 and labelled "1", START is
    // raw 9 and labelled "10". GUIDE at -5 is negative but is not NO, so it goes through the
    // reverse lookup too; a test for raw < 0 would wrongly treat it as missing.
    expectEntries(m,
                  {{ID::X, 0, ID::X, "1"},
                   {ID::A, 1, ID::A, "2"},
                   {ID::B, 2, ID::B, "3"},
                   {ID::Y, 3, ID::Y, "4"},
                   {ID::LEFT_SHOULDER, 4, ID::LEFT_SHOULDER, "5"},
                   {ID::RIGHT_SHOULDER, 5, ID::RIGHT_SHOULDER, "6"},
                   {ID::LEFT_TRIGGER, 6, ID::LEFT_TRIGGER, "7"},
                   {ID::RIGHT_TRIGGER, 7, ID::RIGHT_TRIGGER, "8"},
                   {ID::BACK, 8, ID::BACK, "9"},
                   {ID::START, 9, ID::START, "10"},
                   {ID::LEFT_STICK_CLICK, 10, ID::LEFT_STICK_CLICK, "ls-click"},
                   {ID::RIGHT_STICK_CLICK, 11, ID::RIGHT_STICK_CLICK, "rs-click"},
                   {ID::DPAD_UP, 16, ID::DPAD_UP, "up"},
                   {ID::DPAD_RIGHT, 19, ID::DPAD_RIGHT, "right"},
                   {ID::GUIDE, -5, ID::GUIDE, "logitech"},
                   {ID::LEFT_STICK_DIGITAL_UP, 24, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::RIGHT_STICK_DIGITAL_DOWN, 29, ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"},
                   {ID::RIGHT_STICK_DIGITAL_RIGHT, 31, ID::RIGHT_STICK_DIGITAL_RIGHT, "rs-right"}},
                  "logitech");
    expectUnmapped(m, neverMapped, "logitech");
    // These four fall between the right stick click at 11 and the first d-pad direction at 16.
    for (int raw = 12; raw <= 15; ++raw) EXPECT_EQ(m->getID(raw), -1) << raw;
}

TEST(PixGamepadMappingTest, OUYA) {
    auto m = make<OUYAMapping>();
    // GUIDE's raw id is 16777234 while the others in the table stay at 30 or below, so raw ids
    // cannot be taken as small array indexes. BACK and START have neither raw id nor label on this
    // model.
    expectEntries(m,
                  {{ID::A, 6, ID::A, "o"},
                   {ID::B, 7, ID::B, "a"},
                   {ID::X, 8, ID::X, "u"},
                   {ID::Y, 9, ID::Y, "y"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "lb"},
                   {ID::RIGHT_STICK_CLICK, 14, ID::RIGHT_STICK_CLICK, "rs-click"},
                   {ID::GUIDE, 16777234, ID::GUIDE, "home"},
                   {ID::LEFT_TRIGGER, 4, ID::LEFT_TRIGGER, "lt"},
                   {ID::DPAD_UP, 17, ID::DPAD_UP, "up"},
                   {ID::BACK, NO, NO, NOLABEL},
                   {ID::START, NO, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_UP, 23, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::RIGHT_STICK_DIGITAL_DOWN, 28, ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"},
                   {ID::RIGHT_STICK_DIGITAL_RIGHT, 30, ID::RIGHT_STICK_DIGITAL_RIGHT, "rs-right"}},
                  "ouya");
    expectUnmapped(m, neverMapped, "ouya");
}

TEST(PixGamepadMappingTest, MFi) {
    auto m = make<MFiMapping>();
    // As on the PS4, the triggers go from logical to raw id only. GUIDE does have a raw id here,
    // 11, the number that is a gap on XInput.
    expectEntries(m,
                  {{ID::A, 6, ID::A, "a"},
                   {ID::GUIDE, 11, ID::GUIDE, "guide"},
                   {ID::START, 12, ID::START, "start"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "lb"},
                   {ID::LEFT_TRIGGER, 4, NO, "lt"},
                   {ID::RIGHT_TRIGGER, 5, NO, "rt"},
                   {ID::LEFT_STICK_DIGITAL_LEFT, 23, ID::LEFT_STICK_DIGITAL_LEFT, "ls-left"},
                   {ID::RIGHT_STICK_DIGITAL_DOWN, 26, ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"}},
                  "mfi");
    expectUnmapped(m, neverMapped, "mfi");
}

TEST(PixGamepadMappingTest, SwitchPro) {
    auto m = make<SwitchProMapping>();
    // Logical ids and printed letters differ: logical A is raw 6 with the label "b", and B is raw
    // 7 with the label "a"; X and Y are crossed the same way. Prompts for the player must use the
    // label, not the name of the logical id.
    expectEntries(m,
                  {{ID::LEFT_TRIGGER, 4, ID::LEFT_TRIGGER, "zl"},
                   {ID::RIGHT_TRIGGER, 5, ID::RIGHT_TRIGGER, "zr"},
                   {ID::A, 6, ID::A, "b"},
                   {ID::B, 7, ID::B, "a"},
                   {ID::X, 8, ID::X, "y"},
                   {ID::Y, 9, ID::Y, "x"},
                   {ID::BACK, 10, ID::BACK, "minus"},
                   {ID::GUIDE, 11, ID::GUIDE, "home"},
                   {ID::START, 12, ID::START, "plus"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "l"},
                   {ID::RIGHT_SHOULDER, 16, ID::RIGHT_SHOULDER, "r"},
                   {ID::EXTRA_0, 21, ID::EXTRA_0, "capture"},
                   {ID::LEFT_STICK_DIGITAL_UP, 22, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::RIGHT_STICK_DIGITAL_DOWN, 27, ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"}},
                  "pro");
    expectUnmapped(m, neverMapped, "pro");
    EXPECT_TRUE(m->supportsMotion);
    EXPECT_FALSE(m->supportsPointer);
    // Motion support does not imply motion axes: supportsMotion is true, yet none of these axes is
    // reported as one. The Wii remote, by contrast, does report motion axes.
    for (int axis = 0; axis < 6; ++axis) EXPECT_FALSE(m->isAxisFlipped(axis) || m->isAxisForMotion(axis));
}

TEST(PixGamepadMappingTest, JoyCons) {
    auto left = make<SwitchJoyconLeftMapping>();
    // The four face buttons are labelled by direction, and START carries "minus". "sl" and "sr"
    // fill the shoulder ids, so "l" goes to EXTRA_0 at raw 10, the number that is BACK on the
    // Switch Pro.
    expectEntries(left,
                  {{ID::LEFT_TRIGGER, 4, ID::LEFT_TRIGGER, "zl"},
                   {ID::A, 6, ID::A, "down"},
                   {ID::B, 7, ID::B, "right"},
                   {ID::X, 8, ID::X, "left"},
                   {ID::Y, 9, ID::Y, "up"},
                   {ID::EXTRA_0, 10, ID::EXTRA_0, "l"},
                   {ID::START, 12, ID::START, "minus"},
                   {ID::LEFT_STICK_CLICK, 13, ID::LEFT_STICK_CLICK, "ls-click"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "sl"},
                   {ID::RIGHT_SHOULDER, 16, ID::RIGHT_SHOULDER, "sr"},
                   {ID::GUIDE, NO, NO, NOLABEL},
                   {ID::RIGHT_TRIGGER, NO, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_UP, 22, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::LEFT_STICK_DIGITAL_RIGHT, 25, ID::LEFT_STICK_DIGITAL_RIGHT, "ls-right"},
                   {ID::RIGHT_STICK_DIGITAL_UP, NO, NO, NOLABEL}},
                  "joycon left");
    // Capture has a raw id here but no logical one, unlike on the Switch Pro, where EXTRA_0 stands
    // for it.
    EXPECT_EQ(left->getID(SwitchJoyconLeftID::CAPTURE), -1);

    auto right = make<SwitchJoyconRightMapping>();
    // This half has the right trigger and no left one, the mirror of the left Joy-Con, but its
    // single stick still reports as the left stick, so its directions use the LEFT_STICK_DIGITAL
    // ids.
    expectEntries(right,
                  {{ID::RIGHT_TRIGGER, 5, ID::RIGHT_TRIGGER, "zr"},
                   {ID::A, 6, ID::A, "a"},
                   {ID::B, 7, ID::B, "x"},
                   {ID::X, 8, ID::X, "b"},
                   {ID::Y, 9, ID::Y, "y"},
                   {ID::EXTRA_0, 10, ID::EXTRA_0, "r"},
                   {ID::GUIDE, 11, ID::GUIDE, "home"},
                   {ID::START, 12, ID::START, "plus"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "sl"},
                   {ID::LEFT_TRIGGER, NO, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_DOWN, 23, ID::LEFT_STICK_DIGITAL_DOWN, "ls-down"}},
                  "joycon right");

    // Both pointers are converted to the base type because a braced list in a range-for needs
    // elements of one type.
    for (const Mapping& m : {Mapping(left), Mapping(right)}) {
        EXPECT_EQ(m->getID(0), -1);
        EXPECT_EQ(m->getID(1), -1);
        // The stick id has no raw id although the stick exists: getRawID must miss while
        // getAnalogStick finds it. Code that tests getRawID to see whether a stick is present
        // would get the wrong answer.
        EXPECT_EQ(m->getRawID(ID::LEFT_ANALOG_STICK), -1);
        EXPECT_TRUE(m->getAnalogStick(ID::LEFT_ANALOG_STICK));
        EXPECT_FALSE(m->getAnalogStick(ID::RIGHT_ANALOG_STICK));
        EXPECT_TRUE(m->supportsMotion);
        EXPECT_FALSE(m->supportsPointer);
        EXPECT_EQ(m->getRawID(ID::TILT_PITCH), -1);
        EXPECT_EQ(m->getRawID(ID::TILT_ROLL), -1);
    }
    EXPECT_EQ(left->leftStick, SwitchJoyconLeftID::LEFT_ANALOG_STICK);
    EXPECT_EQ(right->leftStick, SwitchJoyconRightID::LEFT_ANALOG_STICK);
}

// The attachment a mapping is made with changes nothing on the pads that
// have no extensions.
TEST(PixGamepadMappingTest, AttachmentIgnoredByPads) {
    std::vector<std::pair<Mapping, Mapping>> pairs = {
        {make<XInputMapping>(), make<XInputMapping>(Att::WII_NUNCHUCK)},
        {make<PS4Mapping>(), make<PS4Mapping>(Att::WII_NUNCHUCK)},
        {make<PSVitaMapping>(), make<PSVitaMapping>(Att::WII_NUNCHUCK)},
        {make<SwitchProMapping>(), make<SwitchProMapping>(Att::WII_CLASSIC_CONTROLLER)},
        {make<SwitchJoyconLeftMapping>(), make<SwitchJoyconLeftMapping>(Att::WII_CLASSIC_CONTROLLER)},
    };
    for (auto& [plain, attached] : pairs) {
        // Covers ANY (-2) and NONE up to 42, one past RIGHT_STICK_DIGITAL_LEFT, and uses each
        // value both as a raw and as a logical id.
        for (int v = -2; v <= 42; ++v) {
            EXPECT_EQ(plain->getID(v), attached->getID(v));
            EXPECT_EQ(plain->getRawID(v), attached->getRawID(v));
            EXPECT_EQ(plain->getInputLabel(v), attached->getInputLabel(v));
        }
        EXPECT_EQ(plain->leftStick, attached->leftStick);
        EXPECT_EQ(plain->rightStick, attached->rightStick);
    }
}

TEST(PixGamepadMappingTest, WiiRemoteByAttachment) {
    // One mapping object is taken through all the attachments in turn, so the test also shows that
    // nothing from the previous attachment lingers. A moves from 11 to 9 to 10 and back to 11.
    auto m = make<WiiRemoteMapping>(Att::NONE);
    expectEntries(m,
                  {{ID::A, 11, ID::A, "a"},
                   {ID::B, 12, ID::B, "b"},
                   {ID::X, 9, ID::X, "1"},
                   {ID::Y, 10, ID::Y, "2"},
                   {ID::BACK, 14, ID::BACK, "minus"},
                   {ID::START, 13, ID::START, "plus"},
                   {ID::GUIDE, 15, ID::GUIDE, "home"},
                   {ID::DPAD_UP, 22, ID::DPAD_UP, "up"},
                   {ID::DPAD_RIGHT, 25, ID::DPAD_RIGHT, "right"},
                   {ID::TILT_PITCH, 2, NO, NOLABEL},
                   {ID::TILT_ROLL, 3, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_UP, NO, NO, NOLABEL}},
                  "remote");
    // Without an extension the d-pad stands in as the left stick, in digital-only mode.
    // LEFT_STICK_DIGITAL_UP still has no raw id, so the directions are read through the DPAD ids.
    EXPECT_EQ(m->getAnalogStick(ID::LEFT_ANALOG_STICK), WiiRemoteID::REMOTE_DPAD);
    EXPECT_EQ(WiiRemoteID::REMOTE_DPAD->mode, PixAnalogToDigitalMode::ONLY_DIGITAL);
    EXPECT_FALSE(m->rightStick);
    EXPECT_TRUE(m->isAxisForMotion(2));
    EXPECT_TRUE(m->isAxisForMotion(3));

    m->set_attachment(Att::WII_NUNCHUCK);
    // The same raw number changes meaning with the attachment: 9 was X on the bare remote and is A
    // now. Pitch and roll trade places as well, from 2 and 3 to 3 and 2. The stick directions have
    // raw ids but do not read back, so getID(28) misses.
    expectEntries(m,
                  {{ID::A, 9, ID::A, "a"},
                   {ID::X, 13, ID::X, "1"},
                   {ID::LEFT_SHOULDER, 11, ID::LEFT_SHOULDER, "c"},
                   {ID::LEFT_TRIGGER, 12, ID::LEFT_TRIGGER, "z"},
                   {ID::BACK, 16, ID::BACK, "minus"},
                   {ID::GUIDE, 17, ID::GUIDE, "home"},
                   {ID::DPAD_UP, 5, ID::DPAD_UP, "up"},
                   {ID::TILT_PITCH, 3, NO, NOLABEL},
                   {ID::TILT_ROLL, 2, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_UP, 28, NO, "ls-up"},
                   {ID::LEFT_STICK_DIGITAL_RIGHT, 31, NO, "ls-right"},
                   {ID::RIGHT_STICK_DIGITAL_UP, NO, NO, NOLABEL}},
                  "nunchuk");
    EXPECT_EQ(m->leftStick, WiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_TRUE(m->isAxisForMotion(3));

    m->set_attachment(Att::WII_CLASSIC_CONTROLLER);
    // The raw ids for the left stick directions start at 28 as with the nunchuk, but now they read
    // back too. "1" and "2" move from X and Y to EXTRA_0 and EXTRA_1, because X and Y now carry
    // "y" and "x". The tilt ids lose their raw ids.
    expectEntries(m,
                  {{ID::A, 10, ID::A, "b"},
                   {ID::B, 9, ID::B, "a"},
                   {ID::X, 11, ID::X, "y"},
                   {ID::Y, 12, ID::Y, "x"},
                   {ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "zl"},
                   {ID::RIGHT_TRIGGER, 14, ID::RIGHT_TRIGGER, "r"},
                   {ID::BACK, 18, ID::BACK, "minus"},
                   {ID::EXTRA_0, 20, ID::EXTRA_0, "1"},
                   {ID::EXTRA_1, 21, ID::EXTRA_1, "2"},
                   {ID::DPAD_LEFT, 7, ID::DPAD_LEFT, "left"},
                   {ID::TILT_PITCH, NO, NO, NOLABEL},
                   {ID::TILT_ROLL, NO, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_UP, 28, ID::LEFT_STICK_DIGITAL_UP, "ls-up"},
                   {ID::RIGHT_STICK_DIGITAL_LEFT, 34, ID::RIGHT_STICK_DIGITAL_LEFT, "rs-left"}},
                  "classic");
    EXPECT_EQ(m->getAnalogStick(ID::RIGHT_ANALOG_STICK), WiiRemoteID::RIGHT_ANALOG_STICK);
    // Axis 2 was a motion axis on the bare remote, so the answer has to follow the current
    // attachment.
    EXPECT_FALSE(m->isAxisForMotion(2));

    // Back to the remote alone: the right stick goes and A moves.
    m->set_attachment(Att::NONE);
    EXPECT_FALSE(m->getAnalogStick(ID::RIGHT_ANALOG_STICK));
    EXPECT_EQ(m->getRawID(ID::A), 11);
    for (Att a : {Att::NONE, Att::WII_NUNCHUCK, Att::WII_CLASSIC_CONTROLLER}) {
        m->set_attachment(a);
        // Raw ids 2 and 3 are the tilt axes for two of the attachments, yet they give no logical
        // id under any of the three. Axis 4 is the only one of the first five that is flipped,
        // whatever is attached.
        EXPECT_EQ(m->getID(2), -1);
        EXPECT_EQ(m->getID(3), -1);
        EXPECT_TRUE(m->isAxisFlipped(4));
        for (int axis = 0; axis < 4; ++axis) EXPECT_FALSE(m->isAxisFlipped(axis));
    }
    EXPECT_EQ(WiiRemoteMapping::getWiiInputLabel(ID::START, Att::WII_CLASSIC_CONTROLLER), "plus");
    // The nunchuk's own label lookup has nothing for BACK, although the nunchuk table above
    // expects "minus" from getInputLabel. The full label must therefore come from getInputLabel,
    // not from this helper.
    EXPECT_FALSE(WiiRemoteMapping::getLabelNunchuk(ID::BACK));
}

TEST(PixGamepadMappingTest, MayflashByAttachment) {
    auto m = make<MayflashWiiRemoteMapping>(Att::NONE);
    // The reverse of WiiRemoteMapping's motion support: this one offers a pointer and no motion.
    // The flag alone does not promise an axis, since POINTER_X has no raw id until the nunchuk is
    // attached.
    EXPECT_TRUE(m->supportsPointer);
    EXPECT_FALSE(m->supportsMotion);
    expectEntries(m,
                  {{ID::A, 10, ID::A, "a"},
                   {ID::X, 8, ID::X, "1"},
                   {ID::GUIDE, 19, ID::GUIDE, "home"},
                   {ID::DPAD_DOWN, 23, ID::DPAD_DOWN, "down"},
                   {ID::POINTER_X, NO, NO, NOLABEL}},
                  "mayflash remote");
    m->set_attachment(Att::WII_NUNCHUCK);
    // The pointer axes take raw ids 2 and 3 and, like the nunchuk stick directions, work from
    // logical to raw id only.
    expectEntries(m,
                  {{ID::LEFT_SHOULDER, 15, ID::LEFT_SHOULDER, "c"},
                   {ID::LEFT_TRIGGER, 14, ID::LEFT_TRIGGER, "z"},
                   {ID::DPAD_UP, 4, ID::DPAD_UP, "up"},
                   {ID::POINTER_X, 2, NO, NOLABEL},
                   {ID::POINTER_Y, 3, NO, NOLABEL},
                   {ID::LEFT_STICK_DIGITAL_UP, 26, NO, "ls-up"}},
                  "mayflash nunchuk");
    m->set_attachment(Att::WII_CLASSIC_CONTROLLER);
    // EXTRA_0 and EXTRA_1 keep their labels but have no raw id, whereas WiiRemoteMapping gives
    // them 20 and 21 with the same attachment.
    expectEntries(m,
                  {{ID::A, 10, ID::A, "b"},
                   {ID::B, 11, ID::B, "a"},
                   {ID::X, 8, ID::X, "y"},
                   {ID::BACK, 16, ID::BACK, "minus"},
                   {ID::EXTRA_0, NO, NO, "1"},
                   {ID::EXTRA_1, NO, NO, "2"},
                   {ID::LEFT_STICK_DIGITAL_LEFT, 28, ID::LEFT_STICK_DIGITAL_LEFT, "ls-left"}},
                  "mayflash classic");
    // With two ids lacking a raw id, a reverse lookup of -1 must still miss and not land on one of
    // them; XInput answers GUIDE to the same call.
    EXPECT_EQ(m->getID(-1), -1);
    // The right stick's directions are its own, and read back as right-stick ones.
    const auto& r = *MayflashWiiRemoteID::RIGHT_ANALOG_STICK;
    // The order up, down, left, right must match the list below, because the loop pairs the two by
    // index.
    std::vector<int> dirs = {r.rawUp, r.rawDown, r.rawLeft, r.rawRight};
    std::vector<int> expect = {ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_DOWN,
                               ID::RIGHT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_RIGHT};
    for (size_t i = 0; i < dirs.size(); ++i) {
        EXPECT_EQ(m->getID(dirs[i]), expect[i]);
        EXPECT_EQ(m->getRawID(expect[i]), dirs[i]);
        // The left stick directions run from 26 to 29, so this range takes in those, the lower raw
        // ids and the -1 that means missing. A right-stick direction that fell inside it could be
        // confused with another input.
        for (int other = -1; other <= 29; ++other) EXPECT_NE(dirs[i], other);
    }
    for (int axis = 0; axis < 6; ++axis) EXPECT_FALSE(m->isAxisFlipped(axis));
}
}  // namespace
