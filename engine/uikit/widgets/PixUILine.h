// A straight horizontal or vertical bar of one colour: a 2 x 2 white square
// tinted with the colour and scaled to length x thickness.
#pragma once
#include "LineAxis.h"
#include "PixUISprite.h"

class PixUILine : public PixUISprite {
    PIX_CLASS(PixUILine)
public:
    using Ptr = std::shared_ptr<PixUILine>;

    LineAxis axis = LineAxis::HORIZONTAL;
    // Along the axis, in pixels.
    double length = 10;
    // Across the axis, in pixels.
    double thickness = 1;

    void init(int X, int Y, LineAxis Axis, double Length, double Thickness, PixColor Color);

    LineAxis set_axis(LineAxis a);
    double set_length(double v);
    double set_thickness(double v);
    // Scales the square to the line's box.
    void refresh();
    // The box becomes w x h: length and thickness follow the axis.
    void resize(double w, double h) override;
};
