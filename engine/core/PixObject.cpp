/*
 * Places an object in the world and moves it step by step. The constructor takes only the two
 * scratch shapes from their pools; init then sets position and size and lets initVars create the
 * points that update needs. Each update saves the position in last, runs an active path,
 * integrates the motion and shifts touching into wasTouching. Collision code compares x and y with
 * last and fills touching again, so it belongs after update. The screen queries go through
 * getScreenPosition and mostly reuse _point, so a result left there lasts only until the next such
 * query.
 */
#include "PixObject.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "LabelValuePair.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixError.h"
#include "PixG.h"
#include "PixPath.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "PixVelocity.h"

// Read once per object, in initVars, so a change affects only objects initialised afterwards.
bool PixObject::defaultPixelPerfectPosition = false;

// Built once, on the first call, as a function-local static. Members with a setter are listed
// together with it; solid has a getter as well, because it has no field of its own and is derived
// from allowCollisions.
const PixClass& PixObject::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixObject>("pix.PixObject")
            .extends<PixBasic>()
            .field("x", &PixObject::x, &PixObject::set_x)
            .field("y", &PixObject::y, &PixObject::set_y)
            .property("width", &PixObject::get_width, &PixObject::set_width)
            .property("height", &PixObject::get_height, &PixObject::set_height)
            .field("pixelPerfectRender", &PixObject::pixelPerfectRender, &PixObject::set_pixelPerfectRender)
            .field("pixelPerfectPosition", &PixObject::pixelPerfectPosition)
            .field("angle", &PixObject::angle, &PixObject::set_angle)
            .field("moves", &PixObject::moves, &PixObject::set_moves)
            .field("immovable", &PixObject::immovable, &PixObject::set_immovable)
            .property("solid", &PixObject::get_solid, &PixObject::set_solid)
            .field("scrollFactor", &PixObject::scrollFactor)
            .field("velocity", &PixObject::velocity)
            .field("acceleration", &PixObject::acceleration)
            .field("drag", &PixObject::drag)
            .field("maxVelocity", &PixObject::maxVelocity)
            .field("last", &PixObject::last)
            .field("mass", &PixObject::mass)
            .field("elasticity", &PixObject::elasticity)
            .field("angularVelocity", &PixObject::angularVelocity)
            .field("angularAcceleration", &PixObject::angularAcceleration)
            .field("angularDrag", &PixObject::angularDrag)
            .field("maxAngular", &PixObject::maxAngular)
            .field("health", &PixObject::health)
            .field("touching", &PixObject::touching)
            .field("wasTouching", &PixObject::wasTouching)
            .field("allowCollisions", &PixObject::allowCollisions, &PixObject::set_allowCollisions)
            .field("collisonXDrag", &PixObject::collisonXDrag)
            .field("path", &PixObject::path, &PixObject::set_path)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixObject)

PixObject::PixObject() : _point(PixPoint::get()), _rect(PixRect::get()) {}

// The setters come first because initVars copies x and y into last.
void PixObject::init(double X, double Y, double Width, double Height) {
    set_x(X);
    set_y(Y);
    set_width(Width);
    set_height(Height);
    initVars();
}

void PixObject::initVars() {
    pixType = 1;
    // Starting last at the object's own position makes the movement of the step zero until
    // something moves it, so a collision test before the first update sees no sweep.
    last = PixPoint::get(x, y);
    scrollFactor = PixPoint::get(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    initMotionVars();
}

void PixObject::initMotionVars() {
    velocity = PixPoint::get();
    acceleration = PixPoint::get();
    drag = PixPoint::get();
    maxVelocity = PixPoint::get(10000, 10000);
}

// Gives back the points made by initVars and also the two scratch shapes that came from the
// constructor. Each field takes what put returns, so it no longer holds on to the pooled shape.
void PixObject::destroy() {
    PixBasic::destroy();
    velocity = PixDestroyUtil::put(velocity);
    acceleration = PixDestroyUtil::put(acceleration);
    drag = PixDestroyUtil::put(drag);
    maxVelocity = PixDestroyUtil::put(maxVelocity);
    scrollFactor = PixDestroyUtil::put(scrollFactor);
    last = PixDestroyUtil::put(last);
    _point = PixDestroyUtil::put(_point);
    _rect = PixDestroyUtil::put(_rect);
}

// The order matters: last must be taken before the path or the motion changes x and y, since
// separation measures this step's movement as x minus last. The contact flags move on at the end,
// so those found by collisions after this update stay readable until the next one.
void PixObject::update(double elapsed) {
    last->set(x, y);
    if (path && path->active) path->update(elapsed);
    if (moves) updateMotion(elapsed);
    wasTouching = touching;
    touching = NONE;
}

namespace {

// The velocity a channel with neither acceleration nor drag keeps, when it
// keeps it: the full step (half the change, the move, the other half) then
// leaves it as it was, plus 0 (so -0 becomes 0). False when the velocity is
// capped or not finite, and the full step is needed.
[[gnu::always_inline]] inline bool keptVelocity(double velocity, double max, double& kept) {
    // With a limit of 100, a velocity of 120 fails here and goes through the full step; a limit of
    // 0 skips the range test. An infinite velocity is refused because the full step subtracts it
    // from itself, which gives NaN rather than the old value.
    if (!std::isfinite(velocity) || (max != 0 && !(velocity <= max && velocity >= -max))) return false;
    kept = velocity + 0.0;
    return true;
}

// Unlike ==, this tells -0 from 0 and finds a NaN equal to an identical NaN.
bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// One channel's step: the velocity after half its change (which the move
// uses) and after all of it, the move, and whether the velocity is written.
struct ChannelStep {
    double halfway, velocity, delta;
    bool setVelocity;
};

[[gnu::always_inline]] inline ChannelStep channelStep(double v, double acceleration, double drag, double max,
                                                      double elapsed) {
    double kept = 0;
    if (acceleration == 0 && drag == 0 && keptVelocity(v, max, kept))
        return {kept, kept, kept * elapsed, !sameBits(kept, v)};
    const double velocityDelta =
        0.5 * (PixVelocity::computeVelocity(v, acceleration, drag, max, elapsed) - v);
    const double halfway = v + velocityDelta;
    return {halfway, halfway + velocityDelta, halfway * elapsed, true};
}

}  // namespace

void PixObject::updateMotion(double elapsed) {
    // Each channel moves by the mean of its old and new velocity (exact for
    // constant acceleration). The arithmetic of a term that is zero is left
    // out where it cannot change a bit of the result.
    if (angularVelocity == 0 && angularAcceleration == 0 && !(angularDrag * elapsed < 0)) {
        // At rest and nothing to start it: the velocity is 0 (never -0) and the angle moves by 0 * elapsed.
        angularVelocity = 0.0;
        const double turned = angle + 0.0 * elapsed;
        // The virtual setter is skipped when the angle would stay bit for bit the same. The
        // position setters below get no such test and run on every call.
        if (!sameBits(turned, angle)) set_angle(turned);
    } else {
        double velocityDelta = 0.5 * (PixVelocity::computeVelocity(angularVelocity, angularAcceleration,
                                                                   angularDrag, maxAngular, elapsed) -
                                      angularVelocity);
        // The angular velocity holds the halfway value only while the angle is moved; the second
        // half is added afterwards.
        angularVelocity += velocityDelta;
        set_angle(angle + angularVelocity * elapsed);
        angularVelocity += velocityDelta;
    }

    PixPoint& v = *velocity;
    const ChannelStep sx = channelStep(v.x, acceleration->x, drag->x, maxVelocity->x, elapsed);
    if (sx.setVelocity) {
        // The halfway value is overwritten at once; the move does not read it back, since sx.delta
        // was computed beforehand.
        v.set_x(sx.halfway);
        v.set_x(sx.velocity);
    }
    set_x(x + sx.delta);
    // Computed after the x setters have run, so what an override of set_x changes in the y values
    // counts in this same step.
    const ChannelStep sy = channelStep(v.y, acceleration->y, drag->y, maxVelocity->y, elapsed);
    if (sy.setVelocity) {
        v.set_y(sy.halfway);
        v.set_y(sy.velocity);
    }
    set_y(y + sy.delta);
}

// With x at 10 and a width of 5, a point at 10 is inside and one at 15 is outside. In screen space
// the point loses the whole camera scroll, while the object loses the scroll times its
// scrollFactor: with scroll 100 and factor 0, a point at 150 becomes 50 and hits an object at x
// 50.
bool PixObject::overlapsPoint(PointPtr point, bool inScreenSpace, CameraPtr camera) {
    if (!inScreenSpace)
        return point->x >= x && point->x < x + get_width() && point->y >= y && point->y < y + get_height();
    if (!camera) camera = PixG::camera;
    const double px = point->x - camera->scroll->x;
    const double py = point->y - camera->scroll->y;
    const auto s = getScreenPosition(_point, camera);
    // Only after the coordinates are copied into px and py, because a weak point may return to the
    // pool here.
    point->putWeak();
    return px >= s->x && px < s->x + get_width() && py >= s->y && py < s->y + get_height();
}

PixObject::PointPtr PixObject::getScreenPosition(PointPtr point, const CameraPtr& camera) {
    if (!point) point = PixPoint::get();
    const PixCamera& view = camera ? *camera : *PixG::camera;
    point->set(x, y);
    // Floored before the scroll is subtracted, so the result can still be fractional: x 10.7 with
    // scroll 2.5 and factor 1 gives 10 - 2.5 = 7.5.
    if (pixelPerfectPosition) point->floor();
    point->subtract(view.scroll->x * scrollFactor->x, view.scroll->y * scrollFactor->y);
    return point;
}

PixObject::PointPtr PixObject::getPosition(PointPtr point) {
    if (!point) point = PixPoint::get();
    point->set(x, y);
    return point;
}

PixObject::PointPtr PixObject::getMidpoint(PointPtr point) {
    if (!point) point = PixPoint::get();
    point->set(x + get_width() * 0.5, y + get_height() * 0.5);
    return point;
}

PixObject::RectPtr PixObject::getHitbox(RectPtr rect) {
    if (!rect) rect = PixRect::get();
    rect->set(x, y, get_width(), get_height());
    return rect;
}

PixObject::RectPtr PixObject::getBoundingBox(CameraPtr camera) {
    if (!camera) throw PixError("PixObject.getBoundingBox: a camera is required, got null");
    getScreenPosition(_point, camera);
    _rect->set(_point->x, _point->y, get_width(), get_height());
    camera->transformRect(_rect);
    // Rounding comes after the camera's transform; done earlier, the transform could make the
    // edges fractional again.
    if (isPixelPerfectRender(camera)) _rect->floor();
    return _rect;
}

bool PixObject::isOnScreen(const CameraPtr& camera) {
    const CameraPtr& view = camera ? camera : PixG::camera;
    const auto p = getScreenPosition(_point, view);
    // viewOffsetWidth and viewOffsetHeight are compared as the right and bottom edges, not as
    // sizes. The tests are strict, so an object that only touches an edge of the view is off
    // screen.
    return view->viewOffsetX < p->x + get_width() && p->x < view->viewOffsetWidth &&
           view->viewOffsetY < p->y + get_height() && p->y < view->viewOffsetHeight;
}

bool PixObject::isPixelPerfectRender(const CameraPtr& camera) {
    // Tests whether a value is set, not the value itself: a set false returns false without asking
    // the camera.
    if (pixelPerfectRender) return *pixelPerfectRender;
    return camera ? camera->pixelPerfectRender : PixG::camera->pixelPerfectRender;
}

bool PixObject::inWorldBounds() {
    const auto& b = PixG::worldBounds;
    return b->x < x + get_width() && x < b->x + b->width && b->y < y + get_height() && b->y + b->height > y;
}

std::shared_ptr<PixObject> PixObject::screenCenter(PixAxes axes) {
    // A game 640 wide and an object 100 wide give x = 320 - 50 = 270. This is a world position;
    // the camera's scroll plays no part.
    if (axes != PixAxes::Y) set_x(PixG::width * 0.5 - get_width() * 0.5);
    if (axes != PixAxes::X) set_y(PixG::height * 0.5 - get_height() * 0.5);
    return sharedAs<PixObject>();
}

void PixObject::reset(double X, double Y) {
    touching = wasTouching = NONE;
    setPosition(X, Y);
    // Without this the jump to the new place would count as movement, and a collision test before
    // the next update would sweep the whole distance.
    last->set(X, Y);
    velocity->set(0, 0);
    revive();
}

void PixObject::setPosition(double X, double Y) {
    set_x(X);
    set_y(Y);
}

void PixObject::setSize(double Width, double Height) {
    set_width(Width);
    set_height(Height);
}

void PixObject::hurt(double damage) {
    health -= damage;
    if (health <= 0) kill();
}

// Virtual so that subclasses can react to a move; motion, separation and init go through these
// setters. Position is read straight from x and y, while size is read through the virtual getters.
double PixObject::set_x(double value) { return x = value; }
double PixObject::set_y(double value) { return y = value; }
double PixObject::set_width(double value) { return width = value; }
double PixObject::set_height(double value) { return height = value; }
double PixObject::get_width() { return width; }
double PixObject::get_height() { return height; }

bool PixObject::set_solid(bool value) {
    // Replaces the whole mask: an object that collided only on UP collides on every side after
    // set_solid(true). get_solid is already true with a single side set.
    allowCollisions = value ? ANY : NONE;
    return value;
}

bool PixObject::get_solid() const { return (allowCollisions & ANY) != 0; }

double PixObject::set_angle(double value) { return angle = value; }
bool PixObject::set_moves(bool value) { return moves = value; }
bool PixObject::set_immovable(bool value) { return immovable = value; }

std::optional<bool> PixObject::set_pixelPerfectRender(std::optional<bool> value) {
    return pixelPerfectRender = value;
}

int PixObject::set_allowCollisions(int value) { return allowCollisions = value; }

std::shared_ptr<PixPath> PixObject::set_path(std::shared_ptr<PixPath> value) {
    // Assigning the same path again, or null over null, leaves the link alone. Otherwise the old
    // path lets go of this object before the new one is pointed at it.
    if (path == value) return value;
    if (path) path->object.reset();
    if (value) value->object = sharedAs<PixObject>();
    path = value;
    return value;
}

std::string PixObject::toString() const {
    // The size getters are not const, hence the cast. velocity is null until initVars has run, so
    // it is tested before printing.
    auto& self = const_cast<PixObject&>(*this);
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("x", x),
        LabelValuePair::weak("y", y),
        LabelValuePair::weak("w", self.get_width()),
        LabelValuePair::weak("h", self.get_height()),
        LabelValuePair::weak("visible", visible),
        LabelValuePair::weak("velocity", velocity ? velocity->toString() : std::string("null")),
    });
}
