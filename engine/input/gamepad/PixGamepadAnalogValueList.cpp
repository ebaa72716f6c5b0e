/*
 * Reads a gamepad's analog values on demand and exposes them as named properties. Each named
 * getter hands a logical id to one of three reading methods, which lock the weak gamepad pointer
 * and pass the id on. Once the gamepad is gone they return 0, so a caller cannot tell a lost
 * gamepad from a control at rest.
 */
#include "PixGamepadAnalogValueList.h"

#include "PixClass.h"
#include "PixGamepad.h"

const PixClass& PixGamepadAnalogValueList::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadAnalogValueList>("pix.input.gamepad.lists.PixGamepadAnalogValueList")
            .property("LEFT_STICK_X", &PixGamepadAnalogValueList::get_LEFT_STICK_X)
            .property("LEFT_STICK_Y", &PixGamepadAnalogValueList::get_LEFT_STICK_Y)
            .property("RIGHT_STICK_X", &PixGamepadAnalogValueList::get_RIGHT_STICK_X)
            .property("RIGHT_STICK_Y", &PixGamepadAnalogValueList::get_RIGHT_STICK_Y)
            .property("LEFT_TRIGGER", &PixGamepadAnalogValueList::get_LEFT_TRIGGER)
            .property("RIGHT_TRIGGER", &PixGamepadAnalogValueList::get_RIGHT_TRIGGER)
            .property("POINTER_X", &PixGamepadAnalogValueList::get_POINTER_X)
            .property("POINTER_Y", &PixGamepadAnalogValueList::get_POINTER_Y)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadAnalogValueList)

double PixGamepadAnalogValueList::getAxis(int id) const {
    // The lock keeps the gamepad alive until it has answered.
    auto g = gamepad.lock();
    return g ? g->getAxis(id) : 0;
}

double PixGamepadAnalogValueList::getXAxis(int id) const {
    auto g = gamepad.lock();
    return g ? g->getXAxis(id) : 0;
}

double PixGamepadAnalogValueList::getYAxis(int id) const {
    auto g = gamepad.lock();
    return g ? g->getYAxis(id) : 0;
}
