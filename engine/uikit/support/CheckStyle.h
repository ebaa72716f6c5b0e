// A label style that also colours a check box.
#pragma once
#include "ButtonLabelStyle.h"

class CheckStyle : public ButtonLabelStyle {
public:
    using Ptr = std::shared_ptr<CheckStyle>;

    std::optional<PixColor> checkColor;

    explicit CheckStyle(std::optional<PixColor> CheckColor = std::nullopt,
                        std::shared_ptr<FontDef> Font = nullptr,
                        std::optional<std::string> Align = std::nullopt,
                        std::optional<PixColor> Color = std::nullopt, BorderDef::Ptr Border = nullptr)
        : ButtonLabelStyle(std::move(Font), std::move(Align), Color, std::move(Border)),
          checkColor(CheckColor) {}

    // Colours the check box (its button's label and every member) when a
    // check colour is set, then styles the label text of its button. Any check
    // box with `set_color` and a `button` whose `label` is an engine text.
    template <class CheckBox>
    void applyToCheck(CheckBox& check) const {
        if (checkColor) check.set_color(*checkColor);
        if (check.button && check.button->label) apply(*check.button->label);
    }
};
