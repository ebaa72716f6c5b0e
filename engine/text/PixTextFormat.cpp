/*
 * Turns four optional arguments into a format: absent text attributes stay unset, while an absent
 * border colour becomes 0.
 */
#include "PixTextFormat.h"

PixTextFormat::PixTextFormat(std::optional<PixColor> fontColor, std::optional<bool> bold,
                             std::optional<bool> italic, std::optional<PixColor> BorderColor) {
    if (fontColor) format.color = static_cast<uint32_t>(*fontColor);
    format.bold = bold;
    format.italic = italic;
    borderColor = BorderColor ? *BorderColor : PixColor(0);
}
