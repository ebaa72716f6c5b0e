// Whether an action or action input is on/off or carries an x and a y value.
#pragma once
#include "PixEnum.h"

enum class PixInputType {
    DIGITAL,
    ANALOG,
};
PIX_ENUM_INFO(PixInputType, "pix.input.actions.PixInputType", "DIGITAL", "ANALOG")
