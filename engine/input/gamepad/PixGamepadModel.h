// The controller models a gamepad can be: the model chooses the mapping of raw
// controls to logical ids, and is guessed from the device name.
#pragma once
#include "PixEnum.h"

enum class PixGamepadModel {
    LOGITECH,
    OUYA,
    PS4,
    PSVITA,
    XINPUT,
    MAYFLASH_WII_REMOTE,
    WII_REMOTE,
    MFI,
    SWITCH_PRO,
    SWITCH_JOYCON_LEFT,
    SWITCH_JOYCON_RIGHT,
    UNKNOWN,
};
PIX_ENUM_INFO(PixGamepadModel, "pix.input.gamepad.PixGamepadModel", "LOGITECH", "OUYA", "PS4", "PSVITA",
              "XINPUT", "MAYFLASH_WII_REMOTE", "WII_REMOTE", "MFI", "SWITCH_PRO", "SWITCH_JOYCON_LEFT",
              "SWITCH_JOYCON_RIGHT", "UNKNOWN")
