// A gamepad's sticks in one input state of their axis buttons: whether a
// stick, or one of its axes, just moved out of or just came back into the
// dead zone.
#pragma once
#include <memory>

#include "PixGamepadInputID.h"
#include "PixInputStatus.h"
#include "PixReflectable.h"

class PixGamepad;

class PixGamepadAnalogStateList : public PixReflectable {
    PIX_CLASS(PixGamepadAnalogStateList)
public:
    std::weak_ptr<PixGamepad> gamepad;
    PixInputStatus status = PixInputStatus::RELEASED;

    PixGamepadAnalogStateList() = default;
    PixGamepadAnalogStateList(PixInputStatus status, std::weak_ptr<PixGamepad> gamepad)
        : gamepad(std::move(gamepad)), status(status) {}

    bool get_LEFT_STICK() const { return checkXY(PixGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_LEFT_STICK_X() const { return checkX(PixGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_LEFT_STICK_Y() const { return checkY(PixGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_RIGHT_STICK() const { return checkXY(PixGamepadInputID::RIGHT_ANALOG_STICK); }
    bool get_RIGHT_STICK_X() const { return checkX(PixGamepadInputID::RIGHT_ANALOG_STICK); }
    bool get_RIGHT_STICK_Y() const { return checkY(PixGamepadInputID::RIGHT_ANALOG_STICK); }

    // Both axes in the state, or one of them while the other is at rest.
    bool checkXY(int id) const;
    bool checkX(int id) const;
    bool checkY(int id) const;
    // The button at the raw id exists and is in the given state.
    bool checkRaw(int rawID, PixInputStatus status) const;
};
