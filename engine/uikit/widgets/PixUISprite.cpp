/*
 * Resizes a sprite by swapping in a scaled copy of its source image. loadGraphic records the cache
 * key of what it loaded, and resize makes each new copy from that key, showing it through the base
 * class so that the key stays that of the source. The position is then shifted to hold
 * resize_point still.
 */
#include "PixUISprite.h"

#include <cmath>

#include "PixClass.h"
#include "PixGraphic.h"
#include "U.h"

const PixClass& PixUISprite::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUISprite>("pix.addons.ui.PixUISprite")
            .extends<PixSprite>()
            .implements<IPixUIWidget>()
            .implements<IResizable>()
            .field("broadcastToPixUI", &PixUISprite::broadcastToPixUI)
            .field("name", &PixUISprite::name)
            .field("ptr_owner", &PixUISprite::ptr_owner)
            .field("recycled", &PixUISprite::recycled)
            .field("resize_ratio", &PixUISprite::resize_ratio, &PixUISprite::set_resize_ratio)
            .field("resize_ratio_axis", &PixUISprite::resize_ratio_axis)
            .field("resize_point", &PixUISprite::resize_point, &PixUISprite::set_resize_point)
            .field("_originalKey", &PixUISprite::_originalKey)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUISprite)

void PixUISprite::init(double X, double Y, const PixGraphicSource& SimpleGraphic) {
    // The fields are reset before the base init, so a key recorded while it loads SimpleGraphic is
    // not wiped afterwards.
    resize_ratio_axis = RESIZE_RATIO_Y;
    _originalKey = "";
    recycled = false;
    ptr_owner = Dynamic();
    broadcastToPixUI = true;
    PixSprite::init(X, Y, SimpleGraphic);
}

PixSprite::Ptr PixUISprite::loadGraphic(const PixGraphicSource& graphic, bool animated, int frameWidth,
                                        int frameHeight, bool unique, const Key& key) {
    PixSprite::Ptr result = PixSprite::loadGraphic(graphic, animated, frameWidth, frameHeight, unique, key);
    // A load that left no graphic keeps the previous source.
    if (this->graphic) {
        // The asset key is preferred and the cache key is the fallback. A graphic with neither
        // leaves the earlier source in place.
        if (this->graphic->assetsKey)
            _originalKey = *this->graphic->assetsKey;
        else if (this->graphic->key)
            _originalKey = *this->graphic->key;
    }
    return result;
}

PixSprite::Ptr PixUISprite::loadFromScaledGraphic(const PixGraphicSource& graphic, bool animated,
                                                  int frameWidth, int frameHeight, bool unique,
                                                  const Key& key) {
    // Calls the base class directly, past the override above, which is what leaves _originalKey
    // unchanged.
    return PixSprite::loadGraphic(graphic, animated, frameWidth, frameHeight, unique, key);
}

void PixUISprite::loadGraphicAtScale(const std::string& graphic, double w, double h) {
    // The load has to come first, because resize scales whatever image _originalKey names.
    loadGraphic(graphic);
    resize(w, h);
}

void PixUISprite::resize(double w, double h) {
    double w0 = get_width(), h0 = get_height();
    // The ratio is enforced only when the request is off by more than a small tolerance. With a
    // ratio of 2 and RESIZE_RATIO_Y, resize(100, 80) has 1.25, so the height becomes 50.
    if (resize_ratio > 0 && std::fabs(w / h - resize_ratio) > 0.0001) {
        if (resize_ratio_axis == RESIZE_RATIO_Y)
            h = (1 / resize_ratio) * w;
        else
            w = (1 / resize_ratio) * h;
    }
    if (!_originalKey.empty()) {
        // Scaling starts from the source each time, so shrinking and then growing again does not
        // add up losses. If no scaled image comes back, the current one stays.
        std::optional<std::string> scaled = U::loadScaledImage(_originalKey, w, h);
        if (scaled && !scaled->empty()) PixSprite::loadGraphic(*scaled, false, 0, 0, false, std::nullopt);
    }
    // Measured from the real sizes before and after, not from the request. Growing from 100 to 140
    // wide with resize_point x at 0.5 moves the sprite 20 to the left, which keeps its centre in
    // place.
    double dw = get_width() - w0, dh = get_height() - h0;
    if (resize_point) {
        set_x(x - dw * resize_point->x);
        set_y(y - dh * resize_point->y);
    }
}

double PixUISprite::set_resize_ratio(double r) {
    resize_ratio = r;
    return resize_ratio;
}

PixPoint::Ptr PixUISprite::set_resize_point(const PixPoint::Ptr& point) {
    if (point) {
        // Copying the coordinates means later changes to the caller's point do not move the
        // anchor.
        resize_point = PixPoint::get(0, 0);
        resize_point->x = point->x;
        resize_point->y = point->y;
    }
    return resize_point;
}

// Only marks the sprite; nothing is released until destroy.
void PixUISprite::recycle() { recycled = true; }

void PixUISprite::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    ptr_owner = Dynamic();
    PixSprite::destroy();
}
