// An action input on a digital action of the controller platform, for one
// controller or the first active one. With no platform present its record is
// released at every poll.
#pragma once
#include <memory>

#include "PixActionInputDigital.h"
#include "PixInput.h"
#include "PixMake.h"

class PixActionInputDigitalSteam : public PixActionInputDigital {
    PIX_CLASS(PixActionInputDigitalSteam)
public:
    // Pressed or released by each poll; its ID is the action handle.
    std::shared_ptr<PixInput> steamInput;

    PixActionInputDigitalSteam(int actionHandle, PixInputStatus trigger,
                               int deviceHandle = PixInputDeviceID::FIRST_ACTIVE)
        : PixActionInputDigital(PixInputDevice::STEAM_CONTROLLER, actionHandle, trigger, deviceHandle),
          steamInput(make<PixInput>(actionHandle)) {}

    void update() override;
    bool check(PixAction& action) override;
    // The platform's held flag for the controller, when the reading is active.
    bool getSteamControllerData(int controllerHandle) const;
};
