// The mapping of the PS4 pad: raw ids to logical ids and back, with the pad's
// own button names as labels. The triggers map one way only.
#pragma once
#include "PixGamepadMapping.h"

class PS4Mapping : public PixGamepadMapping {
    PIX_CLASS(PS4Mapping)
public:
    PS4Mapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    std::optional<std::string> getInputLabel(int id) override;
};
