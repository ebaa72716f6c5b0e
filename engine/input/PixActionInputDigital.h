// The base of the on/off action inputs (keyboard, mouse button, wheel,
// gamepad, IPixInput object, controller platform).
#pragma once
#include "PixActionInput.h"

class PixActionInputDigital : public PixActionInput {
    PIX_CLASS(PixActionInputDigital)
public:
    PixActionInputDigital(PixInputDevice device, int inputID, PixInputStatus trigger,
                          int deviceID = PixInputDeviceID::FIRST_ACTIVE)
        : PixActionInput(PixInputType::DIGITAL, device, inputID, trigger, deviceID) {}
};
