// The mapping of a left Joy-Con used on its own: its four direction buttons
// act as the face buttons, SL and SR as the shoulders and its stick as the
// left stick.
#pragma once
#include "PixGamepadMapping.h"

class SwitchJoyconLeftMapping : public PixGamepadMapping {
    PIX_CLASS(SwitchJoyconLeftMapping)
public:
    SwitchJoyconLeftMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    std::optional<std::string> getInputLabel(int id) override;
};
