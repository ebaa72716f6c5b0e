// The UI kit's sprite: an engine sprite made into a resizable widget. It
// remembers the image it was loaded from and resizes by showing a copy of that
// image scaled to the new size, keeping an aspect ratio along an axis if one
// is set and keeping a chosen point of the sprite in place.
#pragma once
#include <string>

#include "Dynamic.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixPoint.h"
#include "PixSprite.h"

class PixUISprite : public PixSprite, public IPixUIWidget, public IResizable {
    PIX_CLASS(PixUISprite)
public:
    using Ptr = std::shared_ptr<PixUISprite>;

    // resize derives the width from the height.
    static constexpr int RESIZE_RATIO_X = 0;
    // resize derives the height from the width.
    static constexpr int RESIZE_RATIO_Y = 1;
    // No axis chosen; treated like RESIZE_RATIO_X.
    static constexpr int RESIZE_RATIO_UNKNOWN = -1;

    // An owner another object may record here; the kit only clears it.
    Dynamic ptr_owner;
    bool recycled = false;
    // Width ÷ height that resize keeps when above 0.
    double resize_ratio = 0;
    int resize_ratio_axis = RESIZE_RATIO_Y;
    // Fractions of the width and height of the point resize keeps in place.
    PixPoint::Ptr resize_point;
    // Cache key of the image last loaded through loadGraphic; resize scales it.
    std::string _originalKey;

    void init(double X = 0, double Y = 0, const PixGraphicSource& SimpleGraphic = nullptr);

    PixSprite::Ptr loadGraphic(const PixGraphicSource& graphic, bool animated = false, int frameWidth = 0,
                               int frameHeight = 0, bool unique = false,
                               const Key& key = std::nullopt) override;
    // Shows the image without recording it as the source of later resizes.
    PixSprite::Ptr loadFromScaledGraphic(const PixGraphicSource& graphic, bool animated = false,
                                         int frameWidth = 0, int frameHeight = 0, bool unique = false,
                                         const Key& key = std::nullopt);
    void loadGraphicAtScale(const std::string& graphic, double w, double h);
    void resize(double w, double h) override;

    double set_resize_ratio(double r);
    // Keeps a pooled copy of the point; null leaves the current point in place.
    PixPoint::Ptr set_resize_point(const PixPoint::Ptr& point);
    void recycle();
    // A second call does nothing.
    void destroy() override;

    double get_width() override { return PixSprite::get_width(); }
    double set_width(double value) override { return PixSprite::set_width(value); }
    double get_height() override { return PixSprite::get_height(); }
    double set_height(double value) override { return PixSprite::set_height(value); }

protected:
    // Set by the first destroy.
    bool _destroyed = false;
};
