// How a camera's dead zone is laid out when it starts following an object:
// locked onto the object, a platformer's tall narrow box, a top-down square
// (wide or tight), whole-screen steps, or no dead zone (always centred).
#pragma once
#include "PixEnum.h"

enum class PixCameraFollowStyle {
    LOCKON,
    PLATFORMER,
    TOPDOWN,
    TOPDOWN_TIGHT,
    SCREEN_BY_SCREEN,
    NO_DEAD_ZONE
};
PIX_ENUM_INFO(PixCameraFollowStyle, "pix.PixCameraFollowStyle", "LOCKON", "PLATFORMER", "TOPDOWN",
              "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE")
