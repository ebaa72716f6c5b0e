// How a display object's colours combine with what is below it. The renderer
// supports NORMAL, ADD, MULTIPLY, SCREEN, SUBTRACT, LIGHTEN, DARKEN, ERASE and
// ALPHA; the others draw as NORMAL.
#pragma once
#include <string>

namespace displaykit {

enum class BlendMode {
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    NORMAL,
    OVERLAY,
    SCREEN,
    SHADER,
    SUBTRACT,
};

// The kit's lower-case name ("normal", "add", ...).
std::string blendModeName(BlendMode mode);
// The mode of a name; unknown names give NORMAL.
BlendMode blendModeFromName(const std::string& name);

}  // namespace displaykit
