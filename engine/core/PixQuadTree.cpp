/*
 * Narrows an overlap test to objects that share a region of the world. Loading writes one object's
 * edges into statics and sends it down through addObject, which creates quadrants on demand. Every
 * node's lists also hold what was stored in its ancestors, so executeNode can pair objects within
 * one node and never has to look upwards. A pair that shares several nodes is therefore tested in
 * each of them, and callbacks can see it more than once. Destroying the root hands nodes and list
 * entries back for the next test.
 */
#include "PixQuadTree.h"

#include <cmath>

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixError.h"
#include "PixG.h"
#include "PixLinkedList.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixStartup.h"
#include "PixState.h"
#include "PixTypedGroup.h"

const PixClass& PixQuadTree::staticClass() {
    static const PixClass& cls = PixClass::define<PixQuadTree>("pix.system.PixQuadTree")
                                     .extends<PixRect>()
                                     .field("exists", &PixQuadTree::exists)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixQuadTree)

int PixQuadTree::divisions = 0;
// Written when a root is reset and read by every node below it, so all nodes of a tree share one
// limit.
int PixQuadTree::_min = 0;
std::shared_ptr<PixObject> PixQuadTree::_object;
// The edges of the object being inserted, set by addMembers and read at each level by addObject,
// which is why the recursion passes no arguments.
double PixQuadTree::_objectLeftEdge = 0;
double PixQuadTree::_objectTopEdge = 0;
double PixQuadTree::_objectRightEdge = 0;
double PixQuadTree::_objectBottomEdge = 0;
// Chosen by add and read by addToList, to pick the list that receives the object.
int PixQuadTree::_list = 0;
bool PixQuadTree::_useBothLists = false;
PixQuadTree::ProcessCallback PixQuadTree::_processingCallback;
PixQuadTree::NotifyCallback PixQuadTree::_notifyCallback;
// The inner loop's position: executeNode sets where it starts and overlapNode moves it on.
PixQuadTree::ListPtr PixQuadTree::_iterator;
double PixQuadTree::_objectHullX = 0;
double PixQuadTree::_objectHullY = 0;
double PixQuadTree::_objectHullWidth = 0;
double PixQuadTree::_objectHullHeight = 0;
double PixQuadTree::_checkObjectHullX = 0;
double PixQuadTree::_checkObjectHullY = 0;
double PixQuadTree::_checkObjectHullWidth = 0;
double PixQuadTree::_checkObjectHullHeight = 0;
int PixQuadTree::_NUM_CACHED_QUAD_TREES = 0;
// Cached nodes form a stack linked through next; recycle and destroy both work at this end.
PixQuadTree::Ptr PixQuadTree::_cachedTreesHead;
bool PixQuadTree::_executing = false;

namespace {
// Empties the statics that own objects or captured callback state. Left alone, they would be
// released during static destruction, whose order across source files the language does not fix.
void dropQuadTreeCache() {
    PixQuadTree::clearCache();
    PixQuadTree::_object = nullptr;
    PixQuadTree::_iterator = nullptr;
    PixQuadTree::_processingCallback = nullptr;
    PixQuadTree::_notifyCallback = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::CORE, 41, "PixQuadTree", nullptr, dropQuadTreeCache)

void PixQuadTree::init(double X, double Y, double Width, double Height, const Ptr& parent) {
    // Only a new node passes through here; one from the cache is set up by reset alone.
    PixRect::init(X, Y, Width, Height);
    reset(X, Y, Width, Height, parent);
}

PixQuadTree::Ptr PixQuadTree::recycle(double X, double Y, double Width, double Height, const Ptr& parent) {
    if (Ptr node = _cachedTreesHead) {
        _cachedTreesHead = node->next;
        // Without this a node in use would keep the rest of the cache chain alive through its
        // link.
        node->next = nullptr;
        _NUM_CACHED_QUAD_TREES--;
        node->reset(X, Y, Width, Height, parent);
        return node;
    }
    return make<PixQuadTree>(X, Y, Width, Height, parent);
}

void PixQuadTree::clearCache() {
    // Unlinks and frees one node at a time. Dropping just the head would destroy the chain
    // recursively through next, and a long cache could exhaust the stack.
    Ptr node = std::move(_cachedTreesHead);
    while (node) {
        Ptr following = std::move(node->next);
        node = std::move(following);
    }
    _NUM_CACHED_QUAD_TREES = 0;
}

// An empty list is one entry without an object, so a live node's heads are never null. The first
// object fills that entry; each later one gets a new entry behind the tail. Callers pass the tail
// by reference because it moves.
void PixQuadTree::append(ListPtr& tail, const std::shared_ptr<PixObject>& object) {
    if (tail->object) {
        ListPtr previous = tail;
        tail = PixLinkedList::recycle();
        previous->next = tail;
    }
    tail->object = object;
}

void PixQuadTree::reset(double X, double Y, double Width, double Height, const Ptr& parent) {
    set(X, Y, Width, Height);
    exists = true;

    // Head and tail begin as the same empty entry, the state append expects.
    _headA = _tailA = PixLinkedList::recycle();
    _headB = _tailB = PixLinkedList::recycle();

    // A child copies what its parent holds at this moment; objects stored in the parent later
    // arrive through addToList. A node without a parent is a root and derives _min instead.
    if (parent) {
        // Skips an empty list, whose single entry carries no object to copy.
        if (parent->_headA->object)
            for (ListPtr entry = parent->_headA; entry; entry = entry->next) append(_tailA, entry->object);
        if (parent->_headB->object)
            for (ListPtr entry = parent->_headB; entry; entry = entry->next) append(_tailB, entry->object);
    } else {
        // Fewer than one division would leave the smallest node size undefined.
        const int d = divisions < 1 ? 1 : divisions;
        // For a 640 by 480 world and 6 divisions this is 1120 / 12, rounded down to 93. Nodes then
        // halve from 640 by 480 through 320 by 240 and 160 by 120 to 80 by 60, where neither side
        // exceeds 93 and division stops.
        _min = PixNumber::toInt(std::floor((Width + Height) / (2.0 * d)));
    }
    _canSubdivide = Width > _min || Height > _min;

    // Quadrants are made by child when an object first needs them, so empty regions cost nothing.
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    _leftEdge = X;
    _rightEdge = X + Width;
    _halfWidth = Width * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = Y;
    _bottomEdge = Y + Height;
    _halfHeight = Height * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

void PixQuadTree::refuseNested() {
    if (_executing)
        throw PixError("PixQuadTree: an overlap test cannot start inside the callbacks of another.");
}

void PixQuadTree::load(const Basic& objectOrGroup1, const Basic& objectOrGroup2,
                       NotifyCallback notifyCallback, ProcessCallback processCallback) {
    // Checked before any static is written, so a refused call leaves the running test's state as
    // it was.
    refuseNested();
    add(objectOrGroup1, A_LIST);
    if (objectOrGroup2) {
        add(objectOrGroup2, B_LIST);
        // Depends on whether a second set was given, not on whether it held anything. An empty
        // second group yields no pairs, rather than testing the first set against itself.
        _useBothLists = true;
    } else {
        _useBothLists = false;
    }
    _notifyCallback = std::move(notifyCallback);
    _processingCallback = std::move(processCallback);
}

void PixQuadTree::add(const Basic& objectOrGroup, int list) {
    refuseNested();
    _list = list;
    addMembers(objectOrGroup);
}

// Walks groups recursively and inserts each object that can collide. Members that are null or do
// not exist are passed over, a sub-group with its whole content. Every object's edges are written
// just before its addObject call, because the statics hold one object at a time.
void PixQuadTree::addMembers(const Basic& objectOrGroup) {
    if (std::shared_ptr<PixGroup> group = PixGroup::resolveGroup(objectOrGroup)) {
        const PixGroup::Storage& members = group->members;
        const int length = group->length;
        for (int i = 0; i < length; i++) {
            // length and the size of the storage are separate values, so the index is checked
            // against both.
            if (i >= static_cast<int>(members.size())) continue;
            const Basic& basic = members[i];
            if (!basic || !basic->exists) continue;
            if (PixGroup::resolveGroup(basic)) {
                addMembers(basic);
                continue;
            }
            // A basic object that is not positioned cannot be placed.
            std::shared_ptr<PixObject> object = std::dynamic_pointer_cast<PixObject>(basic);
            if (!object || !object->exists || object->allowCollisions == 0) continue;
            _object = std::move(object);
            // Placement uses the box at the current position; the swept hull counts only in
            // overlapNode.
            _objectLeftEdge = _object->x;
            _objectTopEdge = _object->y;
            _objectRightEdge = _object->x + _object->get_width();
            _objectBottomEdge = _object->y + _object->get_height();
            addObject();
        }
        return;
    }
    std::shared_ptr<PixObject> object = std::dynamic_pointer_cast<PixObject>(objectOrGroup);
    if (!object || !object->exists || object->allowCollisions == 0) return;
    _object = std::move(object);
    _objectLeftEdge = _object->x;
    _objectTopEdge = _object->y;
    _objectRightEdge = _object->x + _object->get_width();
    _objectBottomEdge = _object->y + _object->get_height();
    addObject();
}

// Passing this node as the parent is what gives a new quadrant its copies of the lists. X and Y
// are the quadrant's top left corner; all four are half the node's size.
PixQuadTree::Ptr PixQuadTree::child(Ptr& slot, double X, double Y) {
    if (!slot) slot = recycle(X, Y, _halfWidth, _halfHeight, self());
    return slot;
}

// Goes down until a node is covered by the object or too small to divide. In the 640 by 480 world
// with _min 93, a 50 by 50 object at (100, 100) fits the north-west quadrant, then crosses the
// line at y 120 and goes both ways, ending in the 80 by 60 nodes at (80, 60) and (80, 120).
void PixQuadTree::addObject() {
    // Stored here when the node cannot be divided or lies wholly inside the object.
    if (!_canSubdivide || (_leftEdge >= _objectLeftEdge && _rightEdge <= _objectRightEdge &&
                           _topEdge >= _objectTopEdge && _bottomEdge <= _objectBottomEdge)) {
        addToList();
        return;
    }

    // Wholly inside one quadrant: down into that child only.
    if (_objectLeftEdge > _leftEdge && _objectRightEdge < _midpointX) {
        if (_objectTopEdge > _topEdge && _objectBottomEdge < _midpointY) {
            child(_northWestTree, _leftEdge, _topEdge)->addObject();
            return;
        }
        if (_objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge) {
            child(_southWestTree, _leftEdge, _midpointY)->addObject();
            return;
        }
    }
    // The comparisons are strict, so an object that touches a quadrant's border is left to the
    // overlap tests further down.
    if (_objectLeftEdge > _midpointX && _objectRightEdge < _rightEdge) {
        if (_objectTopEdge > _topEdge && _objectBottomEdge < _midpointY) {
            child(_northEastTree, _midpointX, _topEdge)->addObject();
            return;
        }
        if (_objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge) {
            child(_southEastTree, _midpointX, _midpointY)->addObject();
            return;
        }
    }

    // Across quadrants: into every one it overlaps.
    if (_objectRightEdge > _leftEdge && _objectLeftEdge < _midpointX && _objectBottomEdge > _topEdge &&
        _objectTopEdge < _midpointY)
        child(_northWestTree, _leftEdge, _topEdge)->addObject();
    // Touching a border is not overlapping. An object wholly outside a node that can be divided
    // passes none of the four tests, so one beyond the world bounds is not stored and takes no
    // part.
    if (_objectRightEdge > _midpointX && _objectLeftEdge < _rightEdge && _objectBottomEdge > _topEdge &&
        _objectTopEdge < _midpointY)
        child(_northEastTree, _midpointX, _topEdge)->addObject();
    if (_objectRightEdge > _midpointX && _objectLeftEdge < _rightEdge && _objectBottomEdge > _midpointY &&
        _objectTopEdge < _bottomEdge)
        child(_southEastTree, _midpointX, _midpointY)->addObject();
    if (_objectRightEdge > _leftEdge && _objectLeftEdge < _midpointX && _objectBottomEdge > _midpointY &&
        _objectTopEdge < _bottomEdge)
        child(_southWestTree, _leftEdge, _midpointY)->addObject();
}

// Stores the object here and in every node already below. Those children copied the lists when
// they were made and would otherwise miss it; children made later copy it from here.
void PixQuadTree::addToList() {
    append(_list == A_LIST ? _tailA : _tailB, _object);
    if (!_canSubdivide) return;
    if (_northWestTree) _northWestTree->addToList();
    if (_northEastTree) _northEastTree->addToList();
    if (_southEastTree) _southEastTree->addToList();
    if (_southWestTree) _southWestTree->addToList();
}

bool PixQuadTree::execute() {
    refuseNested();
    _executing = true;
    // The destructor clears the flag also when a callback throws; otherwise every later test would
    // be refused.
    struct Done {
        ~Done() { PixQuadTree::_executing = false; }
    } done;
    return executeNode();
}

// Pairs the objects of this node, then does the same in each quadrant. A hit does not end the
// search, since every pair has to reach the callbacks.
bool PixQuadTree::executeNode() {
    bool result = false;
    if (_headA->object) {
        for (ListPtr entry = _headA; entry; entry = entry->next) {
            _object = entry->object;
            // With one list the partners start after the current entry, so each two entries meet
            // once: 4 objects give 6 pairs. With two lists every entry of A runs through all of B.
            _iterator = _useBothLists ? _headB : entry->next;
            // Existence and collision flags were checked on loading, but a callback earlier in
            // this test may have changed them.
            if (_object && _object->exists && _object->allowCollisions > 0 && _iterator &&
                _iterator->object && overlapNode())
                result = true;
        }
    }
    if (_northWestTree && _northWestTree->executeNode()) result = true;
    if (_northEastTree && _northEastTree->executeNode()) result = true;
    if (_southEastTree && _southEastTree->executeNode()) result = true;
    if (_southWestTree && _southWestTree->executeNode()) result = true;
    return result;
}

bool PixQuadTree::overlapNode() {
    // The box the object swept during its last motion step.
    const PixObject& o = *_object;
    // The hull is computed once per call, so a callback that moves the object does not alter it
    // for the partners still to come. With x 10, last x 4 and width 16 it starts at 4 and is 22
    // wide, covering 4 to 26.
    _objectHullX = PixNumber::min(o.x, o.last->x);
    _objectHullY = PixNumber::min(o.y, o.last->y);
    _objectHullWidth = const_cast<PixObject&>(o).get_width() + std::fabs(o.x - o.last->x);
    _objectHullHeight = const_cast<PixObject&>(o).get_height() + std::fabs(o.y - o.last->y);

    bool result = false;
    while (_iterator) {
        std::shared_ptr<PixObject> check = _iterator->object;
        // The same object can be in both lists, so a match with itself has to be skipped.
        if (!check || check == _object || !check->exists || check->allowCollisions <= 0) {
            _iterator = _iterator->next;
            continue;
        }
        _checkObjectHullX = PixNumber::min(check->x, check->last->x);
        _checkObjectHullY = PixNumber::min(check->y, check->last->y);
        _checkObjectHullWidth = check->get_width() + std::fabs(check->x - check->last->x);
        _checkObjectHullHeight = check->get_height() + std::fabs(check->y - check->last->y);

        // Strict comparisons again: hulls that only share an edge do not overlap.
        if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
            _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
            _objectHullY + _objectHullHeight > _checkObjectHullY &&
            _objectHullY < _checkObjectHullY + _checkObjectHullHeight) {
            // Copies: the callbacks may not reach the statics, but they may drop their own references.
            std::shared_ptr<PixObject> first = _object;
            // The process callback has the last word. When it returns false the pair is neither
            // notified nor counted; without one, each overlap counts.
            if (!_processingCallback || _processingCallback(first, check)) {
                if (_notifyCallback) _notifyCallback(first, check);
                result = true;
            }
        }
        if (_iterator) _iterator = _iterator->next;
    }
    return result;
}

void PixQuadTree::destroy() {
    // A head's destroy returns its whole chain; the tail was part of it, so
    // its own destroy then does nothing.
    _headA = PixDestroyUtil::destroy(_headA);
    _headB = PixDestroyUtil::destroy(_headB);
    _tailA = PixDestroyUtil::destroy(_tailA);
    _tailB = PixDestroyUtil::destroy(_tailB);

    // The children go back before this node does, so the cache receives nodes without subtrees.
    _northWestTree = PixDestroyUtil::destroy(_northWestTree);
    _northEastTree = PixDestroyUtil::destroy(_northEastTree);
    _southWestTree = PixDestroyUtil::destroy(_southWestTree);
    _southEastTree = PixDestroyUtil::destroy(_southEastTree);

    _object = nullptr;
    // Releases whatever the callbacks captured, so it does not outlive the test.
    _processingCallback = nullptr;
    _notifyCallback = nullptr;
    exists = false;

    // Puts the node on top of the cache, where recycle looks first.
    next = _cachedTreesHead;
    _cachedTreesHead = self();
    _NUM_CACHED_QUAD_TREES++;
}

// The facade's overlap test: one tree over the world bounds per call.
bool PixG::overlap(Basic objectOrGroup1, Basic objectOrGroup2, PairCallback notifyCallback,
                   ProcessCallback processCallback) {
    PixQuadTree::refuseNested();
    // Without a first argument the whole current state is tested.
    if (!objectOrGroup1) objectOrGroup1 = get_state();
    // The same group given twice becomes one list; as two lists, each pair would come up in both
    // orders.
    if (objectOrGroup2 == objectOrGroup1) objectOrGroup2 = nullptr;
    // Has to precede recycle, because resetting the root derives _min from it.
    PixQuadTree::divisions = worldDivisions;
    PixQuadTree::Ptr root =
        PixQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
    // The tree goes back to the cache also when a callback throws.
    struct Release {
        PixQuadTree::Ptr& root;
        // Runs after the result of execute has been computed, so the return value does not depend
        // on the tree any more.
        ~Release() {
            if (root) root->destroy();
        }
    } release{root};
    root->load(objectOrGroup1, objectOrGroup2, std::move(notifyCallback), std::move(processCallback));
    return root->execute();
}
