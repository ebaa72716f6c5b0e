/*
 * Builds three views over one gamepad: its current values, and its sticks tested for the
 * just-pressed and for the just-released status. The pointers stay null until init is called, so
 * init must come before any read through them.
 */
#include "PixGamepadAnalogList.h"

#include "PixClass.h"
#include "PixGamepadAnalogStateList.h"
#include "PixGamepadAnalogValueList.h"

const PixClass& PixGamepadAnalogList::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadAnalogList>("pix.input.gamepad.lists.PixGamepadAnalogList")
            .field("value", &PixGamepadAnalogList::value)
            .field("justMoved", &PixGamepadAnalogList::justMoved)
            .field("justReleased", &PixGamepadAnalogList::justReleased)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadAnalogList)

void PixGamepadAnalogList::init(std::weak_ptr<PixGamepad> gamepad) {
    // The pointer is passed on without a move because the two lists below need it as well.
    value = make<PixGamepadAnalogValueList>(gamepad);
    justMoved = make<PixGamepadAnalogStateList>(PixInputStatus::JUST_PRESSED, gamepad);
    justReleased = make<PixGamepadAnalogStateList>(PixInputStatus::JUST_RELEASED, gamepad);
}
