// PixVector: the 2D-vector view of a PixPoint. It is a handle, not an object:
// it wraps the point's shared_ptr, converts to and from it for free and keeps
// the point's identity, so a vector comes from and goes back to the point pool
// like any point, and operations that return "this" return a handle to the
// same point.
//
// Operations whose names do not end in Weak call putWeak() on their vector and
// point arguments after reading them (never on an optional result vector);
// clone puts nothing back. Omitted result vectors are taken from the pool.
// Every coordinate change goes through the point's setters. The three scratch
// vectors (_vector1.._vector3) are plain points made at start-up, overwritten
// by the operations that use them.
#pragma once
#include <memory>

#include "PixPoint.h"

class PixVector {
public:
    static constexpr double EPSILON = 0.0000001;
    static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;
    static PixVector _vector1, _vector2, _vector3;
    static const std::shared_ptr<PixPool<PixPoint>>& get_pool() { return PixPoint::_pool; }

    PixVector() = default;
    PixVector(std::shared_ptr<PixPoint> point) : p_(std::move(point)) {}
    operator const std::shared_ptr<PixPoint>&() const { return p_; }
    const std::shared_ptr<PixPoint>& point() const { return p_; }
    PixPoint* operator->() const { return p_.get(); }
    PixPoint& operator*() const { return *p_; }
    explicit operator bool() const { return static_cast<bool>(p_); }
    // Identity of the underlying point.
    bool operator==(const PixVector& o) const { return p_ == o.p_; }

    static PixVector get(double x = 0, double y = 0) { return PixPoint::get(x, y); }
    static PixVector weak(double x = 0, double y = 0) { return PixPoint::weak(x, y); }
    // A new plain point, not from the pool.
    static PixVector new_(double x = 0, double y = 0) { return make<PixPoint>(x, y); }

    double get_x() const { return p_->x; }
    double get_y() const { return p_->y; }
    double set_x(double v) const { return p_->set_x(v); }
    double set_y(double v) const { return p_->set_y(v); }

    double get_length() const;
    double set_length(double l) const;
    double get_lengthSquared() const { return x() * x() + y() * y(); }
    double get_radians() const;
    double set_radians(double r) const;
    double get_degrees() const;
    double set_degrees(double d) const;
    double get_dx() const;
    double get_dy() const;
    double get_rx() const { return -y(); }
    double get_ry() const { return x(); }
    double get_lx() const { return y(); }
    double get_ly() const { return -x(); }

    const PixVector& set(double x = 0, double y = 0) const;
    const PixVector& add(double ax = 0, double ay = 0) const;
    const PixVector& subtract(double sx = 0, double sy = 0) const;
    const PixVector& addPoint(const PixVector& v) const;
    const PixVector& subtractPoint(const PixVector& v) const;
    const PixVector& scale(double k) const;
    const PixVector& negate() const;
    const PixVector& zero() const;
    const PixVector& normalize() const;
    const PixVector& truncate(double max) const;
    const PixVector& rotate(const PixVector& pivot, double angle) const;
    const PixVector& rotateByRadians(double rads) const;
    const PixVector& rotateByDegrees(double degs) const;
    const PixVector& rotateWithTrig(double sin, double cos) const;
    const PixVector& ceil() const;
    const PixVector& floor() const;
    const PixVector& round() const;
    const PixVector& copyFrom(const PixVector& v) const;
    template <class KitPoint>
    const PixVector& copyFromFlash(const KitPoint& p) const {
        set_x(p.x);
        set_y(p.y);
        return *this;
    }
    template <class Matrix>
    const PixVector& transform(const Matrix& m) const {
        p_->transform(m);
        return *this;
    }
    const PixVector& bounce(const PixVector& normal, double bounceCoeff = 1) const;
    const PixVector& bounceWithFriction(const PixVector& normal, double bounceCoeff = 1,
                                        double friction = 0) const;

    PixVector clone(PixVector vec = {}) const;
    PixVector addNew(const PixVector& v) const;
    PixVector subtractNew(const PixVector& v) const;
    PixVector scaleNew(double k) const;
    PixVector negateNew() const;
    PixVector leftNormal(PixVector vec = {}) const;
    PixVector rightNormal(PixVector vec = {}) const;
    PixVector projectTo(const PixVector& v, PixVector proj = {}) const;
    PixVector projectToNormalized(const PixVector& v, PixVector proj = {}) const;
    PixVector projectToNormalizedWeak(const PixVector& v, PixVector proj = {}) const;
    PixVector findIntersection(const PixVector& a, const PixVector& b, const PixVector& bVec,
                               PixVector intersection = {}) const;
    PixVector findIntersectionInBounds(const PixVector& a, const PixVector& b, const PixVector& bVec,
                                       PixVector intersection = {}) const;

    double dotProduct(const PixVector& v) const;
    double dotProductWeak(const PixVector& v) const;
    double dotProdWithNormalizing(const PixVector& v) const;
    double perpProduct(const PixVector& v) const;
    double perpProductWeak(const PixVector& v) const;
    double crossProductLength(const PixVector& v) const;
    double crossProductLengthWeak(const PixVector& v) const;
    double radiansBetween(const PixVector& v) const;
    double degreesBetween(const PixVector& v) const;
    double dist(const PixVector& v) const;
    double distSquared(const PixVector& v) const;
    double ratio(const PixVector& a, const PixVector& b, const PixVector& v) const;
    double ratioWeak(const PixVector& a, const PixVector& b, const PixVector& v) const;
    int sign(const PixVector& a, const PixVector& b) const;

    bool isZero() const;
    bool isValid() const;
    bool isNormalized() const;
    bool isParallel(const PixVector& v) const;
    bool isParallelWeak(const PixVector& v) const;
    bool isPerpendicular(const PixVector& v) const;

private:
    std::shared_ptr<PixPoint> p_;
    double x() const { return p_->x; }
    double y() const { return p_->y; }
    static void putWeak(const PixVector& v) { v.p_->putWeak(); }
};
