/*
 * Adapts the engine's progress bar to the widget interfaces and rebuilds its look from a style
 * whenever its size or style changes. Both set_style and clone go through resize, which creates
 * the bar graphics the style asks for and then applies range and value again. init leaves the
 * style unset, so a bar shows the engine bar's own look until one is given.
 */
#include "PixUIBar.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixNumber.h"
#include "WidgetArgs.h"

const PixClass& PixUIBar::staticClass() {
    // Style is the one member that needs custom access: it crosses this boundary as a plain record
    // and is turned back into a style object, which then goes through set_style and so rebuilds
    // the bar.
    static const PixClass& cls =
        PixClass::define<PixUIBar>("pix.addons.ui.PixUIBar")
            .extends<PixBar>()
            .implements<IPixUIWidget>()
            .implements<IResizable>()
            .implements<IHasParams>()
            .field("name", &PixUIBar::name)
            .custom(
                "style", [](const PixUIBar& b) { return b.style ? b.style->toRecord() : Dynamic(); },
                [](PixUIBar& b, const Dynamic& v) { b.set_style(PixUIBarStyle::fromRecord(v)); })
            .field("params", &PixUIBar::params, &PixUIBar::set_params)
            .field("broadcastToPixUI", &PixUIBar::broadcastToPixUI)
            .method("resize", &PixUIBar::resize)
            .customMethod("set_style",
                          [](PixUIBar& b, const PixFunction::Args& a) {
                              b.set_style(PixUIBarStyle::fromRecord(a.empty() ? Dynamic() : a[0]));
                              return b.style ? b.style->toRecord() : Dynamic();
                          })
            .method("set_params", &PixUIBar::set_params)
            .method("clone", &PixUIBar::clone)
            .constructor([](const PixFunction::Args& args) {
                WidgetArgs a{args};
                std::optional<PixBarFillDirection> direction;
                Dynamic d = a.at(2);
                // Without a number in this place the direction stays unset and PixBar::init
                // receives none. The other defaults make a bar of 100 by 10 with a range of 0 to
                // 100.
                if (d.isNumber())
                    direction = static_cast<PixBarFillDirection>(d.asInt());
                return make<PixUIBar>(a.number(0, 0), a.number(1, 0), direction, a.integer(3, 100),
                                      a.integer(4, 10), a.at(5), a.text(6).value_or(""), a.number(7, 0),
                                      a.number(8, 100), a.flag(9, false));
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIBar)

void PixUIBar::init(double X, double Y, std::optional<PixBarFillDirection> direction, int Width, int Height,
                    const Dynamic& parentRef, const std::string& variable, double Min, double Max,
                    bool showBorder) {
    broadcastToPixUI = false;
    PixBar::init(X, Y, direction, Width, Height, parentRef, variable, Min, Max, showBorder);
}

void PixUIBar::resize(double w, double h) {
    set_width(w);
    set_height(h);
    // The size is read back after the setters and cut to whole pixels, as the graphics are made
    // from integers.
    barWidth = PixNumber::toInt(get_width());
    barHeight = PixNumber::toInt(get_height());
    if (PixG::renderBlit) makeGraphic(barWidth, barHeight, PixColor(0x00000000), true);
    // A bar without a style keeps the engine bar's graphics at the new size.
    const PixUIBarStyle empty;
    const PixUIBarStyle& s = style ? *style : empty;
    // Giving a border colour is what turns the border on; the style has no separate switch here.
    const bool showBorder = s.borderColor.has_value();
    const PixColor emptyColor = s.emptyColor.value_or(PixColor(0xFF000000));
    const PixColor filledColor = s.filledColor.value_or(PixColor(0xFFFF0000));
    const PixColor borderColor = s.borderColor.value_or(PixColor(0xFF000000));
    // These steps are not exclusive: a style with several kinds of fill runs each of them in this
    // order.
    if (s.filledColor) createFilledBar(emptyColor, filledColor, showBorder, borderColor);
    if (s.filledColors)
        createGradientBar(s.emptyColors.value_or(std::vector<PixColor>{PixColor(0xFF000000)}),
                          s.filledColors.value_or(std::vector<PixColor>{PixColor(0xFFFF0000)}),
                          s.chunkSize.value_or(1), s.gradRotation.value_or(180), showBorder, borderColor);
    // An absent image source passes this test too and goes on as a null graphic with the two
    // colours; only a source set to the empty string skips the step.
    if (!s.filledImgSrc || !s.filledImgSrc->empty()) {
        PixGraphicSource emptyImage = s.emptyImgSrc ? PixGraphicSource(*s.emptyImgSrc) : PixGraphicSource(nullptr);
        PixGraphicSource filledImage =
            s.filledImgSrc ? PixGraphicSource(*s.filledImgSrc) : PixGraphicSource(nullptr);
        createImageBar(emptyImage, filledImage, emptyColor, filledColor);
    }
    // Range and value keep their numbers and are set again after the graphics have been replaced.
    setRange(min, max);
    set_value(value);
}

PixUIBarStyle::Ptr PixUIBar::set_style(PixUIBarStyle::Ptr s) {
    style = std::move(s);
    // Rebuilds at the current size. A null style is allowed, and resize then works from an empty
    // one.
    resize(barWidth, barHeight);
    return style;
}

PixSprite::Ptr PixUIBar::clone() {
    int w = PixNumber::toInt(get_width()), h = PixNumber::toInt(get_height());
    bool showBorder = false;
    if (style) {
        showBorder = style->borderColor.has_value();
        // A bordered bar is constructed 2 smaller each way: one of 102 by 12 passes 100 by 10.
        if (showBorder) {
            w -= 2;
            h -= 2;
        }
    }
    auto copy = make<PixUIBar>(x, y, fillDirection, w, h, get_parent(), parentVariable.value_or(""), min, max,
                               showBorder);
    // The copy points to the same style object, so a later change inside it concerns both bars.
    // The field is set directly and resize is called once with the copy's own bar size. Name,
    // params and broadcastToPixUI are not carried over here.
    copy->style = style;
    copy->resize(copy->barWidth, copy->barHeight);
    copy->set_value(value);
    return copy;
}
