/*
 * Keeps a container's ordered child list in step with each child's parent link, and carries the
 * stage pointer down the tree. Adding goes through addChildImpl, which checks first, detaches the
 * child from an old parent, then links it, announces it and passes on the stage. Removal by
 * pointer or by range ends in removeChildAt, which dispatches before it unlinks. Listeners run in
 * the middle of both paths and may change the tree, so the parent or the list is looked at again
 * after dispatching.
 */
#include "displaykit/display/DisplayObjectContainer.h"

#include <algorithm>

#include "displaykit/KitError.h"
#include "displaykit/display/Stage.h"

namespace displaykit {

namespace {
[[noreturn]] void outOfBounds() { throw KitError("The supplied index is out of bounds.", 2006); }
[[noreturn]] void notAChild() {
    throw KitError("The supplied DisplayObject must be a child of the caller.", 2025);
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children can outlive the container through other shared pointers, so their parent link is
    // cleared first.
    for (auto& c : children_) c->attachToParent(nullptr);
}

void DisplayObjectContainer::addChildImpl(const std::shared_ptr<DisplayObject>& child, int index) {
    if (!child) throw KitError("Parameter child must be non-null.", 2007);
    if (child.get() == this) throw KitError("An object cannot be added as a child of itself.", 2024);
    // Refusing an ancestor keeps the tree free of cycles, on which the parent walk in contains
    // might never end.
    if (child->isContainer() && static_cast<DisplayObjectContainer*>(child.get())->contains(this))
        throw KitError(
            "An object cannot be added as a child to one of it's children (or children's children, etc.).",
            2150);
    // A child already here is taken out before it is put back, so with three children it may go to
    // 0..2, while a new one may go to 0..3.
    int limit = get_numChildren() - (child->get_parent() == this ? 1 : 0);
    if (index == kOnTop) index = limit;
    if (index < 0 || index > limit) outOfBounds();

    std::shared_ptr<DisplayObject> keep = child;
    // A move within the same container sends no events and leaves parent and stage as they are.
    if (child->get_parent() == this) {
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        children_.insert(children_.begin() + index, child);
        return;
    }
    if (child->get_parent()) child->get_parent()->removeChild(child.get());
    children_.insert(children_.begin() + index, child);
    child->attachToParent(this);
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // An ADDED listener may have moved the child elsewhere, so the stage is passed on only while
    // this is still the parent.
    if (stage_ && child->get_parent() == this) child->propagateStage(stage_);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) notAChild();
    return removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= get_numChildren()) outOfBounds();
    std::shared_ptr<DisplayObject> child = children_[index];
    // Dispatched while the child is still linked to its parent, since the event is meant to
    // bubble.
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (child->get_stage()) child->propagateStage(nullptr);
    // Listeners may have moved the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If the child has left the list, its parent link is left alone, as it may now point to
    // another container.
    if (it != children_.end()) {
        children_.erase(it);
        child->attachToParent(nullptr);
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    // Without this return the default range would throw on an empty container, as endIndex would
    // become -1.
    if (children_.empty()) return;
    if (endIndex > get_numChildren() - 1) endIndex = get_numChildren() - 1;
    if (beginIndex < 0 || beginIndex > endIndex) outOfBounds();
    // Going down keeps the lower indexes valid: 1..3 of five children removes 3, 2, 1 and leaves
    // the old 0 and 4.
    for (int i = endIndex; i >= beginIndex; --i)
        if (i < get_numChildren()) removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= get_numChildren()) outOfBounds();
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < get_numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    int i = getChildIndex(child.get());
    if (i < 0) notAChild();
    if (index < 0 || index >= get_numChildren()) outOfBounds();
    // The index is the final position, counted with the child taken out: in A, B, C, moving A to 2
    // gives B, C, A.
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, child);
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b) {
    int i = getChildIndex(a.get()), j = getChildIndex(b.get());
    if (i < 0 || j < 0) notAChild();
    std::swap(children_[i], children_[j]);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= get_numChildren() || b >= get_numChildren()) outOfBounds();
    std::swap(children_[a], children_[b]);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    // Walks up from the candidate, so the cost is its depth and not the size of the subtree; null
    // gives false.
    for (const DisplayObject* o = child; o; o = o->get_parent())
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::localBounds() const {
    Rectangle r = contentBounds();
    for (auto& c : children_) {
        Rectangle cb = c->localBounds();
        if (c->get_scrollRect())
            cb = Rectangle(0, 0, c->get_scrollRect()->width, c->get_scrollRect()->height);
        // Only a box with both sides zero is skipped; a flat line still counts.
        if (cb.width == 0 && cb.height == 0) continue;
        Matrix m = c->localMatrix();
        Point p[4] = {m.transformPoint(Point(cb.x, cb.y)), m.transformPoint(Point(cb.get_right(), cb.y)),
                      m.transformPoint(Point(cb.get_right(), cb.get_bottom())),
                      m.transformPoint(Point(cb.x, cb.get_bottom()))};
        // Rotation can make any corner the extreme one. A 10 by 4 box at the origin, turned so
        // that (x, y) becomes (-y, x), spans x -4..0 and y 0..10.
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        Rectangle t(x0, y0, x1 - x0, y1 - y0);
        // An empty result is replaced, because joining it would pull its origin into the bounds.
        if (r.width == 0 && r.height == 0)
            r = t;
        else {
            double rx0 = std::min(r.x, t.x), ry0 = std::min(r.y, t.y);
            double rx1 = std::max(r.get_right(), t.get_right()),
                   ry1 = std::max(r.get_bottom(), t.get_bottom());
            r = Rectangle(rx0, ry0, rx1 - rx0, ry1 - ry0);
        }
    }
    return r;
}

void DisplayObjectContainer::propagateStage(Stage* stage) {
    if (stage_ == stage) return;
    // addedToStage reaches a parent before its children; removedFromStage too.
    DisplayObject::propagateStage(stage);
    // Listeners may change the list during the walk, so it runs on a copy, and the parent test
    // skips children that have left.
    std::vector<std::shared_ptr<DisplayObject>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->get_parent() == this) c->propagateStage(stage_);
}

}  // namespace displaykit
