// The engine's pooled axis-aligned rectangle (x, y, width, height; y grows
// down the screen), with the same get / weak / put discipline as PixPoint:
// operations that read a rectangle or point argument without keeping it call
// putWeak() on it. The quad tree derives from it. Made with
// make<PixRect>(x, y, w, h) or taken from the pool (made at start-up).
// Rectangle and point arguments must not be null unless an operation says so.
#pragma once
#include <memory>
#include <string>

#include "IPixPooled.h"
#include "PixPool.h"
#include "displaykit/geom/Rectangle.h"

class PixPoint;

class PixRect : public PixReflectable, public IPixPooled {
    PIX_CLASS(PixRect)
public:
    using Ptr = std::shared_ptr<PixRect>;
    using PointPtr = std::shared_ptr<PixPoint>;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool _weak = false;

    static std::shared_ptr<PixPool<PixRect>> _pool;
    static const std::shared_ptr<PixPool<PixRect>>& get_pool() { return _pool; }

    static Ptr get(double X = 0, double Y = 0, double Width = 0, double Height = 0);
    static Ptr weak(double X = 0, double Y = 0, double Width = 0, double Height = 0);

    void init(double X = 0, double Y = 0, double Width = 0, double Height = 0);

    double get_left() const { return x; }
    double set_left(double value) {
        width -= value - x;
        x = value;
        return value;
    }
    double get_right() const { return x + width; }
    double set_right(double value) {
        width = value - x;
        return value;
    }
    double get_top() const { return y; }
    double set_top(double value) {
        height -= value - y;
        y = value;
        return value;
    }
    double get_bottom() const { return y + height; }
    double set_bottom(double value) {
        height = value - y;
        return value;
    }
    bool get_isEmpty() const { return width == 0 || height == 0; }

    PixRect& set(double X = 0, double Y = 0, double Width = 0, double Height = 0);
    PixRect& setPosition(double X, double Y);
    PixRect& setSize(double Width, double Height);
    PixRect& offset(double dx, double dy);
    void put() override;
    void putWeak() {
        if (_weak) put();
    }
    virtual void destroy() override {}

    PixRect& copyFrom(const Ptr& rect);
    // Writes into rect and then gives rect back if it is weak (it is still returned).
    Ptr copyTo(const Ptr& rect) const;
    template <class KitRect>
    PixRect& copyFromFlash(const KitRect& r) {
        x = r.x;
        y = r.y;
        width = r.width;
        height = r.height;
        return *this;
    }
    template <class KitRect>
    KitRect& copyToFlash(KitRect& r) const {
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
        return r;
    }
    // With no target: a new display rectangle.
    template <class KitRect = displaykit::Rectangle>
    KitRect copyToFlash() const {
        KitRect r;
        return copyToFlash(r), r;
    }
    bool containsPoint(const PointPtr& point) const;
    // Sharing only an edge or a corner is no overlap.
    bool overlaps(const Ptr& rect) const;
    // Into result (a new rectangle when null); left unchanged when the two do not overlap.
    Ptr intersection(const Ptr& rect, Ptr result = nullptr) const;
    PixRect& union_(const Ptr& rect);
    PixRect& unionWithPoint(const PointPtr& point);
    PixRect& fromTwoPoints(const PointPtr& point1, const PointPtr& point2);
    bool equals(const Ptr& rect) const;
    PixRect& floor();
    PixRect& ceil();
    PixRect& round();

    std::string toString() const override;
};
