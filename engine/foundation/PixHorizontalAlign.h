// Horizontal placement of the game area inside a larger window.
#pragma once
#include "PixEnum.h"

enum class PixHorizontalAlign { LEFT, CENTER, RIGHT };
PIX_ENUM_INFO(PixHorizontalAlign, "pix.util.PixHorizontalAlign", "LEFT", "CENTER", "RIGHT")
