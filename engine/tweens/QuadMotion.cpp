#include "QuadMotion.h"

#include <cmath>

#include "PixClass.h"

const PixClass& QuadMotion::staticClass() {
    static const PixClass& cls = PixClass::define<QuadMotion>("pix.tweens.motion.QuadMotion")
                                     .extends<Motion>()
                                     .property("distance", &QuadMotion::get_distance)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(QuadMotion)

std::shared_ptr<QuadMotion> QuadMotion::setMotion(double fromX, double fromY, double controlX,
                                                  double controlY, double toX, double toY,
                                                  double durationOrSpeed, bool useDuration) {
    _fromX = x = fromX;
    _fromY = y = fromY;
    _controlX = controlX;
    _controlY = controlY;
    _toX = toX;
    _toY = toY;
    _distance = -1;
    setDurationFrom(durationOrSpeed, useDuration, useDuration ? 0 : get_distance());
    start();
    return sharedAs<QuadMotion>();
}

double QuadMotion::get_distance() {
    if (_distance >= 0) return _distance;
    _distance = curveLength(_fromX, _fromY, _controlX, _controlY, _toX, _toY);
    return _distance;
}

void QuadMotion::update(double elapsed) {
    Motion::update(elapsed);
    double s = scale;
    double r = 1 - s;
    x = _fromX * r * r + 2 * _controlX * r * s + _toX * s * s;
    y = _fromY * r * r + 2 * _controlY * r * s + _toY * s * s;
    if (finished) postUpdate();
}

namespace {
// The path length of a curve whose three points lie on one line: the curve
// runs along the line and may turn back once, where its derivative
// b + 2at vanishes.
double straightLength(double x0, double y0, double x2, double y2, double ax, double ay, double bx,
                      double by) {
    double aa = ax * ax + ay * ay;
    if (aa > 0) {
        double t = -(ax * bx + ay * by) / (2 * aa);
        if (t > 0 && t < 1) {
            // The turning point B(t) = P0 + b t + a t^2.
            double tx = x0 + bx * t + ax * t * t;
            double ty = y0 + by * t + ay * t * t;
            return std::hypot(tx - x0, ty - y0) + std::hypot(x2 - tx, y2 - ty);
        }
    }
    return std::hypot(x2 - x0, y2 - y0);
}
}  // namespace

double QuadMotion::curveLength(double x0, double y0, double x1, double y1, double x2, double y2) {
    double ax = x0 - 2 * x1 + x2;
    double ay = y0 - 2 * y1 + y2;
    double bx = 2 * x1 - 2 * x0;
    double by = 2 * y1 - 2 * y0;
    // The closed form divides by zero (or nearly so) when the points are
    // collinear: a or b is the zero vector, or the two are parallel.
    double cross = ax * by - ay * bx;
    if (std::fabs(cross) <= 1e-9 * std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by)))
        return straightLength(x0, y0, x2, y2, ax, ay, bx, by);

    double A = 4 * (ax * ax + ay * ay);
    double B = 4 * (ax * bx + ay * by);
    double C = bx * bx + by * by;
    double Sabc = 2 * std::sqrt(A + B + C);
    double A2 = std::sqrt(A);
    double A32 = 2 * A * A2;
    double C2 = 2 * std::sqrt(C);
    double BA = B / A2;
    double length = (A32 * Sabc + A2 * B * (Sabc - C2) +
                     (4 * C * A - B * B) * std::log((2 * A2 + BA + Sabc) / (BA + C2))) /
                    (4 * A32);
    if (!std::isfinite(length)) return straightLength(x0, y0, x2, y2, ax, ay, bx, by);
    return length;
}
