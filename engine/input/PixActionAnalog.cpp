/*
 * Adds analog inputs and a callback to the polling of PixAction. Each add method builds one kind
 * of input and passes it through add to the base list. update leads to check, which lets the base
 * poll the inputs and then reports a positive answer to the callback.
 */
#include "PixActionAnalog.h"

#include "PixActionInputAnalogClickAndDragMouseMotion.h"
#include "PixActionInputAnalogGamepad.h"
#include "PixActionInputAnalogMouseMotion.h"
#include "PixActionInputAnalogMousePosition.h"
#include "PixClass.h"
#include "PixNumber.h"

const PixClass& PixActionAnalog::staticClass() {
    static const PixClass& cls = PixClass::define<PixActionAnalog>("pix.input.actions.PixActionAnalog")
                                     .extends<PixAction>()
                                     .property("x", &PixActionAnalog::get_x)
                                     .property("y", &PixActionAnalog::get_y)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionAnalog)

PixActionAnalog& PixActionAnalog::add(const std::shared_ptr<PixActionInputAnalog>& input) {
    // The base call returns a plain PixAction, so this returns the analog type to keep the analog
    // add methods available when chaining.
    addGenericInput(input);
    return *this;
}

// A new input is made on each call, so repeating the same arguments adds a second entry.
PixActionAnalog& PixActionAnalog::addGamepad(int inputID, PixInputStatus trigger, int axis, int gamepadID) {
    return add(make<PixActionInputAnalogGamepad>(inputID, trigger, axis, gamepadID));
}

PixActionAnalog& PixActionAnalog::addMouseMotion(PixInputStatus trigger, int axis, int pixelsPerUnit,
                                                 double deadZone, bool invertY, bool invertX) {
    return add(
        make<PixActionInputAnalogMouseMotion>(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX));
}

PixActionAnalog& PixActionAnalog::addMousePosition(PixInputStatus trigger, int axis) {
    return add(make<PixActionInputAnalogMousePosition>(trigger, axis));
}

PixActionAnalog& PixActionAnalog::addMouseClickAndDragMotion(int button, PixInputStatus trigger, int axis,
                                                             int pixelsPerUnit, double deadZone, bool invertY,
                                                             bool invertX) {
    return add(make<PixActionInputAnalogClickAndDragMouseMotion>(button, trigger, axis, pixelsPerUnit,
                                                                 deadZone, invertY, invertX));
}

void PixActionAnalog::update() {
    _x.reset();
    _y.reset();
    check();
}

bool PixActionAnalog::check() {
    bool result = PixAction::check();
    // The callback runs on every positive check, including answers reused within a tick: two
    // checks in one tick call it twice.
    if (result && callback) callback(sharedAs<PixActionAnalog>());
    return result;
}

void PixActionAnalog::destroy() {
    // Dropped before the inputs are destroyed, so a check set off by their destruction cannot call
    // it.
    callback = nullptr;
    PixAction::destroy();
}

// With no values found, an action named move ends in "name:move x/y:null,null".
std::string PixActionAnalog::toString() const {
    auto text = [](const std::optional<double>& v) {
        return v ? PixNumber::toString(*v) : std::string("null");
    };
    return PixAction::toString() + " x/y:" + text(_x) + "," + text(_y);
}
