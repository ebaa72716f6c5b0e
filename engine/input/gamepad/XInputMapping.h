// The mapping of XInput pads (also used for models without a mapping of their
// own): raw ids to logical ids and back, with the generic labels.
#pragma once
#include "PixGamepadMapping.h"

class XInputMapping : public PixGamepadMapping {
    PIX_CLASS(XInputMapping)
public:
    XInputMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
};
