// A gamepad's pointer position by name; 0 on models that report no pointer.
#pragma once
#include <memory>

#include "PixGamepadInputID.h"
#include "PixReflectable.h"

class PixGamepad;

class PixGamepadPointerValueList : public PixReflectable {
    PIX_CLASS(PixGamepadPointerValueList)
public:
    std::weak_ptr<PixGamepad> gamepad;

    PixGamepadPointerValueList() = default;
    explicit PixGamepadPointerValueList(std::weak_ptr<PixGamepad> gamepad) : gamepad(std::move(gamepad)) {}

    // The supportsPointer flag of the gamepad's current mapping.
    bool get_isSupported() const;
    double get_X() const { return getAxis(PixGamepadInputID::POINTER_X); }
    double get_Y() const { return getAxis(PixGamepadInputID::POINTER_Y); }

    // 0 while a pointer is not supported, else the gamepad's getAxis.
    double getAxis(int id) const;
};
