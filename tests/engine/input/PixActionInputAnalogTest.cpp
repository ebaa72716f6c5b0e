// The analog action inputs: mouse motion with units and dead zone, click and
// drag, mouse position, and the gamepad sticks, triggers and d-pad.
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "PixActionAnalog.h"
#include "PixActionInputAnalogClickAndDragMouseMotion.h"
#include "PixActionInputAnalogGamepad.h"
#include "PixActionInputAnalogMouseMotion.h"
#include "PixActionInputAnalogMousePosition.h"
#include "PixGamepadInputID.h"

namespace {
using S = PixInputStatus;
using ID = PixGamepadInputID;
using Analog = PixActionInputAnalog;

class AnalogInputs : public ActionTest {
protected:
    std::shared_ptr<PixActionAnalog> action = make<PixActionAnalog>("a");
    // Sets the position directly on the mouse object, so no window or event is involved.
    void moveMouse(int x, int y) {
        mouse->x = x;
        mouse->y = y;
    }
    // Runs one step of an input: the action's stored values are emptied first, so what a test
    // reads afterwards was written by this check. Update must come before check, which judges the
    // state that update has just sampled.
    template <class T>
    bool poll(T& input) {
        action->_x.reset();
        action->_y.reset();
        input.update();
        return input.check(*action);
    }
};

TEST_F(AnalogInputs, MouseMotionInUnits) {
    PixActionInputAnalogMouseMotion motion(S::PRESSED);
    moveMouse(100, 100);
    poll(motion);  // the first poll measures from the origin
    moveMouse(125, 105);
    EXPECT_TRUE(poll(motion));
    // The default is ten pixels to a unit, so 25 and 5 pixels since the last poll give 2.5 and
    // 0.5.
    EXPECT_DOUBLE_EQ(motion.x, 2.5);
    EXPECT_DOUBLE_EQ(motion.y, 0.5);
    EXPECT_DOUBLE_EQ(*action->_x, 2.5);
    moveMouse(124, 105);
    EXPECT_TRUE(poll(motion));
    EXPECT_DOUBLE_EQ(motion.x, -0.1);  // equal to the dead zone: kept
    EXPECT_EQ(motion.y, 0);
    EXPECT_EQ(motion.lastX, 124);
}

TEST_F(AnalogInputs, MouseMotionDeadZoneUnitsAndInversion) {
    PixActionInputAnalogMouseMotion dead(S::PRESSED, Analog::AXIS_X, 10, 0.5);
    dead.updateXYPosition(4, 0);
    // Four pixels are 0.4 units, under the dead zone of 0.5, and count as nothing. The last
    // position still moves on: the step to 9 measures 5 pixels and gives 0.5, where measuring from
    // 0 would give 0.9.
    EXPECT_EQ(dead.x, 0);
    EXPECT_FALSE(dead.check(*action));
    dead.updateXYPosition(9, 0);
    EXPECT_DOUBLE_EQ(dead.x, 0.5);

    // The pixel count is used as a divisor, so zero and negative values are replaced by 1 and
    // three pixels make three units.
    for (int ppu : {0, -5}) {
        PixActionInputAnalogMouseMotion unit(S::PRESSED, Analog::AXIS_EITHER, ppu, 0);
        EXPECT_EQ(unit.pixelsPerUnit, 1);
        unit.updateXYPosition(3, 0);
        EXPECT_EQ(unit.x, 3);
    }

    PixActionInputAnalogMouseMotion inverted(S::PRESSED, Analog::AXIS_EITHER, 10, 0.1, true);
    inverted.updateXYPosition(0, 20);
    // Twenty pixels down are 2 units, and the inversion changes the sign on this axis alone.
    EXPECT_DOUBLE_EQ(inverted.y, -2);
    EXPECT_TRUE(inverted.invertY);
    EXPECT_FALSE(inverted.invertX);
}

TEST_F(AnalogInputs, ClickAndDragCountsOnlyWhileHeld) {
    PixActionInputAnalogClickAndDragMouseMotion drag(-1, S::PRESSED);
    moveMouse(50, 0);
    EXPECT_FALSE(poll(drag));
    EXPECT_EQ(drag.x, 0);
    EXPECT_EQ(drag.lastX, 50);  // follows the mouse even while up
    mouse->_leftButton->press();
    moveMouse(70, 0);
    EXPECT_TRUE(poll(drag));
    // The drag is measured from 50, where the mouse was at the last poll, so the result is 2 and
    // not 7.
    EXPECT_DOUBLE_EQ(drag.x, 2);

    // No button has the id -4, so the input counts as not held: movement gives zero and the
    // RELEASED trigger passes.
    PixActionInputAnalogClickAndDragMouseMotion badButton(-4, S::RELEASED);
    moveMouse(200, 200);
    EXPECT_TRUE(poll(badButton));
    EXPECT_EQ(badButton.x, 0);
    EXPECT_EQ(badButton.y, 0);
}

TEST_F(AnalogInputs, MousePositionMovesWhileItChanges) {
    PixActionInputAnalogMousePosition pos(S::JUST_PRESSED);
    PixActionInputAnalogMousePosition stopped(S::JUST_RELEASED);
    moveMouse(100, 50);
    EXPECT_TRUE(poll(pos));
    EXPECT_EQ(*action->_x, 100);
    EXPECT_EQ(*action->_y, 50);
    // This poll sees the position change from the origin. The next finds it unchanged, which is
    // the just-released step, and the one after that has settled to RELEASED and no longer passes.
    poll(stopped);
    EXPECT_TRUE(poll(stopped));
    EXPECT_EQ(*action->_x, 100);  // the absolute position
    EXPECT_FALSE(poll(stopped));
    EXPECT_EQ(stopped.xMoved->current, S::RELEASED);
}

TEST_F(AnalogInputs, GamepadWithoutPads) {
    PixActionInputAnalogGamepad all(ID::LEFT_ANALOG_STICK, S::RELEASED, Analog::AXIS_EITHER,
                                    PixInputDeviceID::ALL);
    all.updateValues(1, 1);
    all.update();
    EXPECT_EQ(all.x, 1);  // ALL is never resolved: nothing changes

    PixActionInputAnalogGamepad first(ID::LEFT_ANALOG_STICK, S::JUST_RELEASED);
    // Plants a movement by hand. Without a pad the next poll reads zero, so the movement has just
    // ended and JUST_RELEASED passes.
    first.updateValues(0.5, 0);
    EXPECT_TRUE(poll(first));  // no active pad: (0, 0)
    EXPECT_EQ(first.x, 0);
}

TEST_F(AnalogInputs, GamepadDpadAndAxes) {
    auto pad = connectPad(0);
    PixActionInputAnalogGamepad dpad(ID::DPAD, S::PRESSED, Analog::AXIS_EITHER, 0);
    for (int raw : {XInputID::DPAD_LEFT, XInputID::DPAD_RIGHT, XInputID::DPAD_UP, XInputID::DPAD_DOWN})
        pressRaw(pad, raw);
    EXPECT_TRUE(poll(dpad));
    // With opposite directions held together, left wins over right and up over down. Once left and
    // up are reset, the other two give 1 and 1, so y grows downwards.
    EXPECT_EQ(dpad.x, -1);
    EXPECT_EQ(dpad.y, -1);
    pad->getButton(XInputID::DPAD_LEFT)->reset();
    pad->getButton(XInputID::DPAD_UP)->reset();
    poll(dpad);
    EXPECT_EQ(dpad.x, 1);
    EXPECT_EQ(dpad.y, 1);

    // No device is bound, so axes read 0; a trigger on AXIS_Y is never moving.
    PixActionInputAnalogGamepad trigger(ID::LEFT_TRIGGER, S::RELEASED, Analog::AXIS_Y, 0);
    EXPECT_TRUE(poll(trigger));
    PixActionInputAnalogGamepad button(ID::A, S::RELEASED, Analog::AXIS_EITHER, 0);
    pressRaw(pad, XInputID::A);
    // The 3 is planted so that an update which wrote anything, even zero, would show.
    button.updateValues(3, 0);
    button.update();  // a button id is not served: untouched
    EXPECT_EQ(button.x, 3);
}
}  // namespace
