// The engine's 2D affine matrix: the display kit's Matrix with the quarter-turn
// and half-turn rotations done by moving and negating components, and the
// single-coordinate transforms. Sprites, cameras and frames build their draw
// transforms with it. The rotations apply after the matrix's own transform.
#pragma once
#include "displaykit/geom/Matrix.h"

class PixMatrix : public displaykit::Matrix {
public:
    PixMatrix(double a_ = 1, double b_ = 0, double c_ = 0, double d_ = 1, double tx_ = 0, double ty_ = 0)
        : displaykit::Matrix(a_, b_, c_, d_, tx_, ty_) {}

    // Rotates by the angle with that cosine and sine.
    PixMatrix& rotateWithTrig(double cos, double sin) {
        double a1 = a * cos - b * sin;
        b = a * sin + b * cos;
        a = a1;
        double c1 = c * cos - d * sin;
        d = c * sin + d * cos;
        c = c1;
        double tx1 = tx * cos - ty * sin;
        ty = tx * sin + ty * cos;
        tx = tx1;
        return *this;
    }
    PixMatrix& rotateBy180() {
        setTo(-a, -b, -c, -d, -tx, -ty);
        return *this;
    }
    PixMatrix& rotateByPositive90() {
        setTo(-b, a, -d, c, -ty, tx);
        return *this;
    }
    PixMatrix& rotateByNegative90() {
        setTo(b, -a, d, -c, ty, -tx);
        return *this;
    }
    double transformX(double px, double py) const { return px * a + py * c + tx; }
    double transformY(double px, double py) const { return px * b + py * d + ty; }
};
