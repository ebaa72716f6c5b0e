// An action input on a logical gamepad control (PixGamepadInputID; ANY and
// NONE included) of one gamepad, the first active one, or all of them.
#pragma once
#include <memory>
#include <string>

#include "PixActionInputDigital.h"
#include "PixInput.h"

class PixActionInputDigitalGamepad : public PixActionInputDigital {
    PIX_CLASS(PixActionInputDigitalGamepad)
public:
    // Pressed and released by each poll (never given an update call).
    std::shared_ptr<PixInput> input;

    PixActionInputDigitalGamepad(int inputID, PixInputStatus trigger,
                                 int gamepadID = PixInputDeviceID::FIRST_ACTIVE);

    void update() override;
    bool check(PixAction& action) override;
    // "PixActionInputDigitalGamepad{inputID:0,trigger:2,deviceID:-2,device:GAMEPAD,type:DIGITAL}"
    std::string toString() const override;
};
