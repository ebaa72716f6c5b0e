// The engine's progress bar as a widget: a name, params and a style from
// which it rebuilds its bar graphics whenever it is resized or restyled.
#pragma once
#include "IHasParams.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixBar.h"
#include "PixUIBarStyle.h"

class PixUIBar : public PixBar, public IPixUIWidget, public IResizable, public IHasParams {
    PIX_CLASS(PixUIBar)
public:
    using Ptr = std::shared_ptr<PixUIBar>;

    PixUIBarStyle::Ptr style;

    void init(double X = 0, double Y = 0, std::optional<PixBarFillDirection> direction = std::nullopt,
              int Width = 100, int Height = 10, const Dynamic& parentRef = nullptr,
              const std::string& variable = "", double Min = 0, double Max = 100, bool showBorder = false);

    void resize(double w, double h) override;
    PixUIBarStyle::Ptr set_style(PixUIBarStyle::Ptr s);
    // A new bar of the same range, value and style (2 pixels smaller each way with a border).
    PixSprite::Ptr clone() override;

    double get_width() override { return PixSprite::get_width(); }
    double set_width(double value) override { return PixSprite::set_width(value); }
    double get_height() override { return PixSprite::get_height(); }
    double set_height(double value) override { return PixSprite::set_height(value); }
};
