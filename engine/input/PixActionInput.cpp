/*
 * Supplies the neutral defaults of an action input and the rule by which a wanted state matches an
 * actual one. By itself the base reads no device and never fires, so a subclass overrides update,
 * check or both. Destroying only raises a flag here, which leaves the removal to the owner.
 */
#include "PixActionInput.h"

#include "PixClass.h"

const PixClass& PixActionInput::staticClass() {
    static const PixClass& cls = PixClass::define<PixActionInput>("pix.input.actions.PixActionInput")
                                     .implements<IPixDestroyable>()
                                     .field("type", &PixActionInput::type)
                                     .field("device", &PixActionInput::device)
                                     .field("deviceID", &PixActionInput::deviceID)
                                     .field("destroyed", &PixActionInput::destroyed)
                                     .field("inputID", &PixActionInput::inputID)
                                     .field("trigger", &PixActionInput::trigger)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInput)

PixActionInput::PixActionInput(PixInputType Type, PixInputDevice Device, int InputID, PixInputStatus Trigger,
                               int DeviceID)
    : type(Type), device(Device), deviceID(DeviceID), inputID(InputID), trigger(Trigger) {}

void PixActionInput::update() {}

void PixActionInput::destroy() { destroyed = true; }

bool PixActionInput::check(PixAction&) { return false; }

// The match is one-way: a wanted PRESSED accepts an actual JUST_PRESSED, but a wanted JUST_PRESSED
// rejects a plain PRESSED. A held control therefore satisfies the first on poll after poll and the
// second only at the start.
bool PixActionInput::compareState(PixInputStatus wanted, PixInputStatus actual) {
    using S = PixInputStatus;
    switch (wanted) {
        case S::PRESSED:
            return actual == S::PRESSED || actual == S::JUST_PRESSED;
        case S::RELEASED:
            return actual == S::RELEASED || actual == S::JUST_RELEASED;
        case S::JUST_PRESSED:
            return actual == S::JUST_PRESSED;
        case S::JUST_RELEASED:
            return actual == S::JUST_RELEASED;
    }
    // Reached when the wanted value is none of the four cases.
    return false;
}
