// What a stick produces: analog values and digital direction buttons, or only
// one of the two.
#pragma once
#include "PixEnum.h"

enum class PixAnalogToDigitalMode {
    BOTH,
    ONLY_DIGITAL,
    ONLY_ANALOG,
};
PIX_ENUM_INFO(PixAnalogToDigitalMode, "pix.input.gamepad.PixAnalogToDigitalMode", "BOTH", "ONLY_DIGITAL",
              "ONLY_ANALOG")
