// The mouse's position as an analog action input: the values are the absolute
// position, and an axis moves while the position changes between polls.
#pragma once
#include "PixActionInputAnalog.h"

class PixActionInputAnalogMousePosition : public PixActionInputAnalog {
    PIX_CLASS(PixActionInputAnalogMousePosition)
public:
    PixActionInputAnalogMousePosition(PixInputStatus trigger, int axis = AXIS_EITHER)
        : PixActionInputAnalog(PixInputDevice::MOUSE, -1, trigger, axis) {}

    void update() override;
    void updateValues(double X, double Y) override;
};
