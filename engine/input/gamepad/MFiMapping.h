// The mapping of MFi pads: raw ids to logical ids and back, with the generic
// labels. The triggers map one way only.
#pragma once
#include "PixGamepadMapping.h"

class MFiMapping : public PixGamepadMapping {
    PIX_CLASS(MFiMapping)
public:
    MFiMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
};
