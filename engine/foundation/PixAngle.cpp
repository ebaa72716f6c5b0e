/*
 * Works out directions from coordinate differences with atan2(dy, dx), in radians unless asDegrees
 * is set; wrapping and the polar conversions use degrees throughout. Sprites are measured at
 * position plus origin, while the mouse and touch variants compare screen positions. Points taken
 * for a calculation go back to the pool before returning; result points stay with the caller.
 */
#include "PixAngle.h"

#include <cmath>

#include "PixG.h"
#include "PixMouse.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixTouch.h"

// Strict comparisons leave both ends alone: 540 becomes 180, -540 becomes -180, and 190 becomes
// -170. 368650 passes the 368640 threshold, so fmod brings it to 10 at once. NaN fails every
// comparison and is returned as it came.
double PixAngle::wrapAngle(double angle) {
    if (std::isinf(angle)) return std::nan("");
    // A huge angle first loses its whole turns at once (fmod is exact), so
    // stepping never takes more than a few rounds.
    if (std::fabs(angle) > 360.0 * 1024) angle = std::fmod(angle, 360.0);
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    return angle;
}

double PixAngle::angleBetween(const std::shared_ptr<PixSprite>& spriteA,
                              const std::shared_ptr<PixSprite>& spriteB, bool asDegrees) {
    const double dx = (spriteB->x + spriteB->origin->x) - (spriteA->x + spriteA->origin->x);
    const double dy = (spriteB->y + spriteB->origin->y) - (spriteA->y + spriteA->origin->y);
    const double a = std::atan2(dy, dx);
    return asDegrees ? TO_DEG * a : a;
}

double PixAngle::angleBetweenPoint(const std::shared_ptr<PixSprite>& sprite,
                                   const std::shared_ptr<PixPoint>& target, bool asDegrees) {
    const double dx = target->x - (sprite->x + sprite->origin->x);
    const double dy = target->y - (sprite->y + sprite->origin->y);
    // The coordinates are read first, because a point given back may be reused.
    target->putWeak();
    const double a = std::atan2(dy, dx);
    return asDegrees ? TO_DEG * a : a;
}

double PixAngle::angleBetweenMouse(const std::shared_ptr<PixObject>& object, bool asDegrees) {
    if (!object) return 0;
    auto p = object->getScreenPosition();
    const double a = std::atan2(PixG::mouse->screenY - p->y, PixG::mouse->screenX - p->x);
    p->put();
    return asDegrees ? TO_DEG * a : a;
}

double PixAngle::angleBetweenTouch(const std::shared_ptr<PixObject>& object,
                                   const std::shared_ptr<PixTouch>& touch, bool asDegrees) {
    auto p = object->getScreenPosition();
    const double a = std::atan2(touch->screenY - p->y, touch->screenX - p->x);
    p->put();
    return asDegrees ? TO_DEG * a : a;
}

double PixAngle::angleFromFacing(int facing, bool asDegrees) {
    double degrees = 0;
    // Only exact combinations match, so opposing bits such as LEFT | RIGHT reach the default and
    // give 0, the same answer as RIGHT.
    switch (facing) {
        case PixObject::LEFT:
            degrees = 180;
            break;
        case PixObject::RIGHT:
            degrees = 0;
            break;
        case PixObject::UP:
            degrees = -90;
            break;
        case PixObject::UP | PixObject::LEFT:
            degrees = -135;
            break;
        case PixObject::UP | PixObject::RIGHT:
            degrees = -45;
            break;
        case PixObject::DOWN:
            degrees = 90;
            break;
        case PixObject::DOWN | PixObject::LEFT:
            degrees = 135;
            break;
        case PixObject::DOWN | PixObject::RIGHT:
            degrees = 45;
            break;
        default:
            degrees = 0;
            break;
    }
    return asDegrees ? degrees : TO_RAD * degrees;
}

std::shared_ptr<PixPoint> PixAngle::getCartesianCoords(double radius, double angle,
                                                       std::shared_ptr<PixPoint> point) {
    if (!point) point = PixPoint::get();
    // Radius 10 at 90 degrees gives about (0, 10), straight down on screen.
    point->set_x(std::cos(TO_RAD * angle) * radius);
    point->set_y(std::sin(TO_RAD * angle) * radius);
    return point;
}

std::shared_ptr<PixPoint> PixAngle::getPolarCoords(double x, double y, std::shared_ptr<PixPoint> point) {
    if (!point) point = PixPoint::get();
    // The point's x carries the radius and its y the angle: (3, 4) becomes 5 and about 53.13. The
    // inputs are copies, so a point's own coordinates can be converted in place.
    point->set_x(std::sqrt(x * x + y * y));
    point->set_y(TO_DEG * std::atan2(y, x));
    return point;
}
