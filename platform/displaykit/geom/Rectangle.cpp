/*
 * Compares and combines rectangles through their edges, computing right and bottom from position
 * and size.
 */
#include "displaykit/geom/Rectangle.h"

#include <algorithm>

namespace displaykit {

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty r must lie strictly inside, so one sitting on an edge is not contained, while a
    // non-empty r may share edges.
    if (r.width <= 0 || r.height <= 0)
        return r.x > x && r.y > y && r.get_right() < get_right() && r.get_bottom() < get_bottom();
    return r.x >= x && r.y >= y && r.get_right() <= get_right() && r.get_bottom() <= get_bottom();
}

// Grows both sides by the given amount, so the centre stays put; negative amounts shrink and are
// not clamped at zero.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += dx * 2;
    y -= dy;
    height += dy * 2;
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
    double x0 = std::max(x, r.x), y0 = std::max(y, r.y);
    double x1 = std::min(get_right(), r.get_right()), y1 = std::min(get_bottom(), r.get_bottom());
    // Rectangles that merely touch along an edge count as not overlapping, as in intersects.
    if (x1 <= x0 || y1 <= y0) return Rectangle();
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

bool Rectangle::intersects(const Rectangle& r) const {
    double x0 = std::max(x, r.x), y0 = std::max(y, r.y);
    double x1 = std::min(get_right(), r.get_right()), y1 = std::min(get_bottom(), r.get_bottom());
    return x1 > x0 && y1 > y0;
}

Rectangle Rectangle::union_(const Rectangle& r) const {
    if (width == 0 || height == 0) return r;
    if (r.width == 0 || r.height == 0) return *this;
    // (0, 0, 10, 10) and (20, 5, 10, 10) give (0, 0, 30, 15), gap included.
    double x0 = std::min(x, r.x), y0 = std::min(y, r.y);
    double x1 = std::max(get_right(), r.get_right()), y1 = std::max(get_bottom(), r.get_bottom());
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace displaykit
