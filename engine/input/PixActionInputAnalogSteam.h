// An analog action input on an analog action of the controller platform; with
// no platform present it never moves.
#pragma once
#include "PixActionInputAnalog.h"

class PixActionInputAnalogSteam : public PixActionInputAnalog {
    PIX_CLASS(PixActionInputAnalogSteam)
public:
    PixActionInputAnalogSteam(int actionHandle, PixInputStatus trigger, int axis = AXIS_EITHER,
                              int deviceHandle = PixInputDeviceID::ALL)
        : PixActionInputAnalog(PixInputDevice::STEAM_CONTROLLER, actionHandle, trigger, axis, deviceHandle) {}
};
