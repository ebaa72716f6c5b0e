// An action input on a button of the engine's mouse: -1 left, -2 middle,
// -3 right; any other id never passes.
#pragma once
#include "PixActionInputDigital.h"

class PixActionInputDigitalMouse : public PixActionInputDigital {
    PIX_CLASS(PixActionInputDigitalMouse)
public:
    PixActionInputDigitalMouse(int buttonID, PixInputStatus trigger)
        : PixActionInputDigital(PixInputDevice::MOUSE, buttonID, trigger) {}

    bool check(PixAction& action) override;
};
