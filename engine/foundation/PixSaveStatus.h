// The outcomes of writing a save slot.
#pragma once
#include "PixEnum.h"

enum class PixSaveStatus { SUCCESS, PENDING, ERROR };
PIX_ENUM_INFO(PixSaveStatus, "pix.util.PixSaveStatus", "SUCCESS", "PENDING", "ERROR")
