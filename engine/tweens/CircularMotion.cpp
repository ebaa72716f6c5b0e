/*
 * Moves a point once around a circle by turning the tween's scale into an angle. setMotion fixes
 * the start angle and the signed sweep, and update derives x and y from them after the base has
 * advanced the scale.
 */
#include "CircularMotion.h"

#include <cmath>

#include "PixClass.h"

namespace {
constexpr double PI = 3.141592653589793;
}

const PixClass& CircularMotion::staticClass() {
    static const PixClass& cls = PixClass::define<CircularMotion>("pix.tweens.motion.CircularMotion")
                                     .extends<Motion>()
                                     .field("angle", &CircularMotion::angle)
                                     .property("circumference", &CircularMotion::get_circumference)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(CircularMotion)

std::shared_ptr<CircularMotion> CircularMotion::setMotion(double centerX, double centerY, double radius,
                                                          double angle, bool clockwise,
                                                          double durationOrSpeed, bool useDuration) {
    _centerX = centerX;
    _centerY = centerY;
    _radius = radius;
    // The sign is flipped because y grows downwards on screen: 90 degrees becomes -pi / 2, whose
    // sine of -1 puts the point at centerY - radius, above the centre.
    this->angle = _angleStart = angle * PI / -180;
    _angleFinish = clockwise ? PI * 2 : -PI * 2;
    // The motion stands at its start point, where the first update puts the object.
    x = _centerX + std::cos(_angleStart) * _radius;
    y = _centerY + std::sin(_angleStart) * _radius;
    // The circumference needs _radius, so that is stored first. A radius of 50 is about 314 units
    // round, which at a speed of 100 takes 3.14 seconds.
    setDurationFrom(durationOrSpeed, useDuration, get_circumference());
    start();
    return sharedAs<CircularMotion>();
}

double CircularMotion::get_circumference() const { return PI * 2 * _radius; }

void CircularMotion::update(double elapsed) {
    Motion::update(elapsed);
    angle = _angleStart + _angleFinish * scale;
    x = _centerX + std::cos(angle) * _radius;
    y = _centerY + std::sin(angle) * _radius;
    // The base update placed the object before x and y were recomputed, so without this call it
    // would stop one step short.
    if (finished) postUpdate();
}
