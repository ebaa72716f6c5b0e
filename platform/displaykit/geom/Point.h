// A 2D point of the display list: a plain value with the kit's helper operations.
#pragma once

namespace displaykit {

class Point {
public:
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double get_length() const;
    Point add(const Point& v) const { return Point(x + v.x, y + v.y); }
    Point subtract(const Point& v) const { return Point(x - v.x, y - v.y); }
    Point clone() const { return *this; }
    void copyFrom(const Point& p) { *this = p; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the point so that its length becomes `thickness`.
    void normalize(double thickness);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void setTo(double x_, double y_) {
        x = x_;
        y = y_;
    }

    static double distance(const Point& a, const Point& b);
    // The point at fraction f from b towards a (f = 1 gives a, f = 0 gives b).
    static Point interpolate(const Point& a, const Point& b, double f);
    // The point at `len` along the angle (radians) from the origin.
    static Point polar(double len, double angle);

    bool operator==(const Point& p) const { return equals(p); }
};

}  // namespace displaykit
