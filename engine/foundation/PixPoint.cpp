/*
 * Keeps points in circulation between their users and one shared pool, and does their arithmetic
 * in place. A point leaves the pool through get or weak and comes back through put, which the
 * reading operations reach by calling putWeak on an argument once they are done with it.
 * Coordinate changes run through the virtual setters, so the same arithmetic also drives the
 * callbacks of PixCallbackPoint. The pool has to exist before the first point is taken or given
 * back.
 */
#include "PixPoint.h"

#include "LabelValuePair.h"
#include "PixMath.h"
#include "PixRect.h"
#include "PixStartup.h"
#include "PixStringUtil.h"

std::shared_ptr<PixPool<PixPoint>> PixPoint::_pool;

const PixClass& PixPoint::staticClass() {
    static const PixClass& cls = PixClass::define<PixPoint>("pix.math.PixPoint")
                                     .implements<IPixPooled>()
                                     .field("x", &PixPoint::x, &PixPoint::set_x)
                                     .field("y", &PixPoint::y, &PixPoint::set_y)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixPoint)

const PixClass& PixCallbackPoint::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixCallbackPoint>("pix.math.PixCallbackPoint").extends<PixPoint>().build();
    return cls;
}
PIX_REGISTER_CLASS(PixCallbackPoint)

namespace {
void initPointPool() { PixPoint::_pool = std::make_shared<PixPool<PixPoint>>(); }
void dropPointPool() { PixPoint::_pool.reset(); }
}  // namespace
PIX_STARTUP(PixStartup::FOUNDATION, 1, "PixPoint", initPointPool, dropPointPool)

PixPoint::Ptr PixPoint::get(double X, double Y) {
    // A reused point still carries the coordinates of its last use, so both are overwritten before
    // it is handed out.
    Ptr point = _pool->get();
    point->set(X, Y);
    point->_inPool = false;
    return point;
}

PixPoint::Ptr PixPoint::weak(double X, double Y) {
    Ptr point = get(X, Y);
    point->_weak = true;
    return point;
}

void PixPoint::init(double X, double Y) { set(X, Y); }

// putUnsafe does not look for duplicates, so _inPool is the guard: without it a second put would
// store the point twice and two later get calls would share one object. Clearing _weak makes the
// next get hand out a held point.
void PixPoint::put() {
    if (_inPool) return;
    _inPool = true;
    _weak = false;
    _pool->putUnsafe(sharedAs<PixPoint>());
}

PixPoint& PixPoint::set(double X, double Y) {
    set_x(X);
    set_y(Y);
    return *this;
}

PixPoint& PixPoint::add(double X, double Y) {
    set_x(x + X);
    set_y(y + Y);
    return *this;
}

PixPoint& PixPoint::addPoint(const Ptr& point) {
    add(point->x, point->y);
    point->putWeak();
    return *this;
}

// Unlike addPoint, leaves a weak argument out of the pool, so the caller can go on using it.
PixPoint& PixPoint::addPointWeak(const Ptr& point) { return add(point->x, point->y); }

PixPoint& PixPoint::subtract(double X, double Y) {
    set_x(x - X);
    set_y(y - Y);
    return *this;
}

PixPoint& PixPoint::subtractPoint(const Ptr& point) {
    subtract(point->x, point->y);
    point->putWeak();
    return *this;
}

PixPoint& PixPoint::subtractPointWeak(const Ptr& point) { return subtract(point->x, point->y); }

PixPoint& PixPoint::scale(double k) {
    set_x(x * k);
    set_y(y * k);
    return *this;
}

PixPoint& PixPoint::copyFrom(const Ptr& point) {
    set(point->x, point->y);
    point->putWeak();
    return *this;
}

// Writes through the two setters and not through set, so a PixCallbackPoint target skips the extra
// xy call.
PixPoint::Ptr PixPoint::copyTo(Ptr point) const {
    if (!point) point = get();
    point->set_x(x);
    point->set_y(y);
    return point;
}

PixPoint& PixPoint::floor() {
    set_x(PixNumber::toInt(std::floor(x)));
    set_y(PixNumber::toInt(std::floor(y)));
    return *this;
}

PixPoint& PixPoint::ceil() {
    set_x(PixNumber::toInt(std::ceil(x)));
    set_y(PixNumber::toInt(std::ceil(y)));
    return *this;
}

PixPoint& PixPoint::round() {
    set_x(PixNumber::roundInt(x));
    set_y(PixNumber::roundInt(y));
    return *this;
}

bool PixPoint::inCoords(double xMin, double yMin, double width, double height) const {
    return PixMath::pointInCoordinates(x, y, xMin, yMin, width, height);
}

bool PixPoint::inRect(const std::shared_ptr<PixRect>& rect) const {
    // All four edges count as inside: with x 0 and width 10, both 0 and 10 pass.
    return x >= rect->x && x <= rect->x + rect->width && y >= rect->y && y <= rect->y + rect->height;
}

double PixPoint::distanceTo(const Ptr& point) const {
    double dx = x - point->x;
    double dy = y - point->y;
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

// Approximates the arctangent with a linear ratio in each quadrant, exact at multiples of 45
// degrees, then turns the result so that 0 points up. For dx 10, dy 0 the ratio gives 0, which
// becomes 90; for dx -5, dy 0 it gives 180, which becomes -90. Coinciding points skip the division
// by zero and return 0.
double PixPoint::angleBetween(const Ptr& point) const {
    double dx = point->x - x;
    double dy = point->y - y;
    double angle = 0;
    if (dx != 0 || dy != 0) {
        double c1 = M_PI * 0.25;
        double ay = std::fabs(dy);
        double a;
        if (dx >= 0)
            a = c1 - c1 * (dx - ay) / (dx + ay);
        else
            a = 3 * c1 - c1 * (dx + ay) / (ay - dx);
        if (dy < 0) a = -a;
        angle = a * (180 / M_PI);
        if (angle > 90)
            angle -= 270;
        else
            angle += 90;
    }
    point->putWeak();
    return angle;
}

bool PixPoint::equals(const Ptr& point) const {
    bool result = PixMath::equal(x, point->x) && PixMath::equal(y, point->y);
    point->putWeak();
    return result;
}

PixPoint& PixPoint::rotate(const Ptr& pivot, double angle) {
    double radians = (M_PI / 180) * angle;
    double sin = PixMath::fastSin(radians);
    double cos = PixMath::fastCos(radians);
    // Both offsets are taken before set_x changes x, because the new y needs the old x as well.
    double dx = x - pivot->x;
    double dy = y - pivot->y;
    set_x(cos * dx - sin * dy + pivot->x);
    set_y(cos * dy + sin * dx + pivot->y);
    pivot->putWeak();
    return *this;
}

std::string PixPoint::toString() const {
    return PixStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

// ---- PixCallbackPoint ------------------------------------------------------

void PixCallbackPoint::init(Callback setXCallback, Callback setYCallback, Callback setXYCallback) {
    // Runs while a new point has no callbacks yet, so the zeroing is not reported.
    PixPoint::init(0, 0);
    _setXCallback = std::move(setXCallback);
    _setYCallback = std::move(setYCallback);
    _setXYCallback = std::move(setXYCallback);
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

// The base set already goes through set_x and set_y, so one call reports x, then y, then both.
// During the x callback y still has its old value.
PixPoint& PixCallbackPoint::set(double X, double Y) {
    PixPoint::set(X, Y);
    if (_setXYCallback) _setXYCallback(*this);
    return *this;
}

void PixCallbackPoint::destroy() {
    PixPoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

double PixCallbackPoint::set_x(double value) {
    x = value;
    if (_setXCallback) _setXCallback(*this);
    return value;
}

double PixCallbackPoint::set_y(double value) {
    y = value;
    if (_setYCallback) _setYCallback(*this);
    return value;
}
