// A gamepad's motion (tilt) axes by name; 0 on models that report no motion.
#pragma once
#include <memory>

#include "PixGamepadInputID.h"
#include "PixReflectable.h"

class PixGamepad;

class PixGamepadMotionValueList : public PixReflectable {
    PIX_CLASS(PixGamepadMotionValueList)
public:
    std::weak_ptr<PixGamepad> gamepad;

    PixGamepadMotionValueList() = default;
    explicit PixGamepadMotionValueList(std::weak_ptr<PixGamepad> gamepad) : gamepad(std::move(gamepad)) {}

    // The supportsMotion flag of the gamepad's current mapping.
    bool get_isSupported() const;
    double get_TILT_PITCH() const { return getAxis(PixGamepadInputID::TILT_PITCH); }
    double get_TILT_ROLL() const { return getAxis(PixGamepadInputID::TILT_ROLL); }

    // 0 while motion is not supported, else the gamepad's getAxis.
    double getAxis(int id) const;
};
