// What the action manager does with its action sets when the game switches
// state: nothing, remove every set, or remove only the set it made itself.
#pragma once
#include "PixEnum.h"

enum class ResetPolicy {
    NONE,
    ALL_SETS,
    DEFAULT_SET_ONLY,
};
PIX_ENUM_INFO(ResetPolicy, "pix.input.actions.ResetPolicy", "NONE", "ALL_SETS", "DEFAULT_SET_ONLY")
