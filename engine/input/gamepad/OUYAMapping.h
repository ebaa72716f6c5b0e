// The mapping of the OUYA pad: raw ids to logical ids and back, its face
// buttons and home button labelled by their own names. It has no back or
// start button.
#pragma once
#include "PixGamepadMapping.h"

class OUYAMapping : public PixGamepadMapping {
    PIX_CLASS(OUYAMapping)
public:
    OUYAMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    std::optional<std::string> getInputLabel(int id) override;
};
