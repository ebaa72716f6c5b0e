// The axes an operation works along (centring, camera shake).
#pragma once
#include "PixEnum.h"

enum class PixAxes { X, Y, XY };
PIX_ENUM_INFO(PixAxes, "pix.util.PixAxes", "X", "Y", "XY")
