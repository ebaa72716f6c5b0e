// The action input base: the state comparison, the analog values with their
// moved records, the axis rules and the values handed to the action.
#include <gtest/gtest.h>

#include <cmath>

#include "ActionTestSupport.h"
#include "PixActionAnalog.h"
#include "PixActionInputAnalog.h"

namespace {
using S = PixInputStatus;
// This number lies outside the four states used below. The tests expect it to match nothing,
// whether it is the wanted state or the trigger of an input.
constexpr S BAD = static_cast<S>(5);

// The analog base with values set by the test.
class Analog : public PixActionInputAnalog {
public:
    // No device ID is passed on, so each input keeps the default, which the last test reads back
    // as FIRST_ACTIVE.
    Analog(S trigger, int axis) : PixActionInputAnalog(PixInputDevice::OTHER, 0, trigger, axis) {}
};

TEST(PixActionInputTest, CompareState) {
    struct Case {
        S wanted, actual;
        bool expected;
    };
    // The plain states are matched loosely and the JUST states strictly. Wanting PRESSED accepts
    // JUST_PRESSED, because a key that just went down is down, but wanting JUST_PRESSED refuses
    // PRESSED, because that moment has passed.
    const Case cases[] = {
        {S::RELEASED, S::JUST_RELEASED, true},      {S::RELEASED, S::RELEASED, true},
        {S::RELEASED, S::PRESSED, false},           {S::JUST_RELEASED, S::RELEASED, false},
        {S::JUST_RELEASED, S::JUST_RELEASED, true}, {S::PRESSED, S::JUST_PRESSED, true},
        {S::PRESSED, S::JUST_RELEASED, false},      {S::JUST_PRESSED, S::PRESSED, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixActionInput::compareState(c.wanted, c.actual), c.expected)
            << static_cast<int>(c.wanted) << " " << static_cast<int>(c.actual);
    for (S actual : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED})
        EXPECT_FALSE(PixActionInput::compareState(BAD, actual));
}

TEST(PixActionInputTest, FreshAnalogInputIsStoppedOnEveryAxis) {
    auto action = make<PixActionAnalog>("a");
    // A new input has both axes at rest, so the RELEASED trigger passes under each of the four
    // axis settings 0 to 3. An axis setting or a trigger outside the known values fails even
    // though the axes are at rest.
    for (int axis = 0; axis <= 3; axis++) {
        EXPECT_TRUE(Analog(S::RELEASED, axis).check(*action)) << axis;
        EXPECT_FALSE(Analog(S::PRESSED, axis).check(*action)) << axis;
    }
    EXPECT_FALSE(Analog(S::RELEASED, 4).check(*action));
    EXPECT_FALSE(Analog(BAD, 3).check(*action));
}

TEST(PixActionInputTest, UpdateValuesAdvancesTheMovedRecords) {
    auto action = make<PixActionAnalog>("a");
    Analog justPressed(S::JUST_PRESSED, PixActionInputAnalog::AXIS_X);
    Analog pressed(S::PRESSED, PixActionInputAnalog::AXIS_X);
    // Both inputs get the same history and differ only in trigger. The first 0.5 makes x
    // JUST_PRESSED and the second, equal 0.5 makes it PRESSED, so holding a stick still away from
    // zero counts as movement and the JUST_PRESSED trigger passes once.
    for (Analog* in : {&justPressed, &pressed}) in->updateValues(0.5, 0);
    EXPECT_TRUE(justPressed.check(*action));
    EXPECT_EQ(justPressed.x, 0.5);
    for (Analog* in : {&justPressed, &pressed}) in->updateValues(0.5, 0);
    EXPECT_FALSE(justPressed.check(*action));
    EXPECT_TRUE(pressed.check(*action));
    EXPECT_TRUE(justPressed.checkAxis(PixActionInputAnalog::A_X, S::PRESSED));
    EXPECT_TRUE(justPressed.checkAxis(PixActionInputAnalog::A_Y, S::RELEASED));
    // Going back to zero takes two updates to settle: the first gives JUST_RELEASED, the second
    // RELEASED.
    justPressed.updateValues(0, 0);
    EXPECT_EQ(justPressed.xMoved->current, S::JUST_RELEASED);
    justPressed.updateValues(0, 0);
    EXPECT_EQ(justPressed.xMoved->current, S::RELEASED);
    // NaN compares unequal to zero, so it counts as movement and starts a new press from rest.
    justPressed.updateValues(NAN, 0);
    EXPECT_EQ(justPressed.xMoved->current, S::JUST_PRESSED);
}

TEST(PixActionInputTest, EitherAxisJustRules) {
    auto action = make<PixActionAnalog>("a");
    auto input = [](S trigger) {
        return std::make_shared<Analog>(trigger, PixActionInputAnalog::AXIS_EITHER);
    };

    // With AXIS_EITHER the JUST triggers look at the stick as a whole. After these two updates x
    // is JUST_PRESSED but y is already PRESSED, so the stick was moving before and the check
    // fails.
    auto startWhileOtherMoves = input(S::JUST_PRESSED);
    startWhileOtherMoves->updateValues(0, 1);
    startWhileOtherMoves->updateValues(1, 1);
    EXPECT_FALSE(startWhileOtherMoves->check(*action));

    auto startAlone = input(S::JUST_PRESSED);
    startAlone->updateValues(1, 0);
    EXPECT_TRUE(startAlone->check(*action));

    auto bothStart = input(S::JUST_PRESSED);
    bothStart->updateValues(1, 1);
    EXPECT_TRUE(bothStart->check(*action));

    // The same rule for stopping: after (1, 1) and (0, 1) x is JUST_RELEASED while y still moves,
    // so the stick has not stopped. After (0, 0) x is RELEASED and y JUST_RELEASED, and the check
    // passes.
    auto stopWhileOtherMoves = input(S::JUST_RELEASED);
    stopWhileOtherMoves->updateValues(1, 1);
    stopWhileOtherMoves->updateValues(0, 1);
    EXPECT_FALSE(stopWhileOtherMoves->check(*action));
    stopWhileOtherMoves->updateValues(0, 0);
    EXPECT_TRUE(stopWhileOtherMoves->check(*action));

    // The values (0, 2) leave x at rest and y moving. AXIS_BOTH needs both at rest for RELEASED,
    // while one is enough for AXIS_EITHER.
    auto both = std::make_shared<Analog>(S::RELEASED, PixActionInputAnalog::AXIS_BOTH);
    both->updateValues(0, 2);
    EXPECT_FALSE(both->check(*action));
    auto either = input(S::RELEASED);
    either->updateValues(0, 2);
    EXPECT_TRUE(either->check(*action));
}

TEST(PixActionInputTest, PassingInputFillsOnlyUnsetActionValues) {
    auto action = make<PixActionAnalog>("a");
    Analog in(S::PRESSED, PixActionInputAnalog::AXIS_X);
    in.updateValues(2, 3);
    // The 7 stands for a value left by an input polled earlier. The passing check fills the unset
    // x with 2 and must not replace the 7 with its own 3.
    action->_y = 7;
    EXPECT_TRUE(in.check(*action));
    EXPECT_EQ(action->_x, 2);
    EXPECT_EQ(action->_y, 7);

    Analog failing(S::RELEASED, PixActionInputAnalog::AXIS_X);
    failing.updateValues(4, 4);
    // Clearing x first makes a write by the failing input visible. Its x moved to 4, so the
    // RELEASED trigger fails and x has to stay unset.
    action->_x.reset();
    EXPECT_FALSE(failing.check(*action));
    EXPECT_FALSE(action->_x);
}

TEST(PixActionInputTest, DestroyOnlyMarks) {
    Analog in(S::PRESSED, 0);
    EXPECT_FALSE(in.destroyed);
    // The input stays readable after destroy(). It is the owning action that drops a marked input,
    // at its next poll.
    in.destroy();
    EXPECT_TRUE(in.destroyed);
    EXPECT_EQ(in.type, PixInputType::ANALOG);
    EXPECT_EQ(in.deviceID, PixInputDeviceID::FIRST_ACTIVE);
    EXPECT_EQ(in.xMoved->ID, 0);
    EXPECT_EQ(in.yMoved->ID, 1);
}
}  // namespace
