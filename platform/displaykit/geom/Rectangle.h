// An axis-aligned rectangle of the display list (x, y, width, height), a plain value.
#pragma once
#include "displaykit/geom/Point.h"

namespace displaykit {

class Rectangle {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double get_left() const { return x; }
    double get_right() const { return x + width; }
    double get_top() const { return y; }
    double get_bottom() const { return y + height; }
    // Moving an edge keeps the opposite edge in place.
    void set_left(double v) {
        width -= v - x;
        x = v;
    }
    void set_right(double v) { width = v - x; }
    void set_top(double v) {
        height -= v - y;
        y = v;
    }
    void set_bottom(double v) { height = v - y; }
    Point get_topLeft() const { return Point(x, y); }
    Point get_bottomRight() const { return Point(x + width, y + height); }
    Point get_size() const { return Point(width, height); }

    Rectangle clone() const { return *this; }
    void copyFrom(const Rectangle& r) { *this = r; }
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    void inflate(double dx, double dy);
    void inflatePoint(const Point& p) { inflate(p.x, p.y); }
    // The overlap of the two, or an empty rectangle (0, 0, 0, 0) when they do not overlap.
    Rectangle intersection(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void offsetPoint(const Point& p) { offset(p.x, p.y); }
    void setEmpty() { x = y = width = height = 0; }
    void setTo(double x_, double y_, double w, double h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }
    // The smallest rectangle holding both; an empty side gives the other.
    Rectangle union_(const Rectangle& r) const;

    bool operator==(const Rectangle& r) const { return equals(r); }
};

}  // namespace displaykit
