/*
 * Converts blend modes to and from their names through one table.
 */
#include "displaykit/display/BlendMode.h"

namespace displaykit {

namespace {
// Must keep the order of BlendMode's enumerators, as the index is the mode's value: "add" is 0,
// "normal" 10.
const char* const kNames[] = {"add",       "alpha",   "darken", "difference", "erase",
                              "hardlight", "invert",  "layer",  "lighten",    "multiply",
                              "normal",    "overlay", "screen", "shader",     "subtract"};
}

std::string blendModeName(BlendMode mode) { return kNames[static_cast<int>(mode)]; }

BlendMode blendModeFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i)
        if (name == kNames[i]) return static_cast<BlendMode>(i);
    return BlendMode::NORMAL;
}

}  // namespace displaykit
