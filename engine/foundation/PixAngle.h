// Angle helpers: degrees and radians, wrapping into [-180, 180], the angle
// from a sprite to another sprite, a point, the mouse or a touch, the angle of
// a facing direction, and polar and cartesian coordinates. Angles grow
// clockwise on screen (y points down): 90 degrees is straight down.
// A class of statics; never instantiated.
#pragma once
#include <memory>

class PixObject;
class PixPoint;
class PixSprite;
class PixTouch;

class PixAngle {
public:
    PixAngle() = delete;

    static constexpr double TO_DEG = 180 / 3.141592653589793;
    static constexpr double TO_RAD = 3.141592653589793 / 180;
    static double get_TO_DEG() { return TO_DEG; }
    static double get_TO_RAD() { return TO_RAD; }

    static double asDegrees(double radians) { return TO_DEG * radians; }
    static double asRadians(double degrees) { return TO_RAD * degrees; }

    // Steps by 360 until the angle lies in [-180, 180]; 180 and -180 stay. NaN
    // stays NaN, and so does an infinite angle, which no step can bring back.
    static double wrapAngle(double angle);

    // From A's reference point (x + origin.x, y + origin.y) to B's.
    static double angleBetween(const std::shared_ptr<PixSprite>& spriteA,
                               const std::shared_ptr<PixSprite>& spriteB, bool asDegrees = false);
    // From the sprite's reference point to the target, which is put back when weak.
    static double angleBetweenPoint(const std::shared_ptr<PixSprite>& sprite,
                                    const std::shared_ptr<PixPoint>& target, bool asDegrees = false);
    // From the object's screen position to the mouse's; 0 for a null object.
    static double angleBetweenMouse(const std::shared_ptr<PixObject>& object, bool asDegrees = false);
    // From the object's screen position to the touch's; the object must not be null.
    static double angleBetweenTouch(const std::shared_ptr<PixObject>& object,
                                    const std::shared_ptr<PixTouch>& touch, bool asDegrees = false);
    // The angle a facing (direction bits of PixObject) points to; 0 for any
    // value outside the eight directions.
    static double angleFromFacing(int facing, bool asDegrees = false);

    // (cos * radius, sin * radius) of the angle in degrees, into point (a new
    // pooled point when null).
    static std::shared_ptr<PixPoint> getCartesianCoords(double radius, double angle,
                                                        std::shared_ptr<PixPoint> point = nullptr);
    // (radius, angle in degrees) of (x, y), into point (a new pooled point when null).
    static std::shared_ptr<PixPoint> getPolarCoords(double x, double y,
                                                    std::shared_ptr<PixPoint> point = nullptr);
};
