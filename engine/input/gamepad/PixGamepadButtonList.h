// A gamepad's buttons in one input state, by logical button name: pressed->get_A()
// is whether the gamepad's A button is pressed.
#pragma once
#include "PixBaseGamepadList.h"
#include "PixGamepadInputID.h"

// Each getter only fixes the logical id; the status and the gamepad were given to the base class,
// whose check does the test. One class therefore serves every input state, with one list object
// per state. ANY and NONE have no getter here.
class PixGamepadButtonList : public PixBaseGamepadList {
    PIX_CLASS(PixGamepadButtonList)
public:
    // A list made this way has been given neither a status nor a gamepad; the base class's
    // defaults apply.
    PixGamepadButtonList() = default;
    PixGamepadButtonList(PixInputStatus status, std::weak_ptr<PixGamepad> gamepad)
        : PixBaseGamepadList(status, std::move(gamepad)) {}

    bool get_A() const { return check(PixGamepadInputID::A); }
    bool get_B() const { return check(PixGamepadInputID::B); }
    bool get_X() const { return check(PixGamepadInputID::X); }
    bool get_Y() const { return check(PixGamepadInputID::Y); }
    bool get_LEFT_SHOULDER() const { return check(PixGamepadInputID::LEFT_SHOULDER); }
    bool get_RIGHT_SHOULDER() const { return check(PixGamepadInputID::RIGHT_SHOULDER); }
    bool get_BACK() const { return check(PixGamepadInputID::BACK); }
    bool get_START() const { return check(PixGamepadInputID::START); }
    bool get_LEFT_STICK_CLICK() const { return check(PixGamepadInputID::LEFT_STICK_CLICK); }
    bool get_RIGHT_STICK_CLICK() const { return check(PixGamepadInputID::RIGHT_STICK_CLICK); }
    bool get_GUIDE() const { return check(PixGamepadInputID::GUIDE); }
    bool get_DPAD_UP() const { return check(PixGamepadInputID::DPAD_UP); }
    bool get_DPAD_DOWN() const { return check(PixGamepadInputID::DPAD_DOWN); }
    bool get_DPAD_LEFT() const { return check(PixGamepadInputID::DPAD_LEFT); }
    bool get_DPAD_RIGHT() const { return check(PixGamepadInputID::DPAD_RIGHT); }
    // LEFT_TRIGGER_BUTTON (15) and LEFT_TRIGGER (17) are separate ids, and the same holds on the
    // right with 16 and 18, so this getter and get_LEFT_TRIGGER can answer differently.
    bool get_LEFT_TRIGGER_BUTTON() const { return check(PixGamepadInputID::LEFT_TRIGGER_BUTTON); }
    bool get_RIGHT_TRIGGER_BUTTON() const { return check(PixGamepadInputID::RIGHT_TRIGGER_BUTTON); }
    bool get_LEFT_TRIGGER() const { return check(PixGamepadInputID::LEFT_TRIGGER); }
    bool get_RIGHT_TRIGGER() const { return check(PixGamepadInputID::RIGHT_TRIGGER); }
    // Asks about the stick's own id; its four directions have separate ids, read by the DIGITAL
    // getters below.
    bool get_LEFT_ANALOG_STICK() const { return check(PixGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_RIGHT_ANALOG_STICK() const { return check(PixGamepadInputID::RIGHT_ANALOG_STICK); }
    // A single id, 21, apart from the four DPAD direction ids 11 to 14.
    bool get_DPAD() const { return check(PixGamepadInputID::DPAD); }
    bool get_TILT_PITCH() const { return check(PixGamepadInputID::TILT_PITCH); }
    bool get_TILT_ROLL() const { return check(PixGamepadInputID::TILT_ROLL); }
    bool get_POINTER_X() const { return check(PixGamepadInputID::POINTER_X); }
    bool get_POINTER_Y() const { return check(PixGamepadInputID::POINTER_Y); }
    bool get_EXTRA_0() const { return check(PixGamepadInputID::EXTRA_0); }
    bool get_EXTRA_1() const { return check(PixGamepadInputID::EXTRA_1); }
    bool get_EXTRA_2() const { return check(PixGamepadInputID::EXTRA_2); }
    bool get_EXTRA_3() const { return check(PixGamepadInputID::EXTRA_3); }
    // Stick directions are numbered up, right, down, left, but the D-pad up, down, left, right. A
    // fixed offset cannot turn one into the other: up is 11 and 34, 23 apart, yet DPAD_DOWN 12
    // plus 23 is 35, which is right.
    bool get_LEFT_STICK_DIGITAL_UP() const { return check(PixGamepadInputID::LEFT_STICK_DIGITAL_UP); }
    bool get_LEFT_STICK_DIGITAL_RIGHT() const { return check(PixGamepadInputID::LEFT_STICK_DIGITAL_RIGHT); }
    bool get_LEFT_STICK_DIGITAL_DOWN() const { return check(PixGamepadInputID::LEFT_STICK_DIGITAL_DOWN); }
    bool get_LEFT_STICK_DIGITAL_LEFT() const { return check(PixGamepadInputID::LEFT_STICK_DIGITAL_LEFT); }
    // The right stick keeps the left stick's order, each id four higher: up is 38 against 34.
    bool get_RIGHT_STICK_DIGITAL_UP() const { return check(PixGamepadInputID::RIGHT_STICK_DIGITAL_UP); }
    bool get_RIGHT_STICK_DIGITAL_RIGHT() const { return check(PixGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT); }
    bool get_RIGHT_STICK_DIGITAL_DOWN() const { return check(PixGamepadInputID::RIGHT_STICK_DIGITAL_DOWN); }
    bool get_RIGHT_STICK_DIGITAL_LEFT() const { return check(PixGamepadInputID::RIGHT_STICK_DIGITAL_LEFT); }
};
