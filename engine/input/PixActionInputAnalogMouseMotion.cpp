/*
 * Derives movement from the difference between the mouse's position now and at the previous poll.
 * The difference is inverted if asked, scaled to units and cut by the dead zone, then goes to the
 * virtual updateValues, where a subclass can still change it.
 */
#include "PixActionInputAnalogMouseMotion.h"

#include <cmath>

#include "PixClass.h"
#include "PixG.h"
#include "PixMouse.h"

const PixClass& PixActionInputAnalogMouseMotion::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputAnalogMouseMotion>("pix.input.actions.PixActionInputAnalogMouseMotion")
            .extends<PixActionInputAnalog>()
            .field("lastX", &PixActionInputAnalogMouseMotion::lastX)
            .field("lastY", &PixActionInputAnalogMouseMotion::lastY)
            .field("pixelsPerUnit", &PixActionInputAnalogMouseMotion::pixelsPerUnit)
            .field("deadZone", &PixActionInputAnalogMouseMotion::deadZone)
            .field("invertX", &PixActionInputAnalogMouseMotion::invertX)
            .field("invertY", &PixActionInputAnalogMouseMotion::invertY)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputAnalogMouseMotion)

PixActionInputAnalogMouseMotion::PixActionInputAnalogMouseMotion(PixInputStatus Trigger, int Axis,
                                                                 int PixelsPerUnit, double DeadZone,
                                                                 bool InvertY, bool InvertX)
    : PixActionInputAnalog(PixInputDevice::MOUSE, -1, Trigger, Axis),
      pixelsPerUnit(PixelsPerUnit <= 0 ? 1 : PixelsPerUnit),
      deadZone(DeadZone),
      invertX(InvertX),
      invertY(InvertY) {}

void PixActionInputAnalogMouseMotion::update() {
    // Without a mouse nothing advances, so the records keep their last state.
    if (const auto& mouse = PixG::mouse) updateXYPosition(mouse->x, mouse->y);
}

void PixActionInputAnalogMouseMotion::updateXYPosition(double X, double Y) {
    double dx = X - lastX;
    double dy = Y - lastY;
    // Stored before any scaling or cutting, so movement lost to the dead zone is dropped and does
    // not add up over slow polls.
    lastX = X;
    lastY = Y;
    if (invertX) dx = -dx;
    if (invertY) dy = -dy;
    // The constructor replaces a pixelsPerUnit of 0 or less with 1; code that sets the field later
    // must keep it from being 0.
    dx /= pixelsPerUnit;
    dy /= pixelsPerUnit;
    // The comparison is strict: at 10 pixels per unit and a dead zone of 0.1, one pixel gives 0.1
    // and is kept; at 20 it gives 0.05 and becomes 0.
    if (deadZone > std::abs(dx)) dx = 0;
    if (deadZone > std::abs(dy)) dy = 0;
    updateValues(dx, dy);
}
