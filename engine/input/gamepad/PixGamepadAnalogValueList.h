// A gamepad's analog values by name: stick axes under the gamepad's dead-zone
// mode, triggers and pointer axes under the per-axis rule.
#pragma once
#include <memory>

#include "PixGamepadInputID.h"
#include "PixReflectable.h"

class PixGamepad;

// Stores no values of its own: every read asks the gamepad again, so a list that is kept stays
// current.
class PixGamepadAnalogValueList : public PixReflectable {
    PIX_CLASS(PixGamepadAnalogValueList)
public:
    // Weak, so holding the list does not keep its gamepad alive.
    std::weak_ptr<PixGamepad> gamepad;

    // Leaves gamepad empty, so every value reads 0 until one is assigned.
    PixGamepadAnalogValueList() = default;
    explicit PixGamepadAnalogValueList(std::weak_ptr<PixGamepad> gamepad) : gamepad(std::move(gamepad)) {}

    // A stick id covers two axes, so the method called picks the axis.
    double get_LEFT_STICK_X() const { return getXAxis(PixGamepadInputID::LEFT_ANALOG_STICK); }
    double get_LEFT_STICK_Y() const { return getYAxis(PixGamepadInputID::LEFT_ANALOG_STICK); }
    double get_RIGHT_STICK_X() const { return getXAxis(PixGamepadInputID::RIGHT_ANALOG_STICK); }
    double get_RIGHT_STICK_Y() const { return getYAxis(PixGamepadInputID::RIGHT_ANALOG_STICK); }
    // A trigger or pointer id names a single axis by itself, hence getAxis.
    double get_LEFT_TRIGGER() const { return getAxis(PixGamepadInputID::LEFT_TRIGGER); }
    double get_RIGHT_TRIGGER() const { return getAxis(PixGamepadInputID::RIGHT_TRIGGER); }
    double get_POINTER_X() const { return getAxis(PixGamepadInputID::POINTER_X); }
    double get_POINTER_Y() const { return getAxis(PixGamepadInputID::POINTER_Y); }

    double getAxis(int id) const;
    double getXAxis(int id) const;
    double getYAxis(int id) const;
};
