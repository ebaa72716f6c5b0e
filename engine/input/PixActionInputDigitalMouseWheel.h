// An action input on the mouse wheel turning one way: held in every poll that
// sees a wheel delta of that sign.
#pragma once
#include <memory>

#include "PixActionInputDigital.h"
#include "PixInput.h"

class PixActionInputDigitalMouseWheel : public PixActionInputDigital {
    PIX_CLASS(PixActionInputDigitalMouseWheel)
public:
    // Pressed and released by each poll (never given an update call).
    std::shared_ptr<PixInput> input;
    // +1 for the positive direction, -1 for the negative one.
    int sign = 1;

    PixActionInputDigitalMouseWheel(bool positive, PixInputStatus trigger);

    void update() override;
    bool check(PixAction& action) override;
};
