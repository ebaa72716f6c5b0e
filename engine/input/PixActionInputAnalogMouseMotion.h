// An analog action input on the mouse's movement between two polls, in units
// of pixelsPerUnit pixels, with a dead zone.
#pragma once
#include "PixActionInputAnalog.h"

class PixActionInputAnalogMouseMotion : public PixActionInputAnalog {
    PIX_CLASS(PixActionInputAnalogMouseMotion)
public:
    double lastX = 0;
    double lastY = 0;
    int pixelsPerUnit = 10;
    double deadZone = 0.1;
    bool invertX = false;
    bool invertY = false;

    // Note the order of the invert flags: y first.
    PixActionInputAnalogMouseMotion(PixInputStatus trigger, int axis = AXIS_EITHER, int pixelsPerUnit = 10,
                                    double deadZone = 0.1, bool invertY = false, bool invertX = false);

    void update() override;
    // Advances the input as a poll with the mouse at (X, Y) would.
    void updateXYPosition(double X, double Y);
};
