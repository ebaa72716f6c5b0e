// Where a mapping's values came from; declared by the mapping base, assigned
// by nothing in this build.
#pragma once
#include "PixEnum.h"

enum class Manufacturer {
    GooglePepper,
    AdobeWindows,
    Unknown,
};
PIX_ENUM_INFO(Manufacturer, "pix.input.gamepad.mappings.Manufacturer", "GooglePepper", "AdobeWindows",
              "Unknown")
