/*
 * Does 2D vector arithmetic on the point a handle refers to, so methods marked const still change
 * coordinates that other handles to the point see. In-place operations return *this for chaining,
 * while others write into a given or pooled result. Many plain methods compute through a Weak twin
 * and then call putWeak on their arguments, so a weak point passed in should not be used after the
 * call. The scratch vectors are shared: a value in one lasts only until the next operation that
 * overwrites it.
 */
#include "PixVector.h"

#include <cmath>

#include "PixNumber.h"
#include "PixStartup.h"

PixVector PixVector::_vector1;
PixVector PixVector::_vector2;
PixVector PixVector::_vector3;

namespace {
// Until this runs the scratch handles are empty, and operations that pass them as result vectors
// would take points from the pool instead.
void initVectorScratch() {
    PixVector::_vector1 = make<PixPoint>();
    PixVector::_vector2 = make<PixPoint>();
    PixVector::_vector3 = make<PixPoint>();
}
void dropVectorScratch() { PixVector::_vector1 = PixVector::_vector2 = PixVector::_vector3 = PixVector(); }
}  // namespace
PIX_STARTUP(PixStartup::FOUNDATION, 3, "PixVector", initVectorScratch, dropVectorScratch)

double PixVector::get_length() const { return std::sqrt(get_lengthSquared()); }

// Keeps the direction and replaces the length: (3, 4) set to 10 becomes (6, 8). A zero vector has
// no direction, so it stays unchanged, yet l is still returned.
double PixVector::set_length(double l) const {
    if (!isZero()) {
        double a = std::atan2(y(), x());
        set_x(std::cos(a) * l);
        set_y(std::sin(a) * l);
    }
    return l;
}

double PixVector::get_radians() const { return isZero() ? 0 : std::atan2(y(), x()); }

double PixVector::set_radians(double r) const {
    // Read before set_x, since the length would change once x is overwritten.
    double len = get_length();
    set_x(std::cos(r) * len);
    set_y(std::sin(r) * len);
    return r;
}

double PixVector::get_degrees() const { return get_radians() * (180 / M_PI); }

double PixVector::set_degrees(double d) const {
    set_radians((M_PI / 180) * d);
    return d;
}

double PixVector::get_dx() const { return isZero() ? 0 : x() / get_length(); }
double PixVector::get_dy() const { return isZero() ? 0 : y() / get_length(); }

const PixVector& PixVector::set(double X, double Y) const {
    p_->set(X, Y);
    return *this;
}

const PixVector& PixVector::add(double ax, double ay) const {
    set_x(x() + ax);
    set_y(y() + ay);
    return *this;
}

const PixVector& PixVector::subtract(double sx, double sy) const {
    set_x(x() - sx);
    set_y(y() - sy);
    return *this;
}

const PixVector& PixVector::addPoint(const PixVector& v) const {
    p_->addPoint(v.p_);
    return *this;
}

const PixVector& PixVector::subtractPoint(const PixVector& v) const {
    p_->subtractPoint(v.p_);
    return *this;
}

const PixVector& PixVector::scale(double k) const {
    p_->scale(k);
    return *this;
}

const PixVector& PixVector::negate() const {
    set_x(x() * -1);
    set_y(y() * -1);
    return *this;
}

const PixVector& PixVector::zero() const {
    set_y(0);
    set_x(0);
    return *this;
}

// A vector that isZero accepts is left as it is, which avoids dividing by a length of zero.
const PixVector& PixVector::normalize() const {
    if (isZero()) return *this;
    return scale(1 / get_length());
}

// Only shortens: (3, 4) with max 2.5 becomes (1.5, 2), while with max 8 the length stays 5.
const PixVector& PixVector::truncate(double max) const {
    set_length(PixNumber::min(max, get_length()));
    return *this;
}

const PixVector& PixVector::rotate(const PixVector& pivot, double angle) const {
    p_->rotate(pivot.p_, angle);
    return *this;
}

const PixVector& PixVector::rotateByRadians(double rads) const {
    return rotateWithTrig(std::sin(rads), std::cos(rads));
}

const PixVector& PixVector::rotateByDegrees(double degs) const {
    return rotateByRadians((M_PI / 180) * degs);
}

const PixVector& PixVector::rotateWithTrig(double sin, double cos) const {
    // Both old coordinates are needed for both results, so they are saved before x changes. With
    // sin 1 and cos 0, (1, 0) becomes (0, 1).
    double oldX = x();
    double oldY = y();
    set_x(oldX * cos - oldY * sin);
    set_y(oldX * sin + oldY * cos);
    return *this;
}

const PixVector& PixVector::ceil() const {
    p_->ceil();
    return *this;
}

const PixVector& PixVector::floor() const {
    p_->floor();
    return *this;
}

const PixVector& PixVector::round() const {
    p_->round();
    return *this;
}

const PixVector& PixVector::copyFrom(const PixVector& v) const {
    set_x(v.x());
    set_y(v.y());
    putWeak(v);
    return *this;
}

// Removes the part along normal (1 + bounceCoeff) times; normal must have length 1. For (3, -4)
// against (0, 1), a coefficient of 1 gives (3, 4) and 0 gives (3, 0), a slide along the surface.
const PixVector& PixVector::bounce(const PixVector& normal, double bounceCoeff) const {
    double d = (1 + bounceCoeff) * dotProductWeak(normal);
    set_x(x() - d * normal.x());
    set_y(y() - d * normal.y());
    putWeak(normal);
    return *this;
}

// Splits the vector into a part along the surface (p1) and a part along the unit normal (p2), then
// scales each separately. friction is the share of p1 that is kept, so 0 removes it: (3, -4)
// against (0, 1) with both factors 0.5 gives (1.5, 2).
const PixVector& PixVector::bounceWithFriction(const PixVector& normal, double bounceCoeff,
                                               double friction) const {
    // The three scratch vectors hold the surface direction and the two parts at once, so each
    // needs its own.
    PixVector p1 = projectToNormalizedWeak(normal.rightNormal(_vector3), _vector1);
    PixVector p2 = projectToNormalizedWeak(normal, _vector2);
    double bounceX = -p2.x() * bounceCoeff;
    double bounceY = -p2.y() * bounceCoeff;
    double frictionX = p1.x() * friction;
    double frictionY = p1.y() * friction;
    set_x(bounceX + frictionX);
    set_y(bounceY + frictionY);
    putWeak(normal);
    return *this;
}

PixVector PixVector::clone(PixVector vec) const {
    if (!vec) vec = get();
    vec.set(x(), y());
    return vec;
}

// The chain returns a reference to the temporary clone's handle; returning by value copies that
// handle before the temporary ends, which keeps the new point alive.
PixVector PixVector::addNew(const PixVector& v) const { return clone().addPoint(v); }
PixVector PixVector::subtractNew(const PixVector& v) const { return clone().subtractPoint(v); }
PixVector PixVector::scaleNew(double k) const { return clone().scale(k); }
PixVector PixVector::negateNew() const { return clone().negate(); }

PixVector PixVector::leftNormal(PixVector vec) const {
    if (!vec) vec = get();
    // Both arguments are read before the write, so vec may be this same vector.
    vec.set(y(), -x());
    return vec;
}

PixVector PixVector::rightNormal(PixVector vec) const {
    if (!vec) vec = get();
    vec.set(-y(), x());
    return vec;
}

// Dividing by the squared length means v need not be normalized: (3, 4) onto (2, 0) has dot
// product 6 and squared length 4, giving (3, 0).
PixVector PixVector::projectTo(const PixVector& v, PixVector proj) const {
    double dp = dotProductWeak(v);
    double lenSq = v.get_lengthSquared();
    if (!proj) proj = get();
    proj.set(dp * v.x() / lenSq, dp * v.y() / lenSq);
    putWeak(v);
    return proj;
}

PixVector PixVector::projectToNormalized(const PixVector& v, PixVector proj) const {
    proj = projectToNormalizedWeak(v, proj);
    putWeak(v);
    return proj;
}

// Leaves out the division projectTo does, so the result is a true projection only when v has
// length 1.
PixVector PixVector::projectToNormalizedWeak(const PixVector& v, PixVector proj) const {
    double dp = dotProductWeak(v);
    if (!proj) proj = get();
    proj.set(v.x() * dp, v.y() * dp);
    return proj;
}

// Treats this vector as a line through a, and bVec as a line through b; the crossing may lie
// outside either segment. Without a usable ratio both coordinates are NaN, which isValid detects.
PixVector PixVector::findIntersection(const PixVector& a, const PixVector& b, const PixVector& bVec,
                                      PixVector intersection) const {
    double t = ratioWeak(a, b, bVec);
    if (!intersection) intersection = get();
    if (std::isnan(t))
        intersection.set(NAN, NAN);
    else
        intersection.set(a.x() + x() * t, a.y() + y() * t);
    putWeak(a);
    putWeak(b);
    putWeak(bVec);
    return intersection;
}

PixVector PixVector::findIntersectionInBounds(const PixVector& a, const PixVector& b, const PixVector& bVec,
                                              PixVector intersection) const {
    if (!intersection) intersection = get();
    double t1 = ratioWeak(a, b, bVec);
    double t2 = bVec.ratioWeak(b, a, *this);
    // Both ratios must lie in (0, 1], so a crossing at a segment's end counts but one at its start
    // does not.
    if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1)
        intersection.set(a.x() + x() * t1, a.y() + y() * t1);
    else
        intersection.set(NAN, NAN);
    putWeak(a);
    putWeak(b);
    putWeak(bVec);
    return intersection;
}

double PixVector::dotProduct(const PixVector& v) const {
    double dp = dotProductWeak(v);
    putWeak(v);
    return dp;
}

double PixVector::dotProductWeak(const PixVector& v) const { return x() * v.x() + y() * v.y(); }

// Normalizes a copy in _vector1, so v keeps its length and can be put back before the product is
// taken.
double PixVector::dotProdWithNormalizing(const PixVector& v) const {
    PixVector normalized = v.clone(_vector1).normalize();
    putWeak(v);
    return dotProductWeak(normalized);
}

double PixVector::perpProduct(const PixVector& v) const {
    double pp = perpProductWeak(v);
    putWeak(v);
    return pp;
}

// The negative of crossProductLengthWeak: (1, 0) with (0, 1) gives -1 here and 1 there.
double PixVector::perpProductWeak(const PixVector& v) const { return y() * v.x() - x() * v.y(); }

double PixVector::crossProductLength(const PixVector& v) const {
    double cp = crossProductLengthWeak(v);
    putWeak(v);
    return cp;
}

double PixVector::crossProductLengthWeak(const PixVector& v) const { return x() * v.y() - y() * v.x(); }

// The angle is unsigned, from 0 to pi, so it does not tell which side v lies on; sign does that
// for points.
double PixVector::radiansBetween(const PixVector& v) const {
    double rads = std::acos(dotProductWeak(v) / (v.get_length() * get_length()));
    putWeak(v);
    return rads;
}

double PixVector::degreesBetween(const PixVector& v) const {
    double rads = radiansBetween(v);
    return rads * (180 / M_PI);
}

// distSquared already calls putWeak on v, so it must not be repeated here.
double PixVector::dist(const PixVector& v) const { return std::sqrt(distSquared(v)); }

double PixVector::distSquared(const PixVector& v) const {
    double dx = v.x() - x();
    double dy = v.y() - y();
    putWeak(v);
    return dx * dx + dy * dy;
}

double PixVector::ratio(const PixVector& a, const PixVector& b, const PixVector& v) const {
    double r = ratioWeak(a, b, v);
    putWeak(a);
    putWeak(b);
    putWeak(v);
    return r;
}

// Gives how far along this vector, starting at a, the line through b along v is met. For this (4,
// 0), a (0, 0), b (2, -1) and v (0, 2), w is (2, -1) and the result is -4 / -8 = 0.5. It
// overwrites _vector1, so a, v and this vector must be other points.
double PixVector::ratioWeak(const PixVector& a, const PixVector& b, const PixVector& v) const {
    if (isParallelWeak(v)) return NAN;
    // The parallel test misses a tiny vector paired with a long one, so lengths below EPSILON are
    // rejected separately.
    if (get_lengthSquared() < EPSILON_SQUARED || v.get_lengthSquared() < EPSILON_SQUARED) return NAN;
    PixVector w = b.clone(_vector1);
    w.p_->subtractPointWeak(a.p_);
    return (v.x() * w.y() - v.y() * w.x()) / (v.x() * y() - v.y() * x());
}

// Tells on which side of the line from this point to a the point b lies: from (0, 0) with a (1,
// 0), b (0, 1) gives 1 and b (0, -1) gives -1. Exactly 0 means collinear and must be returned
// before the division.
int PixVector::sign(const PixVector& a, const PixVector& b) const {
    double s = (a.x() - x()) * (b.y() - y()) - (a.y() - y()) * (b.x() - x());
    putWeak(a);
    putWeak(b);
    if (s == 0) return 0;
    return PixNumber::roundInt(s / std::fabs(s));
}

// Tests each coordinate against EPSILON rather than the length, so no square root is needed.
bool PixVector::isZero() const { return std::fabs(x()) < EPSILON && std::fabs(y()) < EPSILON; }

bool PixVector::isValid() const { return std::isfinite(x()) && std::isfinite(y()); }

bool PixVector::isNormalized() const { return std::fabs(get_lengthSquared() - 1) < EPSILON_SQUARED; }

bool PixVector::isParallel(const PixVector& v) const {
    bool result = isParallelWeak(v);
    putWeak(v);
    return result;
}

// The product is not scaled by the lengths, so very short vectors count as parallel whatever their
// directions, and a zero vector is parallel to any finite one.
bool PixVector::isParallelWeak(const PixVector& v) const {
    return std::fabs(crossProductLengthWeak(v)) < EPSILON_SQUARED;
}

bool PixVector::isPerpendicular(const PixVector& v) const {
    bool result = std::fabs(dotProductWeak(v)) < EPSILON_SQUARED;
    putWeak(v);
    return result;
}
