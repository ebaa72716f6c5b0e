// The text box as a kit widget: a name, params and the broadcast switch, and
// every edit reported to the innermost UI state as "input_input_text",
// "delete_input_text" or "enter_input_text", then "change_input_text" for
// edits that change the text. The layout's "input_text" element makes one.
//
// Made with make<PixUIInputText>(x, y, fieldWidth, text, size, textColor,
// backgroundColor, embeddedFont).
#pragma once
#include "IHasParams.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixInputText.h"

class PixUIInputText : public PixInputText, public IPixUIWidget, public IResizable, public IHasParams {
    PIX_CLASS(PixUIInputText)
public:
    using Ptr = std::shared_ptr<PixUIInputText>;

    static inline const std::string CHANGE_EVENT = "change_input_text";
    static inline const std::string ENTER_EVENT = "enter_input_text";
    static inline const std::string DELETE_EVENT = "delete_input_text";
    static inline const std::string INPUT_EVENT = "input_input_text";

    void init(double X = 0, double Y = 0, int Width = 150,
              const std::optional<std::string>& Text = std::nullopt, int TextSize = 8,
              PixColor TextColor = 0xFF000000, PixColor BackgroundColor = 0xFFFFFFFF,
              bool EmbeddedFont = true);

    // The hit box's new size; the background and border follow.
    void resize(double w, double h) override;
    void onChange(const std::string& action) override;

    // One params list for the box and its interface side.
    Dynamic set_params(const Dynamic& list) override;
    const Dynamic& get_params() const { return PixInputText::params; }

    double get_width() override { return PixInputText::get_width(); }
    double set_width(double value) override { return PixInputText::set_width(value); }
    double get_height() override { return PixInputText::get_height(); }
    double set_height(double value) override { return PixInputText::set_height(value); }
};
