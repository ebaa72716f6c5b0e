// An axis, as the focus cursor and its analog-stick inputs name it.
#pragma once
#include "PixEnum.h"

enum class XY { X, Y };
PIX_ENUM_INFO(XY, "pix.ui.XY", "X", "Y")
