// The engine's pooled 2D point and vector value (y grows down the screen).
//
// Use discipline: PixPoint::get() for a point you hold for a while, given back
// with put(); PixPoint::weak() for a point built only to pass to one
// operation: every operation that reads a point argument without keeping it
// calls putWeak() on it, which returns a weak point to the pool (and leaves
// others alone). Coordinates change only through set_x/set_y/set, so
// PixCallbackPoint sees every change. Points are made with make<PixPoint>(x, y)
// or taken from the pool; the pool is made at start-up (PixStartup).
// Point arguments must not be null unless an operation says so.
//
// The display kit's Point and Matrix are taken as templates (anything with
// x, y, or a, b, c, d, tx, ty); copyToFlash() with no target makes a
// displaykit::Point.
#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "IPixPooled.h"
#include "PixCallback.h"
#include "PixPool.h"
#include "displaykit/geom/Point.h"

class PixRect;

class PixPoint : public PixReflectable, public IPixPooled {
    PIX_CLASS(PixPoint)
public:
    using Ptr = std::shared_ptr<PixPoint>;

    double x = 0;
    double y = 0;
    bool _weak = false;

    static std::shared_ptr<PixPool<PixPoint>> _pool;
    static const std::shared_ptr<PixPool<PixPoint>>& get_pool() { return _pool; }

    // A held point from the pool (a new one when the pool is empty).
    static Ptr get(double X = 0, double Y = 0);
    // As get, marked weak: the first operation it is passed to gives it back.
    static Ptr weak(double X = 0, double Y = 0);

    // The constructor's body: both coordinates through the virtual set.
    void init(double X = 0, double Y = 0);

    virtual void put() override;
    void putWeak() {
        if (_weak) put();
    }
    virtual PixPoint& set(double X = 0, double Y = 0);
    virtual void destroy() override {}
    virtual double set_x(double value) { return x = value; }
    virtual double set_y(double value) { return y = value; }

    PixPoint& add(double X = 0, double Y = 0);
    PixPoint& addPoint(const Ptr& point);
    PixPoint& addPointWeak(const Ptr& point);
    PixPoint& subtract(double X = 0, double Y = 0);
    PixPoint& subtractPoint(const Ptr& point);
    PixPoint& subtractPointWeak(const Ptr& point);
    PixPoint& scale(double k);
    PixPoint& copyFrom(const Ptr& point);
    // Into the given point, or a new held point from the pool when null.
    Ptr copyTo(Ptr point = nullptr) const;
    PixPoint& floor();
    PixPoint& ceil();
    PixPoint& round();
    bool inCoords(double xMin, double yMin, double width, double height) const;
    // The rectangle is not given back.
    bool inRect(const std::shared_ptr<PixRect>& rect) const;
    double distanceTo(const Ptr& point) const;
    // Degrees, 0 straight up, 90 right, 180 down, -90 left.
    double angleBetween(const Ptr& point) const;
    bool equals(const Ptr& point) const;
    // Turns about the pivot by degrees (clockwise on screen), with the fast sine.
    PixPoint& rotate(const Ptr& pivot, double angle);
    template <class Matrix>
    PixPoint& transform(const Matrix& m) {
        return set(x * m.a + y * m.c + m.tx, x * m.b + y * m.d + m.ty);
    }
    // A new held point with these coordinates, for use as a PixVector.
    Ptr toVector() const { return get(x, y); }

    template <class KitPoint>
    KitPoint& addToFlash(KitPoint& p) const {
        p.x += x;
        p.y += y;
        return p;
    }
    template <class KitPoint>
    KitPoint& subtractFromFlash(KitPoint& p) const {
        p.x -= x;
        p.y -= y;
        return p;
    }
    template <class KitPoint>
    PixPoint& copyFromFlash(const KitPoint& p) {
        set_x(p.x);
        set_y(p.y);
        return *this;
    }
    template <class KitPoint>
    KitPoint& copyToFlash(KitPoint& p) const {
        p.x = x;
        p.y = y;
        return p;
    }
    // With no target: a new display point.
    template <class KitPoint = displaykit::Point>
    KitPoint copyToFlash() const {
        KitPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    std::string toString() const override;
};

// A point that reports every change of its coordinates; never pooled.
class PixCallbackPoint : public PixPoint {
    PIX_CLASS(PixCallbackPoint)
public:
    using Callback = PixCallback<void(PixPoint&)>;

    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;

    // A null y or xy callback becomes the x callback when that one is given.
    void init(Callback setXCallback = nullptr, Callback setYCallback = nullptr,
              Callback setXYCallback = nullptr);

    void put() override {}
    PixPoint& set(double X = 0, double Y = 0) override;
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;
};
