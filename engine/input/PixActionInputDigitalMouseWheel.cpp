/*
 * Turns wheel movement into a press record: update sets the record from the mouse's current delta
 * and check only compares it with the trigger, so update has to run first in each poll.
 */
#include "PixActionInputDigitalMouseWheel.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixMouse.h"

const PixClass& PixActionInputDigitalMouseWheel::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigitalMouseWheel>("pix.input.actions.PixActionInputDigitalMouseWheel")
            .extends<PixActionInputDigital>()
            .field("input", &PixActionInputDigitalMouseWheel::input)
            .field("sign", &PixActionInputDigitalMouseWheel::sign)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigitalMouseWheel)

PixActionInputDigitalMouseWheel::PixActionInputDigitalMouseWheel(bool positive, PixInputStatus Trigger)
    : PixActionInputDigital(PixInputDevice::MOUSE_WHEEL, 0, Trigger),
      input(make<PixInput>(0)),
      sign(positive ? 1 : -1) {}

// A delta of -3 with sign -1 gives 3, a press; a zero delta or an absent mouse gives 0, a release.
void PixActionInputDigitalMouseWheel::update() {
    int wheel = PixG::mouse ? PixG::mouse->wheel : 0;
    // In 64 bits: the product of a 32-bit delta and the sign cannot overflow there.
    if (static_cast<int64_t>(wheel) * sign > 0)
        input->press();
    else
        input->release();
}

bool PixActionInputDigitalMouseWheel::check(PixAction&) { return compareState(trigger, input->current); }
