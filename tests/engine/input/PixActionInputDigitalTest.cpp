// The digital action inputs on the keyboard, the mouse buttons, the wheel,
// gamepads and IPixInput objects.
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "PixActionDigital.h"
#include "PixActionInputDigitalGamepad.h"
#include "PixActionInputDigitalIPixInput.h"
#include "PixActionInputDigitalKeyboard.h"
#include "PixActionInputDigitalMouse.h"
#include "PixActionInputDigitalMouseWheel.h"
#include "PixGamepadInputID.h"
#include "PixInput.h"
#include "PixKey.h"

namespace {
using S = PixInputStatus;
using ID = PixGamepadInputID;
// The fifth entry is a raw value cast to the type, to cover a trigger outside the four named ones.
constexpr S ALL_TRIGGERS[] = {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED, static_cast<S>(5)};

class DigitalInputs : public ActionTest {
protected:
    std::shared_ptr<PixActionDigital> action = make<PixActionDigital>("a");
    // One step of an input: update samples the device, then check compares the sampled state with
    // the trigger.
    template <class T>
    bool poll(T& input) {
        input.update();
        return input.check(*action);
    }
};

TEST_F(DigitalInputs, KeyboardTriggers) {
    PixActionInputDigitalKeyboard pressed(PixKey::A, S::PRESSED), released(PixKey::A, S::RELEASED),
        justPressed(PixKey::A, S::JUST_PRESSED), anyJust(PixKey::ANY, S::JUST_PRESSED);
    EXPECT_TRUE(poll(released));
    EXPECT_FALSE(poll(pressed));
    pressKey(PixKey::A);
    keys->update();
    // PRESSED also accepts a key that went down in this very step, so it passes together with
    // JUST_PRESSED. After the second keyboard update only the former still holds.
    EXPECT_TRUE(poll(pressed));
    EXPECT_TRUE(poll(justPressed));
    EXPECT_TRUE(poll(anyJust));
    EXPECT_FALSE(poll(released));
    keys->update();
    EXPECT_TRUE(poll(pressed));
    EXPECT_FALSE(poll(justPressed));
    EXPECT_FALSE(poll(anyJust));
    releaseKey(PixKey::A);
    // RELEASED likewise accepts a key that has just come up; the keyboard is not updated in
    // between.
    EXPECT_TRUE(poll(released));
}

TEST_F(DigitalInputs, MouseButtonIdsOutsideTheThreeNeverPass) {
    // The ids 0 and -4 lie just outside the valid range of -1 to -3. Even RELEASED must fail for
    // them, although no such button is down.
    for (int id : {0, -4})
        for (S t : ALL_TRIGGERS) {
            PixActionInputDigitalMouse in(id, t);
            EXPECT_FALSE(poll(in)) << id << " " << static_cast<int>(t);
        }
    mouse->_rightButton->press();
    PixActionInputDigitalMouse right(-3, S::JUST_PRESSED), left(-1, S::RELEASED);
    EXPECT_TRUE(poll(right));
    // The left button has not been touched, so it counts as released while the right one is down.
    EXPECT_TRUE(poll(left));
    mouse->_leftButton->press();
    mouse->_leftButton->release();  // JUST_RELEASED
    EXPECT_TRUE(poll(left));
    PixActionInputDigitalMouse leftJustReleased(-1, S::JUST_RELEASED);
    EXPECT_TRUE(poll(leftJustReleased));
}

TEST_F(DigitalInputs, WheelDeltasSampledPerPoll) {
    PixActionInputDigitalMouseWheel positive(true, S::PRESSED), negative(false, S::JUST_PRESSED);
    // The wheel has no up or down state, so the input derives one from the sign of the delta at
    // each poll. The first 3 presses, the second holds, 0 releases, and -1 is no turn in the
    // positive direction, so the state settles at RELEASED.
    const S expected[] = {S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED, S::RELEASED};
    const int deltas[] = {3, 3, 0, -1};
    for (int i = 0; i < 4; i++) {
        mouse->wheel = deltas[i];
        bool held = poll(positive);
        EXPECT_EQ(positive.input->current, expected[i]) << i;
        EXPECT_EQ(held, i < 2) << i;
    }
    EXPECT_TRUE(poll(negative));  // the last delta was -1
    mouse->wheel = 1;
    // A positive delta is no movement for the negative input, which therefore goes from pressed to
    // just released.
    EXPECT_FALSE(poll(negative));
    EXPECT_EQ(negative.input->current, S::JUST_RELEASED);
    EXPECT_EQ(negative.sign, -1);
    EXPECT_EQ(negative.device, PixInputDevice::MOUSE_WHEEL);
}

TEST_F(DigitalInputs, GamepadAllAndFirstActiveWithoutPads) {
    PixActionInputDigitalGamepad all(ID::A, S::RELEASED, PixInputDeviceID::ALL);
    PixActionInputDigitalGamepad first(ID::A, S::RELEASED);
    // Both records are pressed by hand. With no pad connected, the poll finds nothing held and
    // releases them, and RELEASED accepts the just-released state this leaves.
    all.input->press();
    first.input->press();
    EXPECT_TRUE(poll(all));
    EXPECT_TRUE(poll(first));
    EXPECT_EQ(all.input->current, S::JUST_RELEASED);
    EXPECT_EQ(first.input->current, S::JUST_RELEASED);
}

TEST_F(DigitalInputs, GamepadButtonOnPadAndAfterDisconnect) {
    auto pad = connectPad(0);
    // Three ways to bind one button: to pad 0 by index, to the first active pad by default, and to
    // all pads.
    PixActionInputDigitalGamepad byIndex(ID::A, S::PRESSED, 0);
    PixActionInputDigitalGamepad first(ID::A, S::PRESSED);
    PixActionInputDigitalGamepad all(ID::A, S::JUST_PRESSED, PixInputDeviceID::ALL);
    EXPECT_FALSE(poll(byIndex));
    pressRaw(pad, XInputID::A);
    EXPECT_TRUE(poll(byIndex));
    EXPECT_TRUE(poll(first));
    EXPECT_TRUE(poll(all));
    gamepads->removeByID(0);
    // The index binding keeps its record while its pad is missing; the first-active one drops it.
    EXPECT_TRUE(poll(byIndex));
    // Polled once more to show that the record is not merely held over for a single step.
    EXPECT_TRUE(poll(byIndex));
    EXPECT_FALSE(poll(first));
}

TEST_F(DigitalInputs, GamepadAnyNoneAndUnmappedIds) {
    auto pad = connectPad(0);
    pressRaw(pad, XInputID::A);
    pad->getButton(XInputID::B);  // known, up

    PixActionInputDigitalGamepad anyReleased(ID::ANY, S::RELEASED, 0);
    // ANY with RELEASED passes while at least one known button is up. B is up here; once it is
    // pressed as well, nothing is left to satisfy the trigger.
    EXPECT_TRUE(poll(anyReleased));
    pressRaw(pad, XInputID::B);
    EXPECT_FALSE(poll(anyReleased));

    // NONE: pressed except in polls where some button is just pressed.
    PixActionInputDigitalGamepad none(ID::NONE, S::PRESSED, 0);
    EXPECT_FALSE(poll(none));
    // A second press on a button that is already down moves it from JUST_PRESSED to PRESSED. NONE
    // then passes although two buttons are held.
    pad->getButton(XInputID::A)->press();
    pad->getButton(XInputID::B)->press();  // both now PRESSED
    EXPECT_TRUE(poll(none));

    PixActionInputDigitalGamepad guide(ID::GUIDE, S::RELEASED, 0);  // maps to -1
    PixActionInputDigitalGamepad extra(ID::EXTRA_0, S::RELEASED, 0);
    // Ids without a button on this pad read as up, so RELEASED passes and the record does not
    // change state.
    EXPECT_TRUE(poll(guide));
    EXPECT_TRUE(poll(extra));
    EXPECT_EQ(guide.input->current, S::RELEASED);
}

TEST_F(DigitalInputs, GamepadTextForm) {
    PixActionInputDigitalGamepad in(ID::A, S::JUST_PRESSED);
    // The default device id, first active, is printed as its number -2, and the trigger as a
    // number too, while device and type appear by name.
    EXPECT_EQ(in.toString(),
              "PixActionInputDigitalGamepad{inputID:0,trigger:2,deviceID:-2,device:GAMEPAD,type:DIGITAL}");
    EXPECT_EQ(in.input->ID, 0);
}

TEST_F(DigitalInputs, IPixInputObject) {
    auto record = make<PixInput>(7);
    // Both inputs watch the same record, so one press on it changes the outcome of both at the
    // next poll.
    PixActionInputDigitalIPixInput released(record, S::RELEASED), pressed(record, S::PRESSED);
    EXPECT_TRUE(poll(released));
    EXPECT_FALSE(poll(pressed));
    record->press();
    EXPECT_TRUE(poll(pressed));
    EXPECT_FALSE(poll(released));
    record->release();
    EXPECT_TRUE(poll(released));
    // Destroying the input gives up its own reference to the record; the test still holds the
    // record and can read its state.
    released.destroy();
    EXPECT_TRUE(released.destroyed);
    EXPECT_FALSE(released.input);
    EXPECT_EQ(record->current, S::JUST_RELEASED);  // the object itself is left alone
}
}  // namespace
