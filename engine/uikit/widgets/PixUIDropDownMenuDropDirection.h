// Where a drop-down menu opens its list: decided by the room on screen,
// always below the header, or always above it.
#pragma once
#include "PixEnum.h"

enum class PixUIDropDownMenuDropDirection { Automatic, Down, Up };
PIX_ENUM_INFO(PixUIDropDownMenuDropDirection, "pix.addons.ui.PixUIDropDownMenuDropDirection", "Automatic",
              "Down", "Up")
