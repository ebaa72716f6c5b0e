// The UI kit's sprite: an engine sprite that remembers how it may be resized
// (a ratio to keep along an axis, and a point to resize about).
#pragma once
#include "PixPoint.h"
#include "PixSprite.h"

class PixUISprite : public PixSprite {
    PIX_CLASS(PixUISprite)
public:
    using Ptr = std::shared_ptr<PixUISprite>;

    static constexpr int RESIZE_RATIO_X = 0;
    static constexpr int RESIZE_RATIO_Y = 1;
    static constexpr int RESIZE_RATIO_UNKNOWN = -1;

    // -1: no ratio to keep.
    double resize_ratio = -1;
    int resize_ratio_axis = RESIZE_RATIO_Y;
    PixPoint::Ptr resize_point;

    void init(double X = 0, double Y = 0, const PixGraphicSource& SimpleGraphic = nullptr);

    // Keeps a pooled copy of the point; none leaves the point unset.
    PixPoint::Ptr set_resize_point(const PixPoint::Ptr& point);
};
