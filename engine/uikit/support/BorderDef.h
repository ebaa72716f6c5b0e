// The border an engine text draws around its glyphs (shadow or outline), with
// its colour, size and quality, as read from a layout node.
#pragma once
#include <memory>
#include <string>

#include "PixColor.h"
#include "PixTextBorderStyle.h"
#include "windowkit/XmlDocument.h"

class PixText;

class BorderDef {
public:
    using Ptr = std::shared_ptr<BorderDef>;

    PixTextBorderStyle style = PixTextBorderStyle::NONE;
    PixColor color = 0;
    double size = 1;
    double quality = 1;

    BorderDef(PixTextBorderStyle Style, PixColor Color, double Size = 1, double Quality = 1)
        : style(Style), color(Color), size(Size), quality(Quality) {}

    // Style, colour, size and quality, through the text's setters; returns the text.
    PixText& apply(PixText& text) const;
    Ptr clone() const { return std::make_shared<BorderDef>(style, color, size, quality); }
    // "{style:..,color:..,size:..,quality:..}", for diagnostics.
    std::string toString() const;

    // "border", "border_color", "border_size", "border_quality", else the
    // "shadow", "outline" or "outline_fast" attributes that name a colour.
    // Throws the reader's error for a "border_color" that is no colour.
    static Ptr fromXML(const windowkit::XmlElement& node);
};
