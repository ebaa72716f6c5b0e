// Passing the sprite group's values on to its members: the transforms, the
// point callbacks and the setters that run them.
#include "PixCallback.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTypedSpriteGroup.h"

// --- Passing values on

void PixSpriteGroup::multiTransformChildren(const std::vector<FloatTransform>& functions,
                                            const std::vector<double>& values) {
    // The number of functions sets how many values are read, so a shorter value list would be read
    // past its end. Surplus values are ignored.
    if (values.size() < functions.size()) return;
    multiTransform(functions.data(), values.data(), functions.size());
}

void PixSpriteGroup::multiTransform(const FloatTransform* functions, const double* values, size_t count) {
    if (!group || !_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        Basic member = (*_sprites)[i];
        // Stricter than transformChildren, which also reaches members that do not exist.
        if (!member || !member->exists) continue;
        // One member gets all its values before the next one is visited. exists is tested once per
        // member, so a function that changes it does not stop the remaining ones.
        for (size_t f = 0; f < count; f++) functions[f](static_cast<PixSprite&>(*member), values[f]);
    }
}

void PixSpriteGroup::clipRectTransform(PixSprite& sprite, const RectPtr& rect) {
    if (!rect) {
        sprite.set_clipRect(nullptr);
        return;
    }
    // sprite.x - x is the member's place in the group, and the rectangle moves back by that much.
    // With the group at y 50, the member at y 80 and the rectangle at y 40, the result is 40 - 80
    // + 50 = 10. Each member needs a rectangle of its own because the places differ.
    sprite.set_clipRect(
        PixRect::get(rect->x - sprite.x + x, rect->y - sprite.y + y, rect->width, rect->height));
}

namespace {
// Sets the member's point to (x, y). A member sprite group takes both at once
// and passes them on to its own members in one pass (its point's xy
// callback), so a setting visits each member once however deep groups nest;
// setting x and then y through the setters would pass everything below on
// twice per level. Other members take x, then y, through their setters.
void setMemberPoint(PixSprite& sprite, const std::shared_ptr<PixPoint>& target, double x, double y) {
    if (!target) return;
    auto* point = dynamic_cast<PixCallbackPoint*>(target.get());
    // Both tests matter: only a callback point has the combined callback used below, and a
    // callback point on a sprite that is not a group must still go through its setters.
    if (point && dynamic_cast<PixSpriteGroup*>(&sprite)) {
        // Writing the fields directly runs no callback, so the nested group hears of the change
        // only through the single call below, when both coordinates are in place.
        point->x = x;
        point->y = y;
        if (point->_setXYCallback) point->_setXYCallback(*point);
        return;
    }
    target->set_x(x);
    target->set_y(y);
}

void copyPoint(PixSprite& sprite, const std::shared_ptr<PixPoint>& target, PixPoint& value) {
    setMemberPoint(sprite, target, value.x, value.y);
    value.putWeak();
}
}  // namespace

void PixSpriteGroup::offsetTransform(PixSprite& sprite, PixPoint& value) {
    copyPoint(sprite, sprite.offset, value);
}
void PixSpriteGroup::originTransform(PixSprite& sprite, PixPoint& value) {
    copyPoint(sprite, sprite.origin, value);
}
void PixSpriteGroup::scaleTransform(PixSprite& sprite, PixPoint& value) { copyPoint(sprite, sprite.scale, value); }
void PixSpriteGroup::scrollFactorTransform(PixSprite& sprite, PixPoint& value) {
    copyPoint(sprite, sprite.scrollFactor, value);
}

// These four callbacks overwrite instead of adding a difference: when the group's scale is set to
// 1, a member at scale 2 ends at 1. They do not ask whether the group exists.
void PixSpriteGroup::offsetCallback(PixPoint& point) { transformChildren(&offsetTransform, point); }
void PixSpriteGroup::originCallback(PixPoint& point) { transformChildren(&originTransform, point); }
void PixSpriteGroup::scaleCallback(PixPoint& point) { transformChildren(&scaleTransform, point); }
void PixSpriteGroup::scrollFactorCallback(PixPoint& point) {
    transformChildren(&scrollFactorTransform, point);
}

// --- Setters: the transform runs while the group still holds its old value

double PixSpriteGroup::set_x(double value) {
    // Members get the difference, so their places within the group are kept: moving from x 100 to
    // 90 passes on -10. Storing the new x first would make that difference 0. While the group does
    // not exist, only its own coordinate changes.
    if (!_skipTransformChildren && exists && x != value) transformChildren(&xTransform, value - x);
    return x = value;
}

double PixSpriteGroup::set_y(double value) {
    if (!_skipTransformChildren && exists && y != value) transformChildren(&yTransform, value - y);
    return y = value;
}

double PixSpriteGroup::set_angle(double value) {
    // Members turn by the change in angle, each keeping its own angle relative to the group. Their
    // positions are not rotated around the group.
    if (exists && angle != value) transformChildren(&angleTransform, value - angle);
    return angle = value;
}

double PixSpriteGroup::set_alpha(double value) {
    // Limits the value before the comparison, so asking for 1.5 at alpha 1 counts as no change.
    if (value < 0)
        value = 0;
    else if (value > 1)
        value = 1;
    if (exists && alpha != value) {
        // Going from 0.8 to 0.4 gives the factor 0.5, which takes a member from 0.6 to 0.3. The
        // test for 0 avoids a division by zero; the factor is not used in that case.
        const double factor = alpha > 0 ? value / alpha : 0;
        // From alpha 0 no ratio can bring the members back, so they take the new value directly. A
        // member at 0.6 in a group faded from 1 to 0 and back to 1 therefore ends at 1.
        if (directAlpha || alpha == 0)
            transformChildren(&directAlphaTransform, value);
        else
            transformChildren(&alphaTransform, factor);
    }
    return alpha = value;
}

int PixSpriteGroup::set_facing(int direction) {
    // Only a real change is passed on, here and in the similar setters below. A member that was
    // given a different value by itself keeps it when the group is set to the value it already
    // has.
    if (exists && facing != direction) transformChildren(&facingTransform, direction);
    return facing = direction;
}

bool PixSpriteGroup::set_flipX(bool value) {
    if (exists && flipX != value) transformChildren(&flipXTransform, value);
    return flipX = value;
}

bool PixSpriteGroup::set_flipY(bool value) {
    if (exists && flipY != value) transformChildren(&flipYTransform, value);
    return flipY = value;
}

bool PixSpriteGroup::set_moves(bool value) {
    if (exists && moves != value) transformChildren(&movesTransform, value);
    return moves = value;
}

bool PixSpriteGroup::set_immovable(bool value) {
    if (exists && immovable != value) transformChildren(&immovableTransform, value);
    return immovable = value;
}

bool PixSpriteGroup::set_solid(bool value) {
    if (exists && value != get_solid()) transformChildren(&solidTransform, value);
    return PixSprite::set_solid(value);
}

std::optional<bool> PixSpriteGroup::set_pixelPerfectRender(std::optional<bool> value) {
    // An unset value differs from false in this comparison, so switching between the two also
    // reaches the members.
    if (exists && value != pixelPerfectRender) transformChildren(&pixelPerfectTransform, value);
    return PixSprite::set_pixelPerfectRender(value);
}

PixColor PixSpriteGroup::set_color(PixColor value) {
    if (exists && color != value) transformChildren(&gColorTransform, value);
    color = value;
    return value;
}

PixSprite::Blend PixSpriteGroup::set_blend(Blend value) {
    if (exists && blend != value) transformChildren(&blendTransform, value);
    return blend = value;
}

PixObject::RectPtr PixSpriteGroup::set_clipRect(RectPtr rect) {
    // There is no test for an equal value: members hold rectangles computed from this one, so
    // setting the same rectangle again after editing it in place is what updates them.
    if (exists) transformChildren([this](PixSprite& s, const RectPtr& r) { clipRectTransform(s, r); }, rect);
    return PixSprite::set_clipRect(rect);
}

bool PixSpriteGroup::set_visible(bool value) {
    if (exists && visible != value) transformChildren(&visibleTransform, value);
    return PixSprite::set_visible(value);
}

bool PixSpriteGroup::set_active(bool value) {
    if (exists && active != value) transformChildren(&activeTransform, value);
    return PixSprite::set_active(value);
}

bool PixSpriteGroup::set_alive(bool value) {
    // Does not depend on exists, so a group that does not exist still passes the change on.
    if (alive != value) transformChildren(&aliveTransform, value);
    return PixSprite::set_alive(value);
}

bool PixSpriteGroup::set_exists(bool value) {
    // A condition on exists, as in set_visible, would block the change from false to true, and the
    // members would not come back with the group.
    if (exists != value) transformChildren(&existsTransform, value);
    return PixSprite::set_exists(value);
}

PixObject::CameraPtr PixSpriteGroup::set_camera(CameraPtr value) {
    if (get_camera() != value) transformChildren(&cameraTransform, value);
    return PixSprite::set_camera(value);
}

std::shared_ptr<PixBasic::CameraList> PixSpriteGroup::set_cameras(std::shared_ptr<CameraList> value) {
    // Compares list objects, not their contents: another list with the same cameras is passed on,
    // while the same list edited in place is not. The members receive the same list object as the
    // group.
    if (get_cameras() != value) transformChildren(&camerasTransform, value);
    return PixSprite::set_cameras(value);
}
