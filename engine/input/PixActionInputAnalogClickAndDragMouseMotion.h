// Mouse movement counted only while a mouse button is held (-1 left,
// -2 middle, -3 right).
#pragma once
#include "PixActionInputAnalogMouseMotion.h"

class PixActionInputAnalogClickAndDragMouseMotion : public PixActionInputAnalogMouseMotion {
    PIX_CLASS(PixActionInputAnalogClickAndDragMouseMotion)
public:
    // Looked up again in each updateValues call, so a changed id takes effect at the next poll.
    int button = -1;

    PixActionInputAnalogClickAndDragMouseMotion(int button, PixInputStatus trigger, int axis = AXIS_EITHER,
                                                int pixelsPerUnit = 10, double deadZone = 0.1,
                                                bool invertY = false, bool invertX = false)
        : PixActionInputAnalogMouseMotion(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX),
          button(button) {}

    // Receives movement already scaled, inverted and cut by the dead zone. The last position is
    // tracked before this call, so movement made with the button up is not added to a later drag.
    void updateValues(double X, double Y) override;
};
