/*
 * Polls one digital action of the controller platform: update copies its state into steamInput,
 * which check then compares with the trigger.
 */
#include "PixActionInputDigitalSteam.h"

#include "PixClass.h"
#include "PixSteamController.h"

const PixClass& PixActionInputDigitalSteam::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputDigitalSteam>("pix.input.actions.PixActionInputDigitalSteam")
            .extends<PixActionInputDigital>()
            .field("steamInput", &PixActionInputDigitalSteam::steamInput)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputDigitalSteam)

namespace {
// Resolved at each reading, so FIRST_ACTIVE follows whichever controller is first at that moment.
int resolveHandle(int handle) {
    return handle == PixInputDeviceID::FIRST_ACTIVE ? PixSteamController::getFirstActiveHandle() : handle;
}
}  // namespace

void PixActionInputDigitalSteam::update() {
    DigitalActionData data = PixSteamController::getDigitalActionData(resolveHandle(deviceID), inputID);
    if (data.bActive && data.bState)
        steamInput->press();
    else
        steamInput->release();
}

bool PixActionInputDigitalSteam::check(PixAction&) { return compareState(trigger, steamInput->current); }

// Asks the platform directly for the given controller, not deviceID, and leaves steamInput as it
// was.
bool PixActionInputDigitalSteam::getSteamControllerData(int controllerHandle) const {
    DigitalActionData data =
        PixSteamController::getDigitalActionData(resolveHandle(controllerHandle), inputID);
    return data.bActive ? data.bState : false;
}
