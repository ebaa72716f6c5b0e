// The extension plugged into a controller (read by the Wii remote mappings).
#pragma once
#include "PixEnum.h"

enum class PixGamepadAttachment {
    WII_NUNCHUCK,
    WII_CLASSIC_CONTROLLER,
    NONE,
};
PIX_ENUM_INFO(PixGamepadAttachment, "pix.input.gamepad.PixGamepadAttachment", "WII_NUNCHUCK",
              "WII_CLASSIC_CONTROLLER", "NONE")
