// The kinds of input device that action inputs and activations concern. The
// ordinals are fixed (ALL is 8, NONE 9): code may store them by index.
#pragma once
#include "PixEnum.h"

enum class PixInputDevice {
    UNKNOWN,
    MOUSE,
    MOUSE_WHEEL,
    KEYBOARD,
    GAMEPAD,
    STEAM_CONTROLLER,
    // Any object with the four input-state queries (IPixInput).
    IPIXINPUT_OBJECT,
    OTHER,
    ALL,
    NONE,
};
PIX_ENUM_INFO(PixInputDevice, "pix.input.actions.PixInputDevice", "UNKNOWN", "MOUSE", "MOUSE_WHEEL",
              "KEYBOARD", "GAMEPAD", "STEAM_CONTROLLER", "IPIXINPUT_OBJECT", "OTHER", "ALL", "NONE")
