// The arrangements of the debugger's windows.
#pragma once
#include "PixEnum.h"

enum class PixDebuggerLayout { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };
PIX_ENUM_INFO(PixDebuggerLayout, "pix.system.debug.PixDebuggerLayout", "STANDARD", "MICRO", "BIG", "TOP",
              "LEFT", "RIGHT")
