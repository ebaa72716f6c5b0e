// An action input on any object with the four input-state queries (a key
// record, a button, a touch, ...). The object is polled, not owned.
#pragma once
#include <memory>

#include "IPixInput.h"
#include "PixActionInputDigital.h"

class PixActionInputDigitalIPixInput : public PixActionInputDigital {
    PIX_CLASS(PixActionInputDigitalIPixInput)
public:
    // The polled object; null after destroy.
    std::shared_ptr<IPixInput> input;

    PixActionInputDigitalIPixInput(std::shared_ptr<IPixInput> input, PixInputStatus trigger)
        : PixActionInputDigital(PixInputDevice::IPIXINPUT_OBJECT, 0, trigger), input(std::move(input)) {}

    void destroy() override;
    bool check(PixAction& action) override;
};
