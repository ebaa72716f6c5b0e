// Orders of sorting widgets the kit declares: by position or by id.
#pragma once
#include "PixEnum.h"

enum class SortMethod { XY, ID };
PIX_ENUM_INFO(SortMethod, "pix.ui.SortMethod", "XY", "ID")
