/*
 * Holds the parts of the math helpers that need engine types or number text. Each sprite distance
 * goes through squaredDistance, which measures from the sprite's position plus its origin. The Int
 * distances then take the root and truncate it, while the yes/no tests skip the root and hand the
 * square to within. No state is kept here; the mouse variants read PixG::mouse, so it must exist
 * before they are called. Sprites, their origins and target points are dereferenced unchecked and
 * must not be null.
 */
#include "PixMath.h"

#include "PixError.h"
#include "PixG.h"
#include "PixMouse.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixTouch.h"

int PixMath::wrap(int value, int min, int max) {
    int range = PixNumber::add(PixNumber::sub(max, min), 1);
    if (value < min) {
        // The remainder below takes the sign of its left side, so a value under min is first
        // lifted by whole ranges. For value -7 in [0, 2], range is 3, steps is 7 / 3 + 1 = 3.33,
        // cut to 3, and -7 + 9 = 2.
        double steps = static_cast<double>(PixNumber::sub(min, value)) / range + 1;
        value = PixNumber::add(value, PixNumber::mul(PixNumber::toInt(steps), range));
    }
    // A max just below min, such as [5, 4], gives range 0. The division above is done in double,
    // so it does not trap before this check.
    if (range == 0) throw PixError("Mod by 0 Error.");
    // 64-bit remainder: INT_MIN % -1 would overflow in 32 bits.
    int64_t rem = static_cast<int64_t>(PixNumber::sub(value, min)) % range;
    return PixNumber::add(min, static_cast<int>(rem));
}

int PixMath::getDecimals(double n) {
    // Counts on the 15-digit text, so binary noise is left out: 0.1 + 0.2 prints as "0.3" and
    // gives 1. A whole number prints without a point and gives 0.
    std::string text = PixNumber::toString(n);
    auto dot = text.find('.');
    if (dot == std::string::npos) return 0;
    auto next = text.find('.', dot + 1);
    return static_cast<int>((next == std::string::npos ? text.size() : next) - dot - 1);
}

namespace {
// The squared distance from the sprite's reference point to (x, y).
double squaredDistance(const PixSprite& sprite, double x, double y) {
    const double dx = (sprite.x + sprite.origin->x) - x;
    const double dy = (sprite.y + sprite.origin->y) - y;
    return dx * dx + dy * dy;
}

// Squaring drops the sign of distance, so -5 acts like 5. For offsets 3 and 4 with distance 5, 25
// < 25 fails and 25 <= 25 passes.
bool within(double squared, double distance, bool includeEqual) {
    return includeEqual ? squared <= distance * distance : squared < distance * distance;
}
}  // namespace

int PixMath::distanceBetween(const std::shared_ptr<PixSprite>& spriteA,
                             const std::shared_ptr<PixSprite>& spriteB) {
    return PixNumber::toInt(std::sqrt(
        squaredDistance(*spriteA, spriteB->x + spriteB->origin->x, spriteB->y + spriteB->origin->y)));
}

bool PixMath::isDistanceWithin(const std::shared_ptr<PixSprite>& spriteA,
                               const std::shared_ptr<PixSprite>& spriteB, double distance,
                               bool includeEqual) {
    return within(squaredDistance(*spriteA, spriteB->x + spriteB->origin->x, spriteB->y + spriteB->origin->y),
                  distance, includeEqual);
}

int PixMath::distanceToPoint(const std::shared_ptr<PixSprite>& sprite,
                             const std::shared_ptr<PixPoint>& target) {
    const double squared = squaredDistance(*sprite, target->x, target->y);
    // The coordinates must be read before this call, because a weak point may be reused once it is
    // back in the pool.
    target->putWeak();
    return PixNumber::toInt(std::sqrt(squared));
}

bool PixMath::isDistanceToPointWithin(const std::shared_ptr<PixSprite>& sprite,
                                      const std::shared_ptr<PixPoint>& target, double distance,
                                      bool includeEqual) {
    const double squared = squaredDistance(*sprite, target->x, target->y);
    // As in distanceToPoint, the square is computed before the point is released.
    target->putWeak();
    return within(squared, distance, includeEqual);
}

int PixMath::distanceToMouse(const std::shared_ptr<PixSprite>& sprite) {
    return PixNumber::toInt(std::sqrt(squaredDistance(*sprite, PixG::mouse->screenX, PixG::mouse->screenY)));
}

bool PixMath::isDistanceToMouseWithin(const std::shared_ptr<PixSprite>& sprite, double distance,
                                      bool includeEqual) {
    return within(squaredDistance(*sprite, PixG::mouse->screenX, PixG::mouse->screenY), distance,
                  includeEqual);
}

int PixMath::distanceToTouch(const std::shared_ptr<PixSprite>& sprite,
                             const std::shared_ptr<PixTouch>& touch) {
    return PixNumber::toInt(std::sqrt(squaredDistance(*sprite, touch->screenX, touch->screenY)));
}

bool PixMath::isDistanceToTouchWithin(const std::shared_ptr<PixSprite>& sprite,
                                      const std::shared_ptr<PixTouch>& touch, double distance,
                                      bool includeEqual) {
    return within(squaredDistance(*sprite, touch->screenX, touch->screenY), distance, includeEqual);
}

bool PixMath::pointInPixRect(double pointX, double pointY, const std::shared_ptr<PixRect>& rect) {
    return pointX >= rect->x && pointX <= rect->x + rect->width && pointY >= rect->y &&
           pointY <= rect->y + rect->height;
}

bool PixMath::mouseInPixRect(bool useWorldCoords, const std::shared_ptr<PixRect>& rect) {
    // No rectangle means no restriction, and this test also keeps pointInPixRect from
    // dereferencing null.
    if (!rect) return true;
    if (useWorldCoords) return pointInPixRect(PixG::mouse->x, PixG::mouse->y, rect);
    return pointInPixRect(PixG::mouse->screenX, PixG::mouse->screenY, rect);
}
