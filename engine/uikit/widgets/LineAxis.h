// The direction of a line widget.
#pragma once
#include "PixEnum.h"

enum class LineAxis { HORIZONTAL, VERTICAL };
PIX_ENUM_INFO(LineAxis, "pix.addons.ui.LineAxis", "HORIZONTAL", "VERTICAL")
