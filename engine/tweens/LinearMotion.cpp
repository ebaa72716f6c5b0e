/*
 * Moves a point along a straight line by adding a scaled offset to the start. setMotion stores the
 * start and the offset, and measures the length only when a speed has to be turned into a
 * duration.
 */
#include "LinearMotion.h"

#include <cmath>

#include "PixClass.h"

const PixClass& LinearMotion::staticClass() {
    static const PixClass& cls = PixClass::define<LinearMotion>("pix.tweens.motion.LinearMotion")
                                     .extends<Motion>()
                                     .property("distance", &LinearMotion::get_distance)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LinearMotion)

std::shared_ptr<LinearMotion> LinearMotion::setMotion(double fromX, double fromY, double toX, double toY,
                                                      double durationOrSpeed, bool useDuration) {
    _fromX = x = fromX;
    _fromY = y = fromY;
    _moveX = toX - fromX;
    _moveY = toY - fromY;
    // Drops the length cached by an earlier setMotion, which get_distance would otherwise return
    // for the new line.
    _distance = -1;
    // From (0, 0) to (30, 40) the length is 50, so a speed of 100 gives 0.5 seconds. With a
    // duration the length isn't used, and 0 stands in for it.
    setDurationFrom(durationOrSpeed, useDuration, useDuration ? 0 : get_distance());
    start();
    return sharedAs<LinearMotion>();
}

double LinearMotion::get_distance() {
    // A length of 0 also counts as cached; only the -1 mark triggers the square root.
    if (_distance >= 0) return _distance;
    _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
    return _distance;
}

void LinearMotion::update(double elapsed) {
    Motion::update(elapsed);
    x = _fromX + _moveX * scale;
    y = _fromY + _moveY * scale;
    // An ease that reaches the end early finishes the run there.
    if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= duration)
        finished = true;
    if (finished) postUpdate();
}
