/*
 * Evaluates a cubic Bézier curve at the tween's scale. setMotion stores the four points and starts
 * the run, and update computes both coordinates with the same polynomial.
 */
#include "CubicMotion.h"

#include "PixClass.h"

const PixClass& CubicMotion::staticClass() {
    static const PixClass& cls =
        PixClass::define<CubicMotion>("pix.tweens.motion.CubicMotion").extends<Motion>().build();
    return cls;
}
PIX_REGISTER_CLASS(CubicMotion)

std::shared_ptr<CubicMotion> CubicMotion::setMotion(double fromX, double fromY, double aX, double aY,
                                                    double bX, double bY, double toX, double toY,
                                                    double duration) {
    _aX = aX;
    _aY = aY;
    _bX = bX;
    _bY = bY;
    _toX = toX;
    _toY = toY;
    this->duration = duration;
    _fromX = x = fromX;
    _fromY = y = fromY;
    start();
    return sharedAs<CubicMotion>();
}

void CubicMotion::update(double elapsed) {
    Motion::update(elapsed);
    double s = scale;
    // The Bézier formula sorted by powers of s: at 0 only _fromX is left, and at 1 the control
    // terms cancel to _toX. With 0, 0, 100 and 100 as the four x values, s = 0.25 gives -3.125 +
    // 18.75 = 15.625.
    x = s * s * s * (3 * (_aX - _bX) + _toX - _fromX) + 3 * s * s * (_fromX - 2 * _aX + _bX) +
        3 * s * (_aX - _fromX) + _fromX;
    y = s * s * s * (3 * (_aY - _bY) + _toY - _fromY) + 3 * s * s * (_fromY - 2 * _aY + _bY) +
        3 * s * (_aY - _fromY) + _fromY;
    if (finished) postUpdate();
}
