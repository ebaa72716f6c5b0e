/*
 * Converts border styles to and from their names through one table indexed by the enum's value, so
 * the table and the enum must keep the same order.
 */
#include "PixTextBorderStyle.h"

namespace {
const char* const NAMES[] = {"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"};
}

std::string toString(PixTextBorderStyle style) {
    return std::string("PixTextBorderStyle.") + NAMES[static_cast<int>(style)];
}

std::string pixTextBorderStyleName(PixTextBorderStyle style) { return NAMES[static_cast<int>(style)]; }

std::optional<PixTextBorderStyle> pixTextBorderStyleByName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == NAMES[i]) return static_cast<PixTextBorderStyle>(i);
    return std::nullopt;
}
