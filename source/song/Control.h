// The nine logical controls of a player: four directions, then the menu and
// game keys. Bindings and queries dispatch on a control by its index.
#pragma once
#include "PixEnum.h"

enum class Control {
    UP,
    LEFT,
    RIGHT,
    DOWN,
    RESET,
    ACCEPT,
    BACK,
    PAUSE,
    CHEAT,
};
PIX_ENUM_INFO(Control, "Control", "UP", "LEFT", "RIGHT", "DOWN", "RESET", "ACCEPT", "BACK", "PAUSE", "CHEAT")
