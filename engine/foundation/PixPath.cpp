/*
 * Moves an object along a list of points by setting its velocity on each update. start stores the
 * nodes and mode, and restart picks the first node and the step direction; update then measures
 * the distance to the current node, calls advancePath when it is close enough, and aims with
 * calculateVelocity. The static _point is scratch space shared by all paths: computeReference
 * fills it and calculateVelocity reads it, so they must run in that order. onEnd closes a walk and
 * gives back the object's immovable flag.
 */
#include "PixPath.h"

#include <algorithm>
#include <cmath>

#include "PixClass.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixStartup.h"

const PixClass& PixPath::staticClass() {
    static const PixClass& cls = PixClass::define<PixPath>("pix.util.PixPath")
                                     .implements<IPixDestroyable>()
                                     .field("speed", &PixPath::speed)
                                     .field("angle", &PixPath::angle)
                                     .field("autoCenter", &PixPath::autoCenter)
                                     .field("active", &PixPath::active)
                                     .field("nodeIndex", &PixPath::nodeIndex)
                                     .field("finished", &PixPath::finished)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixPath)

PixPath::PointPtr PixPath::_point;

namespace {
// computeReference writes through _point unchecked, so no path may be updated before this startup
// step or after the matching drop.
void initPathStatics() { PixPath::_point = PixPoint::get(); }
void dropPathStatics() { PixPath::_point = nullptr; }
}  // namespace
PIX_STARTUP(PixStartup::FOUNDATION, 30, "PixPath", initPathStatics, dropPathStatics)

PixPath::PixPath() : _nodes(std::make_shared<NodeList>()) {}

// Copies the list but not the points: later adds and removes leave the caller's list alone, while
// a moved point moves in both.
void PixPath::init(const NodeListPtr& nodes) {
    _nodes = nodes ? std::make_shared<NodeList>(*nodes) : std::make_shared<NodeList>();
}

void PixPath::init(const NodeList& nodes) { _nodes = std::make_shared<NodeList>(nodes); }

// Adopts the given list without copying it; null keeps the current one.
const PixPath::NodeListPtr& PixPath::set_nodes(NodeListPtr nodes) {
    if (nodes) _nodes = std::move(nodes);
    return _nodes;
}

// Lets nodes be added again after destroy, which leaves _nodes null.
PixPath::NodeList& PixPath::list() {
    if (!_nodes) _nodes = std::make_shared<NodeList>();
    return *_nodes;
}

PixPath::Ptr PixPath::start(NodeListPtr nodes, double Speed, int mode, bool autoRotate,
                            bool nodesAsReference) {
    if (nodes) _nodes = nodesAsReference ? std::move(nodes) : std::make_shared<NodeList>(*nodes);
    // Must come before restart, which reads the mode to choose the first node and the step.
    setProperties(Speed, mode, autoRotate);
    if (size() > 0) restart();
    return self();
}

PixPath::Ptr PixPath::setProperties(double Speed, int mode, bool autoRotate) {
    // The sign is dropped because direction comes from the mode and the node positions.
    speed = std::fabs(Speed);
    _mode = mode;
    _autoRotate = autoRotate;
    return self();
}

// Strips the axis flags so that callers can compare or switch on a single value: LOOP_FORWARD with
// HORIZONTAL_ONLY gives LOOP_FORWARD. If several direction bits are set, the first one tested
// wins.
int PixPath::direction() const {
    if (_mode & BACKWARD) return BACKWARD;
    if (_mode & LOOP_FORWARD) return LOOP_FORWARD;
    if (_mode & LOOP_BACKWARD) return LOOP_BACKWARD;
    if (_mode & YOYO) return YOYO;
    return FORWARD;
}

PixPath::Ptr PixPath::restart() {
    finished = false;
    // Makes the next update record the object's immovable flag and set it again, as onEnd has
    // dropped the record.
    _firstUpdate = true;
    active = size() > 0;
    if (!active) return self();
    // The direction bits decide, so an axis flag does not turn a backward walk
    // into a forward one that runs off the end of the list.
    const int dir = direction();
    if (dir == BACKWARD || dir == LOOP_BACKWARD) {
        nodeIndex = size() - 1;
        _inc = -1;
    } else {
        nodeIndex = 0;
        _inc = 1;
    }
    return self();
}

PixPath::Ptr PixPath::setNode(int index) {
    const int last = size() - 1;
    if (index < 0)
        index = 0;
    else if (index > last)
        index = last;
    nodeIndex = index;
    // Puts the object on the chosen node, then steps on to the next. In a forward walk over 4
    // nodes, index 9 is clamped to 3, the object lands there, and the step to 4 ends the path and
    // calls onComplete.
    advancePath(true);
    return self();
}

// Ends the walk and stops the object, without calling onComplete.
PixPath::Ptr PixPath::cancel() {
    onEnd();
    if (auto o = object.lock()) o->velocity->set(0, 0);
    return self();
}

PixPath::Ptr PixPath::reset() {
    autoCenter = true;
    return self();
}

// Points taken from the pool are remembered in _madeNodes, which is how destroy tells them from
// the caller's.
PixPath::PointPtr PixPath::madePoint(double x, double y) {
    PointPtr point = PixPoint::get(x, y);
    _madeNodes.insert(point);
    return point;
}

// An index past the end appends. A negative one would form an invalid iterator, so addAt and
// addPointAt reject it first, before a point is taken from the pool.
void PixPath::insertAt(PointPtr point, int index) {
    NodeList& nodes = list();
    if (index >= static_cast<int>(nodes.size()))
        nodes.push_back(std::move(point));
    else
        nodes.insert(nodes.begin() + index, std::move(point));
}

PixPath::Ptr PixPath::add(double x, double y) {
    list().push_back(madePoint(x, y));
    return self();
}

PixPath::Ptr PixPath::addAt(double x, double y, int index) {
    if (index < 0) return self();
    insertAt(madePoint(x, y), index);
    return self();
}

// With asReference the caller's own point joins the list: moving it later moves the path, and
// destroy does not put it back. Otherwise its coordinates are copied into a pooled point.
PixPath::Ptr PixPath::addPoint(const PointPtr& node, bool asReference) {
    list().push_back(asReference ? node : madePoint(node->x, node->y));
    return self();
}

PixPath::Ptr PixPath::addPointAt(const PointPtr& node, int index, bool asReference) {
    if (index < 0) return self();
    insertAt(asReference ? node : madePoint(node->x, node->y), index);
    return self();
}

PixPath::PointPtr PixPath::remove(const PointPtr& node) {
    if (!_nodes) return nullptr;
    // Looks for this very point, not for one with equal coordinates, and takes the first match.
    auto it = std::find(_nodes->begin(), _nodes->end(), node);
    if (it == _nodes->end()) return nullptr;
    PointPtr removed = *it;
    _nodes->erase(it);
    // The caller holds it now.
    _madeNodes.erase(removed);
    return removed;
}

PixPath::PointPtr PixPath::removeAt(int index) {
    const int length = size();
    if (length == 0) return nullptr;
    // With 5 nodes, 9 becomes 4, -2 becomes 3 and -9 becomes 0.
    if (index >= length - 1) index = length - 1;
    // A negative index counts from the end, never before the first node.
    if (index < 0) index = std::max(length + index, 0);
    PointPtr removed = (*_nodes)[index];
    _nodes->erase(_nodes->begin() + index);
    _madeNodes.erase(removed);
    return removed;
}

PixPath::PointPtr PixPath::head() const { return size() > 0 ? _nodes->front() : nullptr; }

PixPath::PointPtr PixPath::tail() const { return size() > 0 ? _nodes->back() : nullptr; }

// With autoCenter the middle of the object follows the path, otherwise its top-left position does.
void PixPath::computeReference(PixObject& o) const {
    if (autoCenter)
        _point->set(o.x + o.get_width() * 0.5, o.y + o.get_height() * 0.5);
    else
        _point->set(o.x, o.y);
}

void PixPath::update(double elapsed) {
    std::shared_ptr<PixObject> o = object.lock();
    if (!o) return;

    if (_firstUpdate) {
        // Kept until onEnd, which restores it; the object stays immovable while the path drives
        // it.
        _wasObjectImmovable = o->immovable;
        o->set_immovable(true);
        _firstUpdate = false;
    }

    // A list emptied or shortened under a running path: nothing left to follow
    // ends it; otherwise the walk goes on from the nearest node still there.
    const int length = size();
    if (length == 0) {
        cancel();
        return;
    }
    if (nodeIndex < 0)
        nodeIndex = 0;
    else if (nodeIndex >= length)
        nodeIndex = length - 1;

    computeReference(*o);
    PointPtr node = (*_nodes)[nodeIndex];
    const double dx = node->x - _point->x;
    const double dy = node->y - _point->y;
    const bool horizontalOnly = (_mode & HORIZONTAL_ONLY) != 0;
    const bool verticalOnly = (_mode & VERTICAL_ONLY) != 0;
    double distance;
    if (horizontalOnly)
        distance = std::fabs(dx);
    else if (verticalOnly)
        distance = std::fabs(dy);
    else
        distance = std::sqrt(dx * dx + dy * dy);

    // The node counts as reached when it is nearer than this update's travel: speed 100 and
    // elapsed 0.02 cover 2 units, so 1.5 away advances. This keeps the object from overshooting.
    // The test is strict, so speed 0 does not advance.
    if (distance < speed * elapsed) node = advancePath();

    // The completion callback may have detached the object or emptied the list.
    o = object.lock();
    if (!o || speed == 0) return;
    if (!node) {
        cancel();
        return;
    }
    // Measured again because the callback may have moved the object or updated another path, which
    // overwrites the shared _point.
    computeReference(*o);
    if (_point->equals(node))
        o->velocity->set(0, 0);
    else
        calculateVelocity(node, horizontalOnly, verticalOnly);
    // Any spin of the object's own is cleared, or it would turn away from the heading set here.
    if (_autoRotate) {
        o->angularVelocity = 0;
        o->angularAcceleration = 0;
        o->set_angle(angle);
    }
    // A one-way walk that ended in advancePath has just been given a velocity towards its last
    // node; this zeroes it. If onComplete restarted the path, finished is false again and the walk
    // goes on.
    if (finished) cancel();
}

// Steps to the next node and returns it, applying the mode's rule at the ends of the list. With
// snap the object is first placed on the current node, leaving alone the axis that an axis flag
// excludes. One-way modes call onEnd at their end; loops and yoyo only report completion and keep
// running.
PixPath::PointPtr PixPath::advancePath(bool snap) {
    if (snap) {
        PointPtr oldNode = nodeAt(nodeIndex);
        std::shared_ptr<PixObject> o = object.lock();
        if (oldNode && o) {
            if (!(_mode & VERTICAL_ONLY)) {
                o->set_x(oldNode->x);
                // Shifts by half the width so that the centre sits on the node: node x 100 and
                // width 20 give x 90.
                if (autoCenter) o->set_x(o->x - o->get_width() * 0.5);
            }
            if (!(_mode & HORIZONTAL_ONLY)) {
                o->set_y(oldNode->y);
                if (autoCenter) o->set_y(o->y - o->get_height() * 0.5);
            }
        }
    }

    nodeIndex += _inc;
    const int length = size();
    const int dir = direction();
    bool complete = false;
    switch (dir) {
        case BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = 0;
                onEnd();
                complete = true;
            }
            break;
        case LOOP_FORWARD:
            if (nodeIndex >= length) {
                nodeIndex = 0;
                complete = true;
            }
            break;
        case LOOP_BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = std::max(length - 1, 0);
                complete = true;
            }
            break;
        case YOYO:
            if (_inc > 0) {
                if (nodeIndex >= length) {
                    // Turns to the node before the last, so the end is not visited twice: 4 nodes
                    // run 0 1 2 3 2 1 0 1. With a single node the index stays 0.
                    nodeIndex = std::max(length - 2, 0);
                    _inc = -_inc;
                    complete = true;
                }
            } else if (nodeIndex < 0) {
                nodeIndex = 1;
                // A list of one node has no index 1, so the turn falls back to 0.
                if (nodeIndex >= length) nodeIndex = length - 1;
                if (nodeIndex < 0) nodeIndex = 0;
                _inc = -_inc;
                complete = true;
            }
            break;
        default:
            if (nodeIndex >= length) {
                nodeIndex = length - 1;
                onEnd();
                complete = true;
            }
            break;
    }

    // A step against the mode's direction (the mode changed without a restart)
    // or a list shortened under the path leaves the index outside the list:
    // one-way walks end at the nearest end, loops wrap, a yoyo stays at the end.
    if (!complete && length > 0 && (nodeIndex < 0 || nodeIndex >= length)) {
        // For example, a forward walk over 4 nodes switched to BACKWARD by setProperties still has
        // _inc 1; stepping from 3 to 4 passes the BACKWARD case and ends the path at 3.
        const bool below = nodeIndex < 0;
        if (dir == LOOP_FORWARD || dir == LOOP_BACKWARD) {
            nodeIndex = below ? length - 1 : 0;
            complete = true;
        } else {
            nodeIndex = below ? 0 : length - 1;
            if (dir != YOYO) {
                onEnd();
                complete = true;
            }
        }
    }

    // Called after index and flags are settled, so the callback may restart or change the path;
    // the node is looked up afterwards and reflects that.
    if (complete && onComplete) onComplete(self());
    return nodeAt(nodeIndex);
}

void PixPath::calculateVelocity(const PointPtr& node, bool horizontalOnly, bool verticalOnly) {
    std::shared_ptr<PixObject> o = object.lock();
    if (!o) return;
    PixPoint& velocity = *o->velocity;
    // Straight moves get the exact speed on one axis and a fixed angle, without trigonometry.
    // Angle 0 points up, 90 right, 180 down and -90 left.
    if (horizontalOnly || _point->y == node->y) {
        velocity.set_x(node->x > _point->x ? speed : -speed);
        angle = velocity.x < 0 ? -90 : 90;
        // Under HORIZONTAL_ONLY the y velocity is not the path's to change, so it is cleared only
        // for a free path.
        if (!horizontalOnly) velocity.set_y(0);
    } else if (verticalOnly || _point->x == node->x) {
        velocity.set_y(node->y > _point->y ? speed : -speed);
        angle = velocity.y < 0 ? 0 : 180;
        if (!verticalOnly) velocity.set_x(0);
    } else {
        angle = _point->angleBetween(node);
        // Starts from straight up, which is angle 0, and turns that vector about the origin, so
        // its length remains speed.
        velocity.set(0, -speed);
        velocity.rotate(PixPoint::weak(0, 0), angle);
    }
}

void PixPath::onEnd() {
    finished = true;
    active = false;
    // Empty when no update has run yet or the flag was already restored. A finishing update
    // reaches onEnd twice, through advancePath and cancel, and the second call must not touch the
    // flag.
    if (_wasObjectImmovable) {
        if (std::shared_ptr<PixObject> o = object.lock()) o->set_immovable(*_wasObjectImmovable);
    }
    _wasObjectImmovable = std::nullopt;
}

// Points taken out by remove or removeAt have left both the list and _madeNodes, so they stay with
// whoever received them.
void PixPath::destroy() {
    // Only the points this path took from the pool go back; the caller's stay theirs.
    if (_nodes) {
        for (const PointPtr& node : *_nodes)
            if (node && _madeNodes.count(node)) node->put();
        _nodes->clear();
    }
    _madeNodes.clear();
    _nodes = nullptr;
    object.reset();
    onComplete = nullptr;
}
