/*
 * Gives layouts a rectangle that has a position and size but shows nothing. init puts a fully
 * transparent pixel in the sprite and then sets the size, and resize changes that size later.
 */
#include "PixUIRegion.h"

#include "PixClass.h"
#include "PixNumber.h"
#include "WidgetArgs.h"

const PixClass& PixUIRegion::staticClass() {
    static const PixClass& cls = PixClass::define<PixUIRegion>("pix.addons.ui.PixUIRegion")
                                     .extends<PixSprite>()
                                     .implements<IPixUIWidget>()
                                     .implements<IResizable>()
                                     .field("broadcastToPixUI", &PixUIRegion::broadcastToPixUI)
                                     .field("name", &PixUIRegion::name)
                                     .method("resize", &PixUIRegion::resize)
                                     .constructor([](const PixFunction::Args& args) {
                                         // Missing numbers take the same defaults as init:
                                         // position 0, 0 and size 16 x 16.
                                         WidgetArgs a{args};
                                         return make<PixUIRegion>(a.number(0, 0), a.number(1, 0), a.number(2, 16),
                                                                  a.number(3, 16));
                                     })
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIRegion)

void PixUIRegion::init(double X, double Y, double W, double H) {
    broadcastToPixUI = true;
    PixSprite::init(X, Y);
    makeGraphic(1, 1, PixColor(0x00000000));
    // The size is set after the graphic is made, so the requested size is the one that stays. A
    // width of 0 or -5 becomes 1.
    set_width(PixNumber::max(1, W));
    set_height(PixNumber::max(1, H));
}

void PixUIRegion::resize(double w, double h) {
    // Passed on as given, so a width of 0 stays 0 here, unlike in init.
    set_width(w);
    set_height(h);
}
