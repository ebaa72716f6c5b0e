/*
 * Keeps rectangles as four doubles and recycles them through one static pool. get() hands a
 * rectangle out and put() takes it back, while weak() marks one for a single use, so that the
 * operation it is passed to gives it back. Operations that read such an argument therefore take
 * all they need from it before calling putWeak(). get() and put() use the pool without a check, so
 * they may run only while it exists.
 */
#include "PixRect.h"

#include <cmath>

#include "LabelValuePair.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixStartup.h"
#include "PixStringUtil.h"

std::shared_ptr<PixPool<PixRect>> PixRect::_pool;

const PixClass& PixRect::staticClass() {
    // isEmpty is given no setter, so by name it can be read but not written. The edges go through
    // their setters, so writing left or top by name also changes the size.
    static const PixClass& cls = PixClass::define<PixRect>("pix.math.PixRect")
                                     .implements<IPixPooled>()
                                     .field("x", &PixRect::x)
                                     .field("y", &PixRect::y)
                                     .field("width", &PixRect::width)
                                     .field("height", &PixRect::height)
                                     .property("left", &PixRect::get_left, &PixRect::set_left)
                                     .property("right", &PixRect::get_right, &PixRect::set_right)
                                     .property("top", &PixRect::get_top, &PixRect::set_top)
                                     .property("bottom", &PixRect::get_bottom, &PixRect::set_bottom)
                                     .property("isEmpty", &PixRect::get_isEmpty)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixRect)

namespace {
void initRectPool() { PixRect::_pool = std::make_shared<PixPool<PixRect>>(); }
void dropRectPool() { PixRect::_pool.reset(); }
}  // namespace
PIX_STARTUP(PixStartup::FOUNDATION, 2, "PixRect", initRectPool, dropRectPool)

PixRect::Ptr PixRect::get(double X, double Y, double Width, double Height) {
    // A recycled rectangle still holds its last values, so all four are overwritten. _weak needs
    // no reset, because put() cleared it.
    Ptr rect = _pool->get();
    rect->set(X, Y, Width, Height);
    rect->_inPool = false;
    return rect;
}

// Meant for one call: the first operation that gives its argument back returns this rectangle to
// the pool, and a later get() may hand it out with new values. Don't keep it or pass it twice.
PixRect::Ptr PixRect::weak(double X, double Y, double Width, double Height) {
    Ptr rect = get(X, Y, Width, Height);
    rect->_weak = true;
    return rect;
}

void PixRect::init(double X, double Y, double Width, double Height) { set(X, Y, Width, Height); }

PixRect& PixRect::set(double X, double Y, double Width, double Height) {
    x = X;
    y = Y;
    width = Width;
    height = Height;
    return *this;
}

PixRect& PixRect::setPosition(double X, double Y) {
    x = X;
    y = Y;
    return *this;
}

PixRect& PixRect::setSize(double Width, double Height) {
    width = Width;
    height = Height;
    return *this;
}

PixRect& PixRect::offset(double dx, double dy) {
    x += dx;
    y += dy;
    return *this;
}

void PixRect::put() {
    // A second put() does nothing; otherwise the pool could hold the same rectangle twice and hand
    // it to two callers.
    if (_inPool) return;
    _inPool = true;
    // Cleared so that the next user of this rectangle doesn't lose it at its first putWeak().
    _weak = false;
    _pool->putUnsafe(sharedAs<PixRect>());
}

PixRect& PixRect::copyFrom(const Ptr& rect) {
    x = rect->x;
    y = rect->y;
    width = rect->width;
    height = rect->height;
    rect->putWeak();
    return *this;
}

PixRect::Ptr PixRect::copyTo(const Ptr& rect) const {
    rect->x = x;
    rect->y = y;
    rect->width = width;
    rect->height = height;
    rect->putWeak();
    return rect;
}

bool PixRect::containsPoint(const PointPtr& point) const {
    bool result = PixMath::pointInCoordinates(point->x, point->y, x, y, width, height);
    point->putWeak();
    return result;
}

bool PixRect::overlaps(const Ptr& rect) const {
    // Each comparison is strict: for x spans 0 to 10 and 10 to 20, the test 10 > 10 fails.
    bool result = rect->x + rect->width > x && x + width > rect->x && rect->y + rect->height > y &&
                  y + height > rect->y;
    rect->putWeak();
    return result;
}

PixRect::Ptr PixRect::intersection(const Ptr& rect, Ptr result) const {
    // A rectangle from get() starts as all zeros, so without a target a miss reads as empty.
    if (!result) result = get();
    double x0 = PixNumber::max(x, rect->x);
    double x1 = PixNumber::min(x + width, rect->x + rect->width);
    if (x0 >= x1) {
        rect->putWeak();
        return result;
    }
    double y0 = PixNumber::max(y, rect->y);
    double y1 = PixNumber::min(y + height, rect->y + rect->height);
    if (y0 >= y1) {
        rect->putWeak();
        return result;
    }
    rect->putWeak();
    // For (0, 0, 10, 10) and (5, 5, 10, 10), x0 = 5 and x1 = 10, and the same on y, which gives
    // (5, 5, 5, 5).
    result->set(x0, y0, x1 - x0, y1 - y0);
    return result;
}

PixRect& PixRect::union_(const Ptr& rect) {
    // An empty rectangle still counts with its position. (0, 0, 10, 10) with (20, 5, 10, 10) gives
    // (0, 0, 30, 15). Both right and bottom edges are read before set() changes x and y.
    double minX = PixNumber::min(x, rect->x);
    double minY = PixNumber::min(y, rect->y);
    double maxX = PixNumber::max(get_right(), rect->get_right());
    double maxY = PixNumber::max(get_bottom(), rect->get_bottom());
    rect->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

PixRect& PixRect::unionWithPoint(const PointPtr& point) {
    double minX = PixNumber::min(x, point->x);
    double minY = PixNumber::min(y, point->y);
    double maxX = PixNumber::max(get_right(), point->x);
    double maxY = PixNumber::max(get_bottom(), point->y);
    point->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

// The points may be opposite corners in either order: (8, 2) and (3, 6) give x 3, y 2, width 5,
// height 4, so the size is never negative.
PixRect& PixRect::fromTwoPoints(const PointPtr& point1, const PointPtr& point2) {
    double minX = PixNumber::min(point1->x, point2->x);
    double minY = PixNumber::min(point1->y, point2->y);
    double maxX = PixNumber::max(point1->x, point2->x);
    double maxY = PixNumber::max(point1->y, point2->y);
    point1->putWeak();
    point2->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

bool PixRect::equals(const Ptr& rect) const {
    bool result = PixMath::equal(x, rect->x) && PixMath::equal(y, rect->y) &&
                  PixMath::equal(width, rect->width) && PixMath::equal(height, rect->height);
    rect->putWeak();
    return result;
}

// Position and size are floored separately, so the right edge isn't simply floored: x 1.6 with
// width 2.6 ends at 4.2 before and at 1 + 2 = 3 after. ceil() and round() work the same way.
PixRect& PixRect::floor() {
    x = PixNumber::floorInt(x);
    y = PixNumber::floorInt(y);
    width = PixNumber::floorInt(width);
    height = PixNumber::floorInt(height);
    return *this;
}

PixRect& PixRect::ceil() {
    x = PixNumber::ceilInt(x);
    y = PixNumber::ceilInt(y);
    width = PixNumber::ceilInt(width);
    height = PixNumber::ceilInt(height);
    return *this;
}

PixRect& PixRect::round() {
    x = PixNumber::roundInt(x);
    y = PixNumber::roundInt(y);
    width = PixNumber::roundInt(width);
    height = PixNumber::roundInt(height);
    return *this;
}

std::string PixRect::toString() const {
    return PixStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                          LabelValuePair::weak("w", width),
                                          LabelValuePair::weak("h", height)});
}
