// An analog action input on a gamepad stick, trigger, pointer axis or d-pad of
// one gamepad or the first active one.
#pragma once
#include "PixActionInputAnalog.h"

class PixActionInputAnalogGamepad : public PixActionInputAnalog {
    PIX_CLASS(PixActionInputAnalogGamepad)
public:
    PixActionInputAnalogGamepad(int inputID, PixInputStatus trigger, int axis = AXIS_EITHER,
                                int gamepadID = PixInputDeviceID::FIRST_ACTIVE)
        : PixActionInputAnalog(PixInputDevice::GAMEPAD, inputID, trigger, axis, gamepadID) {}

    void update() override;
};
