// Numeric constants and helpers on plain numbers: clamping, interpolation,
// rounding, wrapping, range and rectangle tests, and the fast polynomial sine
// and cosine; and the distance and containment tests on engine objects
// (sprites, points, rectangles, the mouse and touches). A class of statics;
// never instantiated.
#pragma once
#include <cmath>
#include <memory>
#include <optional>

#include "PixNumber.h"

class PixPoint;
class PixRect;
class PixSprite;
class PixTouch;

class PixMath {
public:
    PixMath() = delete;

    static constexpr double MIN_VALUE_FLOAT = 5e-324;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr int MIN_VALUE_INT = -2147483647;
    static constexpr int MAX_VALUE_INT = 2147483647;
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    static constexpr double EPSILON = 0.0000001;

    // Halves round towards +infinity; the double's representation decides
    // near-halves (1.005 at 2 decimals gives 1.0).
    static double roundDecimal(double value, int precision) {
        double mult = 1.0;
        for (int i = 0; i < precision; i++) mult *= 10.0;
        return std::floor(mult * value + 0.5) / mult;
    }
    static double lerp(double a, double b, double ratio) { return a + ratio * (b - a); }
    // Missing limits mean no limit; with min > max the result is max.
    static double bound(double value, std::optional<double> min = std::nullopt,
                        std::optional<double> max = std::nullopt) {
        double lowerBound = (min && value < *min) ? *min : value;
        return (max && lowerBound > *max) ? *max : lowerBound;
    }
    static bool inBounds(double value, std::optional<double> min = std::nullopt,
                         std::optional<double> max = std::nullopt) {
        return (!min || value >= *min) && (!max || value <= *max);
    }
    static bool isOdd(double n) { return (PixNumber::toInt(n) & 1) != 0; }
    static bool isEven(double n) { return (PixNumber::toInt(n) & 1) == 0; }
    static int maxInt(int a, int b) { return a > b ? a : b; }
    static int minInt(int a, int b) { return a > b ? b : a; }
    static int absInt(int n) { return n < 0 ? PixNumber::neg(n) : n; }
    static int maxAdd(int value, int amount, int max, int min = 0) {
        int s = PixNumber::add(value, amount);
        if (s > max) return max;
        if (s <= min) return min;
        return s;
    }
    // Wraps value into [min, max]; throws PixError("Mod by 0 Error.") when
    // max - min + 1 is 0.
    static int wrap(int value, int min, int max);
    static double remapToRange(double value, double start1, double stop1, double start2, double stop2) {
        return ((stop2 - start2) / (stop1 - start1)) * (value - start1) + start2;
    }
    static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
    static double vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
    // Digits after the point in the number's standard text form.
    static int getDecimals(double n);
    static bool equal(double a, double b, double diff = EPSILON) { return std::fabs(a - b) <= diff; }
    static int signOf(double n) { return n < 0 ? -1 : 1; }
    static bool sameSign(double a, double b) { return signOf(a) == signOf(b); }
    static int numericComparison(double num1, double num2) {
        if (num2 > num1) return -1;
        if (num1 > num2) return 1;
        return 0;
    }
    static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                   double rectHeight) {
        return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY &&
               pointY <= rectY + rectHeight;
    }
    // Any rectangle with x, y, width and height (the display kit's Rectangle).
    template <class Rect>
    static bool pointInRectangle(double pointX, double pointY, const Rect& rect) {
        return pointX >= rect.x && pointX <= rect.x + rect.width && pointY >= rect.y &&
               pointY <= rect.y + rect.height;
    }
    // --- Distances on engine objects. A sprite is measured from its reference
    // point (x + origin.x, y + origin.y); distances are truncated to Int. The
    // "within" tests compare squared distances: strictly less, or less or
    // equal with includeEqual. The mouse and touch variants compare the
    // world-space sprite with the pointer's screen position as they are.
    // Point arguments are put back when weak.

    static int distanceBetween(const std::shared_ptr<PixSprite>& spriteA,
                               const std::shared_ptr<PixSprite>& spriteB);
    static bool isDistanceWithin(const std::shared_ptr<PixSprite>& spriteA,
                                 const std::shared_ptr<PixSprite>& spriteB, double distance,
                                 bool includeEqual = false);
    static int distanceToPoint(const std::shared_ptr<PixSprite>& sprite,
                               const std::shared_ptr<PixPoint>& target);
    static bool isDistanceToPointWithin(const std::shared_ptr<PixSprite>& sprite,
                                        const std::shared_ptr<PixPoint>& target, double distance,
                                        bool includeEqual = false);
    static int distanceToMouse(const std::shared_ptr<PixSprite>& sprite);
    static bool isDistanceToMouseWithin(const std::shared_ptr<PixSprite>& sprite, double distance,
                                        bool includeEqual = false);
    static int distanceToTouch(const std::shared_ptr<PixSprite>& sprite,
                               const std::shared_ptr<PixTouch>& touch);
    static bool isDistanceToTouchWithin(const std::shared_ptr<PixSprite>& sprite,
                                        const std::shared_ptr<PixTouch>& touch, double distance,
                                        bool includeEqual = false);
    // All four edges inclusive; the rectangle is not put back.
    static bool pointInPixRect(double pointX, double pointY, const std::shared_ptr<PixRect>& rect);
    // The mouse's world (x, y) or screen (screenX, screenY) position in the
    // rectangle; true for a null rectangle.
    static bool mouseInPixRect(bool useWorldCoords, const std::shared_ptr<PixRect>& rect);

    static double fastSin(double n) { return fastSinHalfTurns(n * 0.3183098862); }
    static double fastCos(double n) { return fastSinHalfTurns((n + 1.570796327) * 0.3183098862); }
    static double sinh(double n) { return (std::exp(n) - std::exp(-n)) * 0.5; }

private:
    // Steps 2 to 4 of the fast sine, on n already in half-turns.
    static double fastSinHalfTurns(double n) {
        if (n > 1)
            n -= PixNumber::toInt(std::ceil(n)) & ~1;
        else if (n < -1)
            n += PixNumber::toInt(std::ceil(-n)) & ~1;
        if (n > 0) return n * (3.1 + n * (0.5 + n * (-7.2 + n * 3.6)));
        return n * (3.1 - n * (0.5 + n * (7.2 + n * 3.6)));
    }
};
