// Motion helpers: the velocity rule every moving object integrates with, and
// the helpers that aim an object's velocity or acceleration at a target (a
// sprite, a point, the mouse or a touch) or along an angle.
// A class of statics; never instantiated.
#pragma once
#include <memory>

class PixPoint;
class PixSprite;
class PixTouch;

class PixVelocity {
public:
    PixVelocity() = delete;

    // The velocity after `elapsed` seconds: acceleration when it is non-zero,
    // otherwise drag towards 0 that never crosses 0; then limited to ±max
    // unless max or the result is 0. A NaN acceleration, drag or max counts as
    // non-zero.
    static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                  double elapsed);

    // Sets the source's velocity towards the target at speed pixels per
    // second; with maxTime (ms) above 0 the speed becomes the one that arrives
    // in that time (distance / seconds, truncated), whatever speed says.
    static void moveTowardsObject(const std::shared_ptr<PixSprite>& source,
                                  const std::shared_ptr<PixSprite>& dest, double speed = 60, int maxTime = 0);
    // The target is put back once, when weak.
    static void moveTowardsPoint(const std::shared_ptr<PixSprite>& source,
                                 const std::shared_ptr<PixPoint>& target, double speed = 60, int maxTime = 0);
    // The angle is taken from the source's screen position, the distance from its world position.
    static void moveTowardsMouse(const std::shared_ptr<PixSprite>& source, double speed = 60,
                                 int maxTime = 0);
    static void moveTowardsTouch(const std::shared_ptr<PixSprite>& source,
                                 const std::shared_ptr<PixTouch>& touch, double speed = 60, int maxTime = 0);

    // Stops the source and accelerates it towards the target, each axis limited
    // to its share of maxSpeed.
    static void accelerateTowardsObject(const std::shared_ptr<PixSprite>& source,
                                        const std::shared_ptr<PixSprite>& dest, double acceleration,
                                        double maxSpeed);
    static void accelerateTowardsPoint(const std::shared_ptr<PixSprite>& source,
                                       const std::shared_ptr<PixPoint>& target, double acceleration,
                                       double maxSpeed);
    static void accelerateTowardsMouse(const std::shared_ptr<PixSprite>& source, double acceleration,
                                       double maxSpeed);
    static void accelerateTowardsTouch(const std::shared_ptr<PixSprite>& source,
                                       const std::shared_ptr<PixTouch>& touch, double acceleration,
                                       double maxSpeed);
    // Along the angle in radians; the velocity is stopped first only with resetVelocity.
    static void accelerateFromAngle(const std::shared_ptr<PixSprite>& source, double radians,
                                    double acceleration, double maxSpeed, bool resetVelocity = true);

    // A new pooled point: the velocity of that speed along the angle in degrees.
    static std::shared_ptr<PixPoint> velocityFromAngle(double angle, double speed);
    // A new pooled point: the velocity of that speed in the parent's facing direction.
    static std::shared_ptr<PixPoint> velocityFromFacing(const std::shared_ptr<PixSprite>& parent,
                                                        double speed);
};
