// An invisible rectangle of the layout: a position and a size that other
// elements anchor or size against. It draws one transparent pixel.
#pragma once
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixSprite.h"

class PixUIRegion : public PixSprite, public IPixUIWidget, public IResizable {
    PIX_CLASS(PixUIRegion)
public:
    using Ptr = std::shared_ptr<PixUIRegion>;

    // The size is at least 1 x 1 here; resize sets it without a bound.
    void init(double X = 0, double Y = 0, double W = 16, double H = 16);
    void resize(double w, double h) override;

    double get_width() override { return PixSprite::get_width(); }
    double set_width(double value) override { return PixSprite::set_width(value); }
    double get_height() override { return PixSprite::get_height(); }
    double set_height(double value) override { return PixSprite::set_height(value); }
};
