// The look of a hover tooltip: fonts, borders and offsets of its title and
// body, the text widths, the background and border colours, the border size,
// the arrow image, the paddings and the two auto-size switches. Every key may
// be unset (an empty optional, a null pointer or a null graphic source); the
// tooltip's statics (PixUITooltip::styleFix and friends) complete a style from
// a default style and then from the built-in values. Styles are shared by
// reference: whoever completes one changes it for every holder.
#pragma once
#include <memory>
#include <optional>

#include "BorderDef.h"
#include "FontDef.h"
#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixPoint.h"

class TooltipStyle {
public:
    using Ptr = std::shared_ptr<TooltipStyle>;

    FontDef::Ptr titleFormat;
    FontDef::Ptr bodyFormat;
    BorderDef::Ptr titleBorder;
    BorderDef::Ptr bodyBorder;
    // Title position inside the background before padding.
    PixPoint::Ptr titleOffset;
    // Body position; its y counts from the bottom of the title.
    PixPoint::Ptr bodyOffset;
    // Text field widths, used only when greater than 0.
    std::optional<double> titleWidth;
    std::optional<double> bodyWidth;
    // Fill inside the border, also the arrow's tint.
    std::optional<PixColor> background;
    // The background's border and the arrow outline.
    std::optional<PixColor> borderColor;
    std::optional<double> borderSize;
    // The arrow strip: square frames pointing right, down, left and up.
    PixGraphicSource arrow;
    std::optional<bool> autoSizeHorizontal;
    std::optional<bool> autoSizeVertical;
    std::optional<double> leftPadding;
    std::optional<double> rightPadding;
    std::optional<double> topPadding;
    std::optional<double> bottomPadding;
};
