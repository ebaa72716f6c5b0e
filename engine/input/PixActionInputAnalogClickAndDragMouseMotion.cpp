/*
 * Gates the mouse's movement on a button. The inherited poll works out the movement and calls the
 * virtual updateValues, which zeroes it here unless the button is down.
 */
#include "PixActionInputAnalogClickAndDragMouseMotion.h"

#include "PixClass.h"
#include "PixMouseButton.h"

const PixClass& PixActionInputAnalogClickAndDragMouseMotion::staticClass() {
    static const PixClass& cls = PixClass::define<PixActionInputAnalogClickAndDragMouseMotion>(
                                     "pix.input.actions.PixActionInputAnalogClickAndDragMouseMotion")
                                     .extends<PixActionInputAnalogMouseMotion>()
                                     .field("button", &PixActionInputAnalogClickAndDragMouseMotion::button)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputAnalogClickAndDragMouseMotion)

void PixActionInputAnalogClickAndDragMouseMotion::updateValues(double X, double Y) {
    auto b = PixMouseButton::getByID(button);
    // An id that yields no button counts as not held.
    bool held = b && (b->current == PixInputStatus::PRESSED || b->current == PixInputStatus::JUST_PRESSED);
    // Zeros are passed on, not skipped, so letting go in mid-drag also releases the moved records.
    if (!held) X = Y = 0;
    PixActionInputAnalogMouseMotion::updateValues(X, Y);
}
