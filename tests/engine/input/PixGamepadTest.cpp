// A gamepad without a bound device: buttons by raw and logical id, the state
// lists, the XInput mapping, dead zones and the text form.
#include <gtest/gtest.h>

#include "PixGamepad.h"
#include "PixGamepadAnalogList.h"
#include "PixGamepadAnalogStateList.h"
#include "PixGamepadAnalogStick.h"
#include "PixGamepadButton.h"
#include "PixGamepadButtonList.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixGamepadMapping.h"
#include "PixMake.h"
#include "XInputID.h"

namespace {
using S = PixInputStatus;
using ID = PixGamepadInputID;

// Each test gets a fresh manager and pad, since gtest builds a new fixture per test. The manager
// member must stay declared before the pad, because members are initialised in that order and the
// pad is created through the manager.
class Gamepad : public ::testing::Test {
protected:
    std::shared_ptr<PixGamepadManager> manager = make<PixGamepadManager>();
    std::shared_ptr<PixGamepad> pad = manager->createByID(0);
    void TearDown() override { manager->destroy(); }
};

TEST_F(Gamepad, EmptyButtonList) {
    EXPECT_EQ(pad->model, PixGamepadModel::XINPUT);
    EXPECT_EQ(pad->detectedModel, PixGamepadModel::XINPUT);
    EXPECT_FALSE(pad->released->get_ANY());
    // With no buttons yet, "all released" holds vacuously, while ANY needs at least one real
    // button and fails.
    EXPECT_TRUE(pad->released->get_ALL());
    EXPECT_TRUE(pad->released->get_NONE());
    EXPECT_FALSE(pad->released->get_A());
    EXPECT_TRUE(pad->checkStatus(ID::NONE, S::PRESSED));
    EXPECT_FALSE(pad->checkStatus(ID::ANY, S::PRESSED));
    EXPECT_FALSE(pad->checkButtonArrayState(nullptr, S::RELEASED));
    // An unmapped logical id translates to raw id -1, so this lookup has to give an empty result
    // and not create a slot.
    EXPECT_FALSE(pad->getButton(-1));
}

TEST_F(Gamepad, ButtonsByLogicalId) {
    // getButton makes a button on first request and grows the list to fit its raw id. The slots
    // below that nobody asked for stay empty, as the size and the check of slot 0 show.
    pad->getButton(XInputID::A)->press();
    pad->getButton(XInputID::B);
    EXPECT_TRUE(pad->pressed->get_A());
    EXPECT_TRUE(pad->justPressed->get_A());
    EXPECT_TRUE(pad->released->get_B());
    EXPECT_TRUE(pad->pressed->check(ID::ANY));
    EXPECT_FALSE(pad->pressed->get_ALL());
    EXPECT_FALSE(pad->pressed->get_GUIDE());
    EXPECT_EQ(pad->buttons.size(), static_cast<size_t>(XInputID::B + 1));
    EXPECT_FALSE(pad->buttons[0]);
    EXPECT_EQ(pad->firstJustPressedID(), ID::A);
    EXPECT_EQ(pad->firstPressedRawID(), XInputID::B);  // the first button that is up
    std::vector<int> ids{ID::X, ID::A};
    EXPECT_TRUE(pad->anyJustPressed(ids));
    // No update runs between press and release, so the calls themselves move the state. A
    // just-released button answers true to both released and justReleased.
    pad->getButton(XInputID::A)->release();
    EXPECT_TRUE(pad->released->get_A());
    EXPECT_TRUE(pad->justReleased->get_A());
}

// Raw buttons 0 and 1 act as the x and y axes of the left stick. The stick as a whole has just
// moved only if no axis was already held: x alone reports the move at once, but the stick does not
// until y is reset.
TEST_F(Gamepad, StickStateLists) {
    auto xb = pad->getButton(0);
    auto yb = pad->getButton(1);
    yb->press();
    yb->update();
    yb->update();  // y held outside the dead zone
    xb->press();
    EXPECT_TRUE(pad->analog->justMoved->get_LEFT_STICK_X());
    EXPECT_FALSE(pad->analog->justMoved->get_LEFT_STICK());
    yb->reset();
    EXPECT_TRUE(pad->analog->justMoved->get_LEFT_STICK());
    EXPECT_FALSE(pad->analog->justMoved->get_RIGHT_STICK());
    EXPECT_EQ(pad->getXAxis(ID::LEFT_ANALOG_STICK), 0);  // no device: no values
}

TEST_F(Gamepad, MappingAndDeadZone) {
    auto& m = *pad->mapping;
    EXPECT_EQ(m.getRawID(ID::LEFT_SHOULDER), XInputID::LB);
    // GUIDE has no raw button: it maps to -1, and -1 maps back to GUIDE. It has no label either.
    EXPECT_EQ(m.getID(-1), ID::GUIDE);
    EXPECT_EQ(m.getRawID(ID::GUIDE), -1);
    EXPECT_FALSE(m.getInputLabel(ID::GUIDE));
    EXPECT_EQ(m.getInputLabel(ID::LEFT_SHOULDER), "lb");
    EXPECT_EQ(m.getID(24), ID::LEFT_STICK_DIGITAL_RIGHT);
    EXPECT_EQ(m.getRawID(ID::RIGHT_STICK_DIGITAL_UP), 25);
    EXPECT_EQ(m.getAnalogStick(ID::LEFT_ANALOG_STICK), XInputID::LEFT_ANALOG_STICK);
    EXPECT_FALSE(m.getAnalogStick(ID::DPAD));
    EXPECT_EQ(XInputID::RIGHT_ANALOG_STICK->rawLeft, 27);
    EXPECT_EQ(XInputID::RIGHT_ANALOG_STICK->digitalThreshold, 0.5);

    // A base mapping without a concrete model knows no ids, so lookups fall back to -1 or to an
    // empty result.
    auto bare = make<PixGamepadMapping>();
    EXPECT_EQ(bare->getRawID(ID::A), -1);
    EXPECT_FALSE(bare->getInputLabel(ID::A));
    EXPECT_FALSE(bare->leftStick);

    EXPECT_EQ(pad->get_deadZone(), 0.15);
    // The pad answers with its own 0.15 until the manager has a global dead zone, which then takes
    // over, in the text form too.
    manager->globalDeadZone = 0.3;
    EXPECT_EQ(pad->get_deadZone(), 0.3);
    EXPECT_EQ(pad->toString(), "(id: 0 | model: XINPUT | deadZone: 0.3)");
}

TEST(PixGamepadTest, StickSettings) {
    // A key that is absent (down) or present but null (threshold) keeps its default, here -1 and
    // 0.5.
    PixGamepadAnalogStick s(0, 1, Dynamic::record({{"up", 11}, {"threshold", Dynamic()}}));
    EXPECT_EQ(s.rawUp, 11);
    EXPECT_EQ(s.rawDown, -1);
    EXPECT_EQ(s.digitalThreshold, 0.5);
    EXPECT_EQ(s.mode, PixAnalogToDigitalMode::BOTH);
}
}  // namespace
