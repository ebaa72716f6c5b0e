#include "PixUISprite.h"

#include "PixClass.h"

const PixClass& PixUISprite::staticClass() {
    static const PixClass& cls = PixClass::define<PixUISprite>("pix.ui.PixUISprite")
                                     .extends<PixSprite>()
                                     .field("resize_ratio", &PixUISprite::resize_ratio)
                                     .field("resize_ratio_axis", &PixUISprite::resize_ratio_axis)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUISprite)

void PixUISprite::init(double X, double Y, const PixGraphicSource& SimpleGraphic) {
    PixSprite::init(X, Y, SimpleGraphic);
}

PixPoint::Ptr PixUISprite::set_resize_point(const PixPoint::Ptr& point) {
    if (point) resize_point = PixPoint::get(point->x, point->y);
    return point;
}
