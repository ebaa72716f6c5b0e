// A 2D affine matrix of the display list: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
#pragma once
#include "displaykit/geom/Point.h"

namespace displaykit {

class Matrix {
public:
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    Matrix clone() const { return *this; }
    void copyFrom(const Matrix& m) { *this = m; }
    // Appends m: the result maps a point through this matrix, then through m.
    void concat(const Matrix& m);
    // Scale, then rotate (radians), then translate.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // The box the gradient fills use: a unit gradient square of 1638.4 mapped onto the box.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
    Point deltaTransformPoint(const Point& p) const { return Point(a * p.x + c * p.y, b * p.x + d * p.y); }
    void identity() { *this = Matrix(); }
    // Inverts in place; a singular matrix keeps only its negated translation.
    void invert();
    void rotate(double angle);
    void scale(double sx, double sy);
    void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
        *this = Matrix(a_, b_, c_, d_, tx_, ty_);
    }
    Point transformPoint(const Point& p) const {
        return Point(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // this followed by m, as a new matrix (this.concat(m) without changing this).
    Matrix then(const Matrix& m) const {
        Matrix r = *this;
        r.concat(m);
        return r;
    }
    bool operator==(const Matrix& m) const { return equals(m); }
};

}  // namespace displaykit
