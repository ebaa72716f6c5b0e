/*
 * Reports the mouse's absolute position and treats a change of it, not a nonzero value, as
 * movement. Without a mouse the poll leaves everything as it was.
 */
#include "PixActionInputAnalogMousePosition.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixMouse.h"

const PixClass& PixActionInputAnalogMousePosition::staticClass() {
    static const PixClass& cls = PixClass::define<PixActionInputAnalogMousePosition>(
                                     "pix.input.actions.PixActionInputAnalogMousePosition")
                                     .extends<PixActionInputAnalog>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputAnalogMousePosition)

void PixActionInputAnalogMousePosition::update() {
    if (const auto& mouse = PixG::mouse) updateValues(mouse->x, mouse->y);
}

// Compares with the values of the previous call, so they may be overwritten only at the end. From
// x 0, polls at 100, 120 and 120 press, press and release.
void PixActionInputAnalogMousePosition::updateValues(double X, double Y) {
    // A NaN is never equal, so it counts as a change.
    if (X != x)
        xMoved->press();
    else
        xMoved->release();
    if (Y != y)
        yMoved->press();
    else
        yMoved->release();
    y = Y;
    x = X;
}
