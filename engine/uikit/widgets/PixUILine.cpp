/*
 * Each setter stores its value and calls refresh(), so the scale and hit box always follow the
 * last axis, length or thickness set through it. Writing the fields directly changes nothing on
 * screen until refresh() runs. Script code goes through the same setters by way of the class
 * table.
 */
#include "PixUILine.h"

#include "PixClass.h"
#include "WidgetArgs.h"

const PixClass& PixUILine::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUILine>("pix.addons.ui.PixUILine")
            .extends<PixUISprite>()
            .field("axis", &PixUILine::axis, &PixUILine::set_axis)
            .field("length", &PixUILine::length, &PixUILine::set_length)
            .field("thickness", &PixUILine::thickness, &PixUILine::set_thickness)
            .method("set_axis", &PixUILine::set_axis)
            .method("set_length", &PixUILine::set_length)
            .method("set_thickness", &PixUILine::set_thickness)
            .method("refresh", &PixUILine::refresh)
            .method("resize", &PixUILine::resize)
            .constructor([](const PixFunction::Args& args) {
                WidgetArgs a{args};
                Dynamic axisArg = a.at(2);
                LineAxis axis = LineAxis::HORIZONTAL;
                // The axis may come as a name or a number. An unknown name, a number other than 1
                // or a missing argument gives a horizontal line.
                if (axisArg.isString())
                    axis = pixEnumFromName<LineAxis>(axisArg.str()).value_or(LineAxis::HORIZONTAL);
                else if (axisArg.isNumber())
                    axis = axisArg.asInt() == 1 ? LineAxis::VERTICAL : LineAxis::HORIZONTAL;
                return make<PixUILine>(a.integer(0, 0), a.integer(1, 0), axis, a.number(3, 10), a.number(4, 1),
                                       PixColor(static_cast<uint32_t>(a.integer(5, 0))));
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUILine)

void PixUILine::init(int X, int Y, LineAxis Axis, double Length, double Thickness, PixColor Color) {
    axis = LineAxis::HORIZONTAL;
    length = 10;
    thickness = 1;
    PixUISprite::init(X, Y);
    // The graphic must exist before the setters below, since their refresh() scales it and
    // measures the hit box from it.
    makeGraphic(2, 2, PixColor(0xFFFFFFFF));
    set_color(Color);
    set_axis(Axis);
    set_length(Length);
    set_thickness(Thickness);
}

LineAxis PixUILine::set_axis(LineAxis a) {
    axis = a;
    refresh();
    return a;
}

double PixUILine::set_length(double v) {
    length = v;
    refresh();
    return v;
}

double PixUILine::set_thickness(double v) {
    thickness = v;
    refresh();
    return v;
}

// The halves undo the graphic's own 2 pixels: a horizontal line of length 10 and thickness 1 gets
// scale (5, 0.5), which draws 10 x 1. The hit box comes last because it depends on the new scale.
void PixUILine::refresh() {
    if (axis == LineAxis::HORIZONTAL)
        scale->set(length * 0.5, thickness * 0.5);
    else
        scale->set(thickness * 0.5, length * 0.5);
    updateHitbox();
}

void PixUILine::resize(double w, double h) {
    if (axis == LineAxis::HORIZONTAL) {
        set_length(w);
        set_thickness(h);
    } else {
        set_length(h);
        set_thickness(w);
    }
}
