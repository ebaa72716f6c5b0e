// The mapping of a right Joy-Con used on its own: its face buttons (X and B
// crossed over), SL and SR as the shoulders and its stick as the left stick.
#pragma once
#include "PixGamepadMapping.h"

class SwitchJoyconRightMapping : public PixGamepadMapping {
    PIX_CLASS(SwitchJoyconRightMapping)
public:
    SwitchJoyconRightMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    std::optional<std::string> getInputLabel(int id) override;
};
