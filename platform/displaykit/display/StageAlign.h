// Where the stage content sits in the window; the kit's values 0–7.
#pragma once

namespace displaykit {

enum class StageAlign {
    BOTTOM = 0,
    BOTTOM_LEFT = 1,
    BOTTOM_RIGHT = 2,
    LEFT = 3,
    RIGHT = 4,
    TOP = 5,
    TOP_LEFT = 6,
    TOP_RIGHT = 7
};

}  // namespace displaykit
