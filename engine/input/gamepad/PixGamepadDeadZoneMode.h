// How a gamepad applies its dead zone to stick values: each axis by itself, or
// the stick's vector length.
#pragma once
#include "PixEnum.h"

enum class PixGamepadDeadZoneMode {
    INDEPENDENT_AXES,
    CIRCULAR,
};
PIX_ENUM_INFO(PixGamepadDeadZoneMode, "pix.input.gamepad.PixGamepadDeadZoneMode", "INDEPENDENT_AXES",
              "CIRCULAR")
