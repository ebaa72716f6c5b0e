/*
 * Builds the bindings of an on/off action and fires its callback. Each device-specific add method
 * makes one input object and passes it to add, which hands it to the base through addGenericInput
 * and returns the action, so calls can be chained. check leaves the decision to the base and runs
 * the callback only on a true answer.
 */
#include "PixActionDigital.h"

#include "PixActionInputDigitalGamepad.h"
#include "PixActionInputDigitalIPixInput.h"
#include "PixActionInputDigitalKeyboard.h"
#include "PixActionInputDigitalMouse.h"
#include "PixActionInputDigitalMouseWheel.h"
#include "PixClass.h"

const PixClass& PixActionDigital::staticClass() {
    // The static reference makes the first call build the class record; later calls return the
    // same one.
    static const PixClass& cls =
        PixClass::define<PixActionDigital>("pix.input.actions.PixActionDigital").extends<PixAction>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionDigital)

PixActionDigital& PixActionDigital::add(const std::shared_ptr<PixActionInputDigital>& input) {
    addGenericInput(input);
    return *this;
}

PixActionDigital& PixActionDigital::addKey(int key, PixInputStatus trigger) {
    return add(make<PixActionInputDigitalKeyboard>(key, trigger));
}

PixActionDigital& PixActionDigital::addMouse(int button, PixInputStatus trigger) {
    return add(make<PixActionInputDigitalMouse>(button, trigger));
}

PixActionDigital& PixActionDigital::addMouseWheel(bool positive, PixInputStatus trigger) {
    return add(make<PixActionInputDigitalMouseWheel>(positive, trigger));
}

PixActionDigital& PixActionDigital::addGamepad(int inputID, PixInputStatus trigger, int gamepadID) {
    return add(make<PixActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}

PixActionDigital& PixActionDigital::addInput(const std::shared_ptr<IPixInput>& input,
                                             PixInputStatus trigger) {
    return add(make<PixActionInputDigitalIPixInput>(input, trigger));
}

bool PixActionDigital::check() {
    bool result = PixAction::check();
    // An empty callback is skipped without changing the answer, so an action can also be used by
    // polling check alone.
    if (result && callback) callback(sharedAs<PixActionDigital>());
    return result;
}

void PixActionDigital::destroy() {
    // Cleared before the base teardown, so a later check finds nothing to call.
    callback = nullptr;
    PixAction::destroy();
}
