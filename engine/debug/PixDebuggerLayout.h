// The layouts of the debugger's windows.
#pragma once
#include "PixEnum.h"

enum class PixDebuggerLayout { BIG, LEFT, MICRO, RIGHT, STANDARD, TOP };
PIX_ENUM_INFO(PixDebuggerLayout, "pix.system.debug.PixDebuggerLayout", "BIG", "LEFT", "MICRO", "RIGHT",
              "STANDARD", "TOP")
