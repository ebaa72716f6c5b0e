/*
 * Works out how velocity changes over a time step and points sprites at targets. The move helpers
 * find an angle in radians, replace the speed when a time limit is given, and end in aim, which
 * writes the velocity. The accelerate helpers end in accelerate, which writes the acceleration and
 * a per-axis limit instead, leaving the motion itself to later integration. The velocityFrom
 * helpers touch no sprite and return a point. No state is kept between calls.
 */
#include "PixVelocity.h"

#include <cmath>

#include "PixAngle.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSprite.h"

double PixVelocity::computeVelocity(double velocity, double acceleration, double drag, double max,
                                    double elapsed) {
    // Drag has no effect while acceleration is non-zero; the two are never combined in one step.
    if (acceleration != 0) {
        velocity += acceleration * elapsed;
    } else if (drag != 0) {
        const double d = drag * elapsed;
        // The sign is tested before the step is applied, so drag cannot reverse the motion. With
        // drag 200 and elapsed 0.1, d is 20: 50 becomes 30, -50 becomes -30, and 15 becomes 0
        // because 15 - 20 is not above 0 and 15 + 20 is not below 0.
        if (velocity - d > 0)
            velocity -= d;
        else if (velocity + d < 0)
            velocity += d;
        else
            velocity = 0;
    }
    // A max of 0 means no limit, not standstill. The limit also applies to a velocity that came in
    // too high: 90 with acceleration 200 over 0.1 gives 110, and a max of 100 brings it back to
    // 100.
    if (velocity != 0 && max != 0) {
        if (velocity > max)
            velocity = max;
        else if (velocity < -max)
            velocity = -max;
    }
    return velocity;
}

namespace {
// The speed that covers the distance in maxTime milliseconds, truncated.
double arrivalSpeed(int distance, int maxTime) { return PixNumber::toInt(distance / (maxTime / 1000.0)); }

// Acceleration and maxVelocity keep their values, so settings left by an earlier accelerate call
// remain on the sprite.
void aim(PixSprite& source, double a, double speed) {
    source.velocity->set_x(std::cos(a) * speed);
    source.velocity->set_y(std::sin(a) * speed);
}

void accelerate(PixSprite& source, double a, double acceleration, double maxSpeed, bool resetVelocity) {
    const double cos = std::cos(a);
    const double sin = std::sin(a);
    // Without the reset, the old velocity stays, including any part of it that is sideways to the
    // new direction.
    if (resetVelocity) source.velocity->set(0, 0);
    source.acceleration->set(cos * acceleration, sin * acceleration);
    // The limits are magnitudes because computeVelocity compares with both max and -max; cos is
    // negative for a leftward angle. At 60 degrees with maxSpeed 100 they are about 50 and 86.6,
    // which keeps the direction at full speed.
    source.maxVelocity->set(std::fabs(cos * maxSpeed), std::fabs(sin * maxSpeed));
}

// Measured from the source's origin point rather than its top left corner. For a source at (10,
// 10) with origin (5, 5) and target (15, 25), the differences are x 0 and y 10, giving pi / 2. A
// target exactly on the origin gives angle 0.
double angleToPoint(const PixSprite& source, const PixPoint& target) {
    return std::atan2(target.y - (source.y + source.origin->y), target.x - (source.x + source.origin->x));
}
}  // namespace

void PixVelocity::moveTowardsObject(const std::shared_ptr<PixSprite>& source,
                                    const std::shared_ptr<PixSprite>& dest, double speed, int maxTime) {
    const double a = PixAngle::angleBetween(source, dest);
    if (maxTime > 0) speed = arrivalSpeed(PixMath::distanceBetween(source, dest), maxTime);
    aim(*source, a, speed);
}

void PixVelocity::moveTowardsPoint(const std::shared_ptr<PixSprite>& source,
                                   const std::shared_ptr<PixPoint>& target, double speed, int maxTime) {
    // The target is read for both the angle and the distance before it goes back.
    const double a = angleToPoint(*source, *target);
    if (maxTime > 0) {
        const double dx = (source->x + source->origin->x) - target->x;
        const double dy = (source->y + source->origin->y) - target->y;
        // Truncated twice, first the distance and then the speed: offsets of 50 and 50 give 70.71,
        // so 70, and a maxTime of 500 makes the speed 140.
        speed = arrivalSpeed(PixNumber::toInt(std::sqrt(dx * dx + dy * dy)), maxTime);
    }
    target->putWeak();
    aim(*source, a, speed);
}

void PixVelocity::moveTowardsMouse(const std::shared_ptr<PixSprite>& source, double speed, int maxTime) {
    const double a = PixAngle::angleBetweenMouse(source);
    if (maxTime > 0) speed = arrivalSpeed(PixMath::distanceToMouse(source), maxTime);
    aim(*source, a, speed);
}

void PixVelocity::moveTowardsTouch(const std::shared_ptr<PixSprite>& source,
                                   const std::shared_ptr<PixTouch>& touch, double speed, int maxTime) {
    const double a = PixAngle::angleBetweenTouch(source, touch);
    if (maxTime > 0) speed = arrivalSpeed(PixMath::distanceToTouch(source, touch), maxTime);
    aim(*source, a, speed);
}

void PixVelocity::accelerateTowardsObject(const std::shared_ptr<PixSprite>& source,
                                          const std::shared_ptr<PixSprite>& dest, double acceleration,
                                          double maxSpeed) {
    accelerate(*source, PixAngle::angleBetween(source, dest), acceleration, maxSpeed, true);
}

void PixVelocity::accelerateTowardsPoint(const std::shared_ptr<PixSprite>& source,
                                         const std::shared_ptr<PixPoint>& target, double acceleration,
                                         double maxSpeed) {
    const double a = angleToPoint(*source, *target);
    accelerate(*source, a, acceleration, maxSpeed, true);
    // Must stay after angleToPoint has read the target. A caller should not go on using a weak
    // point it passed in.
    target->putWeak();
}

void PixVelocity::accelerateTowardsMouse(const std::shared_ptr<PixSprite>& source, double acceleration,
                                         double maxSpeed) {
    accelerate(*source, PixAngle::angleBetweenMouse(source), acceleration, maxSpeed, true);
}

void PixVelocity::accelerateTowardsTouch(const std::shared_ptr<PixSprite>& source,
                                         const std::shared_ptr<PixTouch>& touch, double acceleration,
                                         double maxSpeed) {
    accelerate(*source, PixAngle::angleBetweenTouch(source, touch), acceleration, maxSpeed, true);
}

void PixVelocity::accelerateFromAngle(const std::shared_ptr<PixSprite>& source, double radians,
                                      double acceleration, double maxSpeed, bool resetVelocity) {
    accelerate(*source, radians, acceleration, maxSpeed, resetVelocity);
}

std::shared_ptr<PixPoint> PixVelocity::velocityFromAngle(double angle, double speed) {
    // This angle is in degrees, whereas accelerateFromAngle takes radians. An angle of 90 with
    // speed 200 gives about (0, 200).
    const double a = PixAngle::TO_RAD * angle;
    return PixPoint::get(std::cos(a) * speed, std::sin(a) * speed);
}

std::shared_ptr<PixPoint> PixVelocity::velocityFromFacing(const std::shared_ptr<PixSprite>& parent,
                                                          double speed) {
    const double a = PixAngle::angleFromFacing(parent->facing);
    return PixPoint::get(std::cos(a) * speed, std::sin(a) * speed);
}
