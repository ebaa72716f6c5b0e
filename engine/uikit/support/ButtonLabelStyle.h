// The look of a button's label: font definition, border, colour and
// alignment, each optional; an unset part leaves the text as it is.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "BorderDef.h"
#include "PixColor.h"

class FontDef;
class PixText;

class ButtonLabelStyle {
public:
    using Ptr = std::shared_ptr<ButtonLabelStyle>;

    std::shared_ptr<FontDef> font;
    BorderDef::Ptr border;
    std::optional<PixColor> color;
    std::optional<std::string> align;

    explicit ButtonLabelStyle(std::shared_ptr<FontDef> Font = nullptr,
                              std::optional<std::string> Align = std::nullopt,
                              std::optional<PixColor> Color = std::nullopt, BorderDef::Ptr Border = nullptr)
        : font(std::move(Font)), border(std::move(Border)), color(Color), align(std::move(Align)) {}
    virtual ~ButtonLabelStyle() = default;

    // Font, then border, colour and alignment: later parts win.
    void apply(PixText& text) const;
};
