/*
 * Turns one direction of an analog stick into press and release answers like a button's. axisIndex
 * resolves the logical stick through the gamepad's mapping to a raw axis index, axisHas asks the
 * control at that index for a status, and directionPasses compares the signed axis value with the
 * dead zone. A press needs both, a hold needs the direction alone and a release needs the status
 * alone. Combination and forbidden controls remain buttons, handled by the inherited checks.
 */
#include "PixMultiGamepadAnalogStick.h"

#include "PixClass.h"
#include "PixGamepad.h"
#include "PixGamepadAnalogList.h"
#include "PixGamepadAnalogStateList.h"
#include "PixGamepadAnalogStick.h"
#include "PixGamepadButton.h"
#include "PixGamepadInputID.h"
#include "PixGamepadMapping.h"

const PixClass& PixMultiGamepadAnalogStick::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixMultiGamepadAnalogStick>("pix.addons.ui.input.PixMultiGamepadAnalogStick")
            .extends<PixMultiGamepad>()
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixMultiGamepadAnalogStick)

using S = PixInputStatus;

void PixMultiGamepadAnalogStick::init(std::shared_ptr<PixGamepad> Gamepad, std::optional<StickInput> SInput,
                                      Controls Combos, Controls Forbiddens) {
    sInput = SInput;
    // Without a direction input becomes 0, but the checks do not depend on that: axisIndex tests
    // sInput itself.
    PixMultiGamepad::init(std::move(Gamepad), SInput ? SInput->id : 0, std::move(Combos),
                          std::move(Forbiddens));
}

void PixMultiGamepadAnalogStick::destroy() {
    PixMultiGamepad::destroy();
    sInput.reset();
}

// The stick is handed out along with the index because directionPasses reads the value by stick
// and axisHas looks up the control by index. On -1 the stick may be null.
int PixMultiGamepadAnalogStick::axisIndex(std::shared_ptr<PixGamepadAnalogStick>& stick) const {
    if (!gamepad || !sInput || !gamepad->mapping) return -1;
    if (sInput->id != PixGamepadInputID::LEFT_ANALOG_STICK && sInput->id != PixGamepadInputID::RIGHT_ANALOG_STICK)
        return -1;
    stick = gamepad->mapping->getAnalogStick(sInput->id);
    if (!stick) return -1;
    return sInput->axis == XY::X ? stick->x : stick->y;
}

bool PixMultiGamepadAnalogStick::axisHas(PixInputStatus status) {
    std::shared_ptr<PixGamepadAnalogStick> stick;
    const int index = axisIndex(stick);
    if (index < 0) return false;
    const PixGamepadButton* control = gamepad->buttonAt(index);
    return control && control->hasState(status);
}

bool PixMultiGamepadAnalogStick::directionPasses() {
    std::shared_ptr<PixGamepadAnalogStick> stick;
    if (axisIndex(stick) < 0) return false;
    const double deadZone = gamepad->get_deadZone();
    const double value =
        sInput->axis == XY::X ? gamepad->getAnalogXAxisValue(stick) : gamepad->getAnalogYAxisValue(stick);
    // The comparison is strict: with a dead zone of 0.2, a value of 0.5 passes for the positive
    // side, -0.5 for the negative side and 0.2 for neither.
    return sInput->positive ? value > deadZone : value < -deadZone;
}

bool PixMultiGamepadAnalogStick::checkJustPressed() {
    // The status below is read through gamepad before axisHas gets to test it, so null has to be
    // caught here.
    if (!gamepad) return false;
    // One axis serves two directions and its status does not tell them apart; directionPasses
    // keeps a move to the left from firing a binding to the right.
    return axisHas(gamepad->analog->justMoved->status) && directionPasses();
}

bool PixMultiGamepadAnalogStick::checkPressed() { return directionPasses(); }

bool PixMultiGamepadAnalogStick::checkJustReleased() {
    if (!gamepad) return false;
    return axisHas(gamepad->analog->justReleased->status);
}

std::optional<StickInput> PixMultiGamepadAnalogStick::getStickInput(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    struct Row {
        const char* name;
        StickInput input;
    };
    static const Row rows[] = {
        {"left_analog_stick_x_minus", {PixGamepadInputID::LEFT_ANALOG_STICK, XY::X, false}},
        {"left_analog_stick_x_plus", {PixGamepadInputID::LEFT_ANALOG_STICK, XY::X, true}},
        {"left_analog_stick_y_minus", {PixGamepadInputID::LEFT_ANALOG_STICK, XY::Y, false}},
        {"left_analog_stick_y_plus", {PixGamepadInputID::LEFT_ANALOG_STICK, XY::Y, true}},
        {"right_analog_stick_x_minus", {PixGamepadInputID::RIGHT_ANALOG_STICK, XY::X, false}},
        {"right_analog_stick_x_plus", {PixGamepadInputID::RIGHT_ANALOG_STICK, XY::X, true}},
        {"right_analog_stick_y_minus", {PixGamepadInputID::RIGHT_ANALOG_STICK, XY::Y, false}},
        {"right_analog_stick_y_plus", {PixGamepadInputID::RIGHT_ANALOG_STICK, XY::Y, true}},
    };
    // A name has to match a whole row, case included.
    for (const Row& row : rows)
        if (*name == row.name) return row.input;
    return std::nullopt;
}
