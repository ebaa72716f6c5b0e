/*
 * Translates alignment names to display kit codes and back. Names are compared exactly, so
 * "Center" counts as unknown and becomes left, as does a missing value.
 */
#include "PixTextAlign.h"

#include "displaykit/text/TextFormat.h"

const std::string PixTextAlign::LEFT = "left";
const std::string PixTextAlign::CENTER = "center";
const std::string PixTextAlign::RIGHT = "right";
const std::string PixTextAlign::JUSTIFY = "justify";

int PixTextAlign::toDisplayKit(const PixTextAlignValue& align) {
    using displaykit::TextFormatAlign;
    if (!align) return TextFormatAlign::LEFT;
    if (*align == CENTER) return TextFormatAlign::CENTER;
    if (*align == JUSTIFY) return TextFormatAlign::JUSTIFY;
    if (*align == RIGHT) return TextFormatAlign::RIGHT;
    return TextFormatAlign::LEFT;
}

// Not a strict inverse of toDisplayKit: an unknown name goes in and "left" comes out, so a text's
// alignment may read back differently from what was assigned.
std::string PixTextAlign::fromDisplayKit(std::optional<int> align) {
    using displaykit::TextFormatAlign;
    if (!align) return LEFT;
    switch (*align) {
        case TextFormatAlign::CENTER:
            return CENTER;
        case TextFormatAlign::JUSTIFY:
            return JUSTIFY;
        case TextFormatAlign::RIGHT:
            return RIGHT;
        default:
            return LEFT;
    }
}
