// Vertical placement of the game area inside a larger window.
#pragma once
#include "PixEnum.h"

enum class PixVerticalAlign { TOP, CENTER, BOTTOM };
PIX_ENUM_INFO(PixVerticalAlign, "pix.util.PixVerticalAlign", "TOP", "CENTER", "BOTTOM")
