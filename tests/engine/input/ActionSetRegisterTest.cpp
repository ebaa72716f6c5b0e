// The action-set register: per-device records, deactivation, the active flags
// derived from the records, renumbering on removal and the checksum.
#include <gtest/gtest.h>

#include "ActionSetRegister.h"
#include "ActionTestSupport.h"

namespace {
using D = PixInputDevice;
using Ids = std::vector<int>;
constexpr int ALL = PixInputDeviceID::ALL;
constexpr int FIRST = PixInputDeviceID::FIRST_ACTIVE;
constexpr int NONE = PixInputDeviceID::NONE;

// A record stores the position of a set in the list, so "a" is 0, "b" is 1 and "c" is 2, while -1
// means no set. Every test gets a new register and a new list.
class Register : public ActionTest {
protected:
    std::shared_ptr<ActionSetRegister> reg = make<ActionSetRegister>();
    ActionSetRegister::SetList sets;
    void SetUp() override {
        // Without the base set-up there would be no gamepad manager for the tests that connect a
        // pad.
        ActionTest::SetUp();
        for (const char* n : {"a", "b", "c"}) sets.push_back(make<PixActionSet>(n));
    }
    // Recomputes the flags from the records before reading them, so the result shows the records
    // as they stand at the call.
    std::vector<bool> active() {
        reg->markActiveSets(sets);
        std::vector<bool> out;
        for (const auto& s : sets) out.push_back(s->active);
        return out;
    }
};

TEST_F(Register, ActivateAllDevices) {
    reg->gamepadSets = Ids{2, 1};
    reg->steamControllerAllSet = 1;
    reg->activate(0, D::ALL, ALL);
    EXPECT_EQ(reg->mouseSet, 0);
    EXPECT_EQ(reg->keyboardSet, 0);
    EXPECT_EQ(reg->gamepadAllSet, 0);
    // Activating for every pad writes the shared record and empties the single ones, but the list
    // keeps its length. The Steam Controller record is not touched by ALL.
    EXPECT_EQ(*reg->gamepadSets, (Ids{-1, -1}));
    EXPECT_EQ(reg->steamControllerAllSet, 1);

    // The records hold set 0 and the call names set 2, yet they are cleared: with device NONE the
    // set number does not matter.
    reg->setActivate(2, D::NONE, ALL);
    EXPECT_EQ(reg->mouseSet, -1);
    EXPECT_EQ(reg->keyboardSet, -1);
    EXPECT_EQ(reg->gamepadAllSet, -1);
    EXPECT_EQ(reg->steamControllerAllSet, 1);
}

TEST_F(Register, GamepadRecords) {
    reg->activate(0, D::GAMEPAD, ALL);
    reg->setActivate(1, D::GAMEPAD, 0);
    EXPECT_EQ(*reg->gamepadSets, (Ids{1}));
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));  // the all-gamepads set wins

    reg->setActivate(3, D::GAMEPAD, 2);
    // Writing to pad 2 lengthens the list to three, and the skipped entry 1 is filled with -1.
    EXPECT_EQ(*reg->gamepadSets, (Ids{1, -1, 3}));
    reg->gamepadAllSet = 3;
    reg->setActivate(3, D::GAMEPAD, NONE);
    // NONE clears the single entries that hold the named set. Entry 0 holds set 1 and stays, and
    // so does the shared record, though it holds 3.
    EXPECT_EQ(*reg->gamepadSets, (Ids{1, -1, -1}));
    EXPECT_EQ(reg->gamepadAllSet, 3);

    // No gamepad has input: FIRST_ACTIVE writes nothing (not "all gamepads").
    reg->setActivate(2, D::GAMEPAD, FIRST);
    EXPECT_EQ(*reg->gamepadSets, (Ids{1, -1, -1}));
    EXPECT_EQ(reg->gamepadAllSet, 3);
    auto pad = connectPad(1);
    pressRaw(pad, XInputID::A);
    reg->setActivate(2, D::GAMEPAD, FIRST);
    // Pad 1 has a pressed button, so FIRST now resolves to index 1.
    EXPECT_EQ(*reg->gamepadSets, (Ids{1, 2, -1}));

    // Ids past the supported pads are refused, whatever their size.
    reg->setActivate(0, D::GAMEPAD, ActionSetRegister::MAX_DEVICES);
    // The list grows to fit the id, so an id of this size has to be refused before any growing is
    // done.
    reg->setActivate(0, D::STEAM_CONTROLLER, 2000000000);
    EXPECT_EQ(reg->gamepadSets->size(), 3u);
    EXPECT_TRUE(reg->steamControllerSets->empty());
    reg->setActivate(0, D::GAMEPAD, -7);
    reg->setActivate(0, D::MOUSE_WHEEL, 0);
    EXPECT_EQ(reg->gamepadSets->size(), 3u);
}

TEST_F(Register, MarkActiveSets) {
    reg->keyboardSet = 1;
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));

    // One remaining record is enough.
    reg->setActivate(2, D::GAMEPAD, 0);
    reg->setActivate(2, D::KEYBOARD, ALL);
    // The last argument turns the call into a removal. The keyboard record is cleared, but set 2
    // stays active through the record of pad 0.
    reg->setActivate(2, D::KEYBOARD, ALL, false);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));

    reg->mouseSet = 7;  // past the end: marks nothing
    reg->steamControllerSets = Ids{0};
    EXPECT_EQ(active(), (std::vector<bool>{true, false, true}));
}

TEST_F(Register, DeactivateClearsOnlyRecordsOfTheSet) {
    reg->mouseSet = 0;
    reg->keyboardSet = 1;
    reg->gamepadAllSet = 1;
    reg->gamepadSets = Ids{1, 0, 1};
    // With no device id the set is cleared from the shared record and from every entry; given an
    // id, as below, the call looks at that entry alone.
    reg->deactivate(1);
    EXPECT_EQ(reg->mouseSet, 0);
    EXPECT_EQ(reg->keyboardSet, -1);
    EXPECT_EQ(reg->gamepadAllSet, -1);
    EXPECT_EQ(*reg->gamepadSets, (Ids{-1, 0, -1}));

    reg->gamepadSets = Ids{2, 2};
    reg->deactivate(2, 1);
    EXPECT_EQ(*reg->gamepadSets, (Ids{2, -1}));
    reg->deactivate(0, 0);  // entry 0 holds another set
    EXPECT_EQ(*reg->gamepadSets, (Ids{2, -1}));
}

TEST_F(Register, RemovalRenumbersRecords) {
    reg->mouseSet = 0;
    reg->keyboardSet = 2;
    reg->gamepadAllSet = 1;
    reg->gamepadSets = Ids{1, 2, -1};
    reg->steamControllerSets = Ids{0};
    // The list of sets closes up after a removal, so records of set 1 become -1, those above it
    // drop by one (2 becomes 1), and 0 and -1 stay as they are.
    reg->setRemoved(1);
    EXPECT_EQ(reg->mouseSet, 0);
    EXPECT_EQ(reg->keyboardSet, 1);
    EXPECT_EQ(reg->gamepadAllSet, -1);
    EXPECT_EQ(*reg->gamepadSets, (Ids{-1, 1, -1}));
    EXPECT_EQ(*reg->steamControllerSets, (Ids{0}));
}

TEST(ActionSetRegisterTest, CheapChecksum) {
    Ids a{1, 2, 3}, empty, big{300, -10};
    // A is the running sum 1, 3, 6 and B sums those values: 1, 4, 10. The result is (10 << 8) | 6
    // = 2566.
    EXPECT_EQ(ActionSetRegister::cheapChecksum(&a), 2566);
    EXPECT_EQ(ActionSetRegister::cheapChecksum(&empty), 0);
    EXPECT_EQ(ActionSetRegister::cheapChecksum(nullptr), 0);
    // A = 45, then 35; B = 45, then 80.
    EXPECT_EQ(ActionSetRegister::cheapChecksum(&big), (80 << 8) | 35);
}

TEST(ActionSetRegisterTest, DestroyDropsTheLists) {
    auto reg = make<ActionSetRegister>();
    reg->destroy();
    EXPECT_FALSE(reg->gamepadSets);
    EXPECT_FALSE(reg->steamControllerSets);
    // The call itself is the check: it must return without reading the dropped list.
    reg->activate(0, PixInputDevice::GAMEPAD, 0);  // nothing to write into
}
}  // namespace
