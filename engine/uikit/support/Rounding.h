// How a computed layout size or position is rounded.
#pragma once
#include "PixEnum.h"

enum class Rounding { Floor, Ceil, Round, None };
PIX_ENUM_INFO(Rounding, "pix.ui.Rounding", "Floor", "Ceil", "Round", "None")
