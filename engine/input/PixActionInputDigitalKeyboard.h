// An action input on one key code (PixKey; ANY and NONE included), read from
// the engine's keyboard.
#pragma once
#include "PixActionInputDigital.h"

class PixActionInputDigitalKeyboard : public PixActionInputDigital {
    PIX_CLASS(PixActionInputDigitalKeyboard)
public:
    PixActionInputDigitalKeyboard(int key, PixInputStatus trigger)
        : PixActionInputDigital(PixInputDevice::KEYBOARD, key, trigger) {}

    bool check(PixAction& action) override;
};
