/*
 * Changes affine matrices in place. Entries feed into one another, so new values wait in
 * temporaries until the old ones have been read.
 */
#include "displaykit/geom/Matrix.h"

#include <cmath>

namespace displaykit {

void Matrix::concat(const Matrix& m) {
    double a1 = a * m.a + b * m.c;
    b = a * m.b + b * m.d;
    a = a1;
    double c1 = c * m.a + d * m.c;
    d = c * m.b + d * m.d;
    c = c1;
    double tx1 = tx * m.a + ty * m.c + m.tx;
    ty = tx * m.b + ty * m.d + m.ty;
    tx = tx1;
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double tx_, double ty_) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    a = scaleX * cs;
    b = scaleY * sn;
    c = -scaleX * sn;
    d = scaleY * cs;
    tx = tx_;
    ty = ty_;
}

void Matrix::createGradientBox(double width, double height, double rotation, double tx_, double ty_) {
    a = width / 1638.4;
    d = height / 1638.4;
    if (rotation != 0) {
        double cs = std::cos(rotation), sn = std::sin(rotation);
        // Both products need the unrotated a and d, so they come before the cosine is applied.
        b = sn * d;
        c = -sn * a;
        a *= cs;
        d *= cs;
    } else {
        b = 0;
        c = 0;
    }
    // The origin maps to the centre of the box: tx_ 10 and width 200 give tx 110.
    tx = tx_ + width / 2;
    ty = ty_ + height / 2;
}

void Matrix::invert() {
    double norm = a * d - b * c;
    if (norm == 0) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return;
    }
    norm = 1.0 / norm;
    double a1 = d * norm;
    d = a * norm;
    a = a1;
    b *= -norm;
    c *= -norm;
    // Uses the entries already inverted above. Scales 2 and 4 with translation (10, 8) become 0.5
    // and 0.25 with (-5, -2).
    double tx1 = -a * tx - c * ty;
    ty = -b * tx - d * ty;
    tx = tx1;
}

void Matrix::rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    Matrix r(cs, sn, -sn, cs, 0, 0);
    concat(r);
}

// Appended after the existing mapping, so the translation is scaled too: tx 5 with sx 2 becomes
// 10.
void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

}  // namespace displaykit
