/*
 * Turns a display object's placement into matrices, and uses them for bounds, hit tests and mouse
 * positions. localMatrix gives one object's step into its parent's space, and concatenatedMatrix
 * follows parent_ to chain these steps up to the topmost ancestor; the result is not stored, so a
 * moved ancestor shows in the next call. A scroll rectangle shifts the space inside an object, so
 * that object's own concatenatedMatrix leaves it out and the point conversions add it. Events
 * travel the same parent_ chain, down and then up, and propagateStage sends the stage events
 * through dispatchEvent.
 */
#include "displaykit/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "displaykit/display/DisplayObjectContainer.h"
#include "displaykit/display/Stage.h"

namespace displaykit {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

double DisplayObject::set_x(double v) { return x_ = v; }
double DisplayObject::set_y(double v) { return y_ = v; }
double DisplayObject::set_scaleX(double v) { return scaleX_ = v; }
double DisplayObject::set_scaleY(double v) { return scaleY_ = v; }

// Wraps into (−180, 180]: 270 becomes −90, and −180 becomes 180. localMatrix relies on this range
// when it tests only for 90, −90 and 180. Infinity and NaN are stored as they come.
double DisplayObject::set_rotation(double v) {
    if (!std::isfinite(v)) return rotation_ = v;
    double r = std::fmod(v, 360.0);
    if (r > 180)
        r -= 360;
    else if (r <= -180)
        r += 360;
    return rotation_ = r;
}

double DisplayObject::set_alpha(double v) {
    // std::clamp would let NaN through, as every ordering comparison with it is false.
    if (std::isnan(v)) v = 0;
    colorTransform_.alphaMultiplier = std::clamp(v, 0.0, 1.0);
    return colorTransform_.alphaMultiplier;
}

Matrix DisplayObject::localMatrix() const {
    double cs = 1, sn = 0;
    if (rotation_ != 0) {
        // Exact values for the right angles keep axis-aligned objects on whole pixels.
        if (rotation_ == 90) {
            cs = 0;
            sn = 1;
        } else if (rotation_ == -90) {
            cs = 0;
            sn = -1;
        } else if (rotation_ == 180) {
            cs = -1;
            sn = 0;
        } else {
            double rad = rotation_ * (M_PI / 180.0);
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
    }
    return Matrix(cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_);
}

// Splits the matrix into scales and a rotation; skew has no field and is lost. A mirror goes to
// scaleY_: a, b, c, d of −1, 0, 0, 1 give scaleX_ 1, scaleY_ −1 and rotation 180, from which
// localMatrix builds the same matrix again.
void DisplayObject::setLocalMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    double rot = std::atan2(m.b, m.a) * (180.0 / M_PI);
    set_rotation(rot);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        Matrix pm = p->localMatrix();
        // The shift comes before the ancestor's own matrix, since its children lie in the scrolled
        // space: with the ancestor at x 100 and a scroll x of 30, a child at 0 lands at 70.
        if (p->scrollRect_) pm = Matrix(1, 0, 0, 1, -p->scrollRect_->x, -p->scrollRect_->y).then(pm);
        m.concat(pm);
    }
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colorTransform_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) ct.concat(p->colorTransform_);
    return ct;
}

DisplayObject* DisplayObject::get_root() {
    DisplayObject* o = this;
    while (o->parent_ && !dynamic_cast<Stage*>(o->parent_)) o = o->parent_;
    return o;
}

double DisplayObject::get_mouseX() const {
    if (!stage_) return 0;
    return globalToLocal(Point(stage_->get_mouseX_stage(), stage_->get_mouseY_stage())).x;
}

double DisplayObject::get_mouseY() const {
    if (!stage_) return 0;
    return globalToLocal(Point(stage_->get_mouseX_stage(), stage_->get_mouseY_stage())).y;
}

Point DisplayObject::localToGlobal(const Point& p) const {
    Matrix m = concatenatedMatrix();
    if (scrollRect_) m = Matrix(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y).then(m);
    return m.transformPoint(p);
}

Point DisplayObject::globalToLocal(const Point& p) const {
    Matrix m = concatenatedMatrix();
    if (scrollRect_) m = Matrix(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y).then(m);
    m.invert();
    return m.transformPoint(p);
}

namespace {
// Takes the box around all four corners, since rotation can make any of them the outermost: a 10
// by 20 box at the origin turned by 90 degrees spans x −20 to 0 and y 0 to 10.
Rectangle transformBounds(const Rectangle& r, const Matrix& m) {
    Point p[4] = {m.transformPoint(Point(r.x, r.y)), m.transformPoint(Point(r.get_right(), r.y)),
                  m.transformPoint(Point(r.get_right(), r.get_bottom())),
                  m.transformPoint(Point(r.x, r.get_bottom()))};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* target) const {
    Rectangle local = localBounds();
    // A scrolled object shows its rectangle at its own origin, so only the rectangle's size counts
    // here, not its x and y.
    if (scrollRect_) local = Rectangle(0, 0, scrollRect_->width, scrollRect_->height);
    Matrix toGlobal = concatenatedMatrix();
    if (target) {
        Matrix inv = target->concatenatedMatrix();
        if (target->scrollRect_)
            inv = Matrix(1, 0, 0, 1, -target->scrollRect_->x, -target->scrollRect_->y).then(inv);
        inv.invert();
        toGlobal.concat(inv);
    }
    return transformBounds(local, toGlobal);
}

double DisplayObject::get_width() const {
    Rectangle local = scrollRect_ ? Rectangle(0, 0, scrollRect_->width, scrollRect_->height) : localBounds();
    return transformBounds(local, localMatrix()).width;
}

double DisplayObject::get_height() const {
    Rectangle local = scrollRect_ ? Rectangle(0, 0, scrollRect_->width, scrollRect_->height) : localBounds();
    return transformBounds(local, localMatrix()).height;
}

double DisplayObject::set_width(double v) {
    Rectangle local = scrollRect_ ? Rectangle(0, 0, scrollRect_->width, scrollRect_->height) : localBounds();
    // Dividing by a zero width would give infinity or NaN, so the scale stays as it was. Otherwise
    // a width of 50 over a local width of 200 sets 0.25.
    if (local.width != 0) scaleX_ = v / local.width;
    return v;
}

double DisplayObject::set_height(double v) {
    Rectangle local = scrollRect_ ? Rectangle(0, 0, scrollRect_->width, scrollRect_->height) : localBounds();
    if (local.height != 0) scaleY_ = v / local.height;
    return v;
}

bool DisplayObject::hitTestPoint(double x, double y, bool) const { return getBounds(nullptr).contains(x, y); }

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::willTrigger(const std::string& type) const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->hasEventListener(type)) return true;
    return false;
}

bool DisplayObject::dispatchEvent(Event& event) {
    event.target = this;
    // The path from the stage (or the topmost ancestor) down to the parent.
    std::vector<DisplayObject*> path;
    // Listed parent first, so capturing reads it backwards and bubbling forwards. It is fixed
    // before listeners run: one that reparents an object does not change who is on this event's
    // path.
    for (DisplayObject* p = parent_; p; p = p->parent_) path.push_back(p);
    // Keep the objects alive while listeners run: a listener may remove them.
    std::vector<std::shared_ptr<DisplayObject>> keep;
    keep.reserve(path.size() + 1);
    for (DisplayObject* p : path) {
        // An object that no shared_ptr holds gives an empty pointer here and is skipped, where
        // shared_from_this would throw.
        auto s = p->weak_from_this().lock();
        if (s) keep.push_back(std::move(s));
    }
    if (auto self = weak_from_this().lock()) keep.push_back(std::move(self));

    event.eventPhase = EventPhase::CAPTURING_PHASE;
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it)
        (*it)->invokeListeners(event, true);
    if (!event.propagationStopped()) {
        event.eventPhase = EventPhase::AT_TARGET;
        invokeListeners(event, false);
    }
    if (event.bubbles) {
        event.eventPhase = EventPhase::BUBBLING_PHASE;
        for (DisplayObject* p : path) {
            if (event.propagationStopped()) break;
            p->invokeListeners(event, false);
        }
    }
    event.currentTarget = nullptr;
    return !event.isDefaultPrevented();
}

void DisplayObject::propagateStage(Stage* stage) {
    if (stage_ == stage) return;
    if (stage_ && !stage) {
        // Sent while stage_ still holds the old stage, so listeners can read it; the added event
        // waits until the new one is set.
        Event e(Event::REMOVED_FROM_STAGE);
        dispatchEvent(e);
    }
    stage_ = stage;
    if (stage) {
        Event e(Event::ADDED_TO_STAGE);
        dispatchEvent(e);
    }
}

}  // namespace displaykit
