// The mapping of Logitech pads: raw ids to logical ids and back, labelled with
// the pad's button numbers.
#pragma once
#include "PixGamepadMapping.h"

class LogitechMapping : public PixGamepadMapping {
    PIX_CLASS(LogitechMapping)
public:
    LogitechMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    std::optional<std::string> getInputLabel(int id) override;
};
