// The mapping of the Switch Pro pad: raw ids to logical ids and back, labelled
// by the pad's own button names. Its A and B, and its X and Y, sit where the
// logical B and A, and Y and X, are.
#pragma once
#include "PixGamepadMapping.h"

class SwitchProMapping : public PixGamepadMapping {
    PIX_CLASS(SwitchProMapping)
public:
    SwitchProMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    std::optional<std::string> getInputLabel(int id) override;
};
