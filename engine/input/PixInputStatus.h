// The four states of a key, button or touch, as every input query passes them.
#pragma once

#include <cstdint>

// A 32-bit signed state value; any other number may be passed where a state is
// expected and simply matches nothing.
enum class PixInputStatus : int32_t {
    JUST_RELEASED = -1,
    RELEASED = 0,
    PRESSED = 1,
    JUST_PRESSED = 2,
};
