/*
 * Implements the point operations that need a square root or trigonometry, along with
 * interpolation.
 */
#include "displaykit/geom/Point.h"

#include <cmath>

namespace displaykit {

double Point::get_length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
    double len = get_length();
    // A zero vector has no direction to scale along, so it stays unchanged. Otherwise (3, 4) with
    // thickness 10 becomes (6, 8).
    if (len == 0) return;
    double f = thickness / len;
    x *= f;
    y *= f;
}

double Point::distance(const Point& a, const Point& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Point Point::interpolate(const Point& a, const Point& b, double f) {
    return Point(b.x + f * (a.x - b.x), b.y + f * (a.y - b.y));
}

Point Point::polar(double len, double angle) { return Point(len * std::cos(angle), len * std::sin(angle)); }

}  // namespace displaykit
