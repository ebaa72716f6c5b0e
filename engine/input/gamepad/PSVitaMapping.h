// The mapping of the PS Vita: raw ids to logical ids and back, its own button
// names as labels, and both sticks' y axes inverted.
#pragma once
#include "PixGamepadMapping.h"

class PSVitaMapping : public PixGamepadMapping {
    PIX_CLASS(PSVitaMapping)
public:
    PSVitaMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    bool isAxisFlipped(int axisID) override;
    std::optional<std::string> getInputLabel(int id) override;
};
