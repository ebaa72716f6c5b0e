// The spatial index behind PixG::overlap and PixG::collide: a tree of
// rectangles over the world bounds, each node holding the objects that reach
// it in two lists (A, and B when a second set is loaded), tested pair by pair
// on their swept hulls with a notify callback and an optional process
// callback. Nodes and list entries come from caches, so a steady stream of
// tests allocates nothing once the caches have grown to the largest tree.
//
// One test at a time: the working state lives in statics shared by all
// nodes. The calling order is: divisions set, root from recycle, load,
// execute, destroy of the root. A callback that starts another test is
// refused with a PixError.
#pragma once
#include <functional>
#include <memory>

#include "PixRect.h"

class PixBasic;
class PixLinkedList;
class PixObject;

class PixQuadTree : public PixRect {
    PIX_CLASS(PixQuadTree)
public:
    using Ptr = std::shared_ptr<PixQuadTree>;
    using Basic = std::shared_ptr<PixBasic>;
    using ListPtr = std::shared_ptr<PixLinkedList>;
    using NotifyCallback = std::function<void(Basic, Basic)>;
    using ProcessCallback = std::function<bool(Basic, Basic)>;

    static constexpr int A_LIST = 0;
    static constexpr int B_LIST = 1;

    bool exists = false;
    // The node may get children: its width or height is greater than _min.
    bool _canSubdivide = false;
    ListPtr _headA, _tailA;
    ListPtr _headB, _tailB;
    Ptr _northWestTree, _northEastTree, _southEastTree, _southWestTree;
    double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
    double _halfWidth = 0, _halfHeight = 0;
    double _midpointX = 0, _midpointY = 0;
    // The next node of the node cache while this node is cached.
    Ptr next;

    // Set before a root is taken; a root derives _min from it (at least 1 counts).
    static int divisions;
    static int _min;
    static std::shared_ptr<PixObject> _object;
    static double _objectLeftEdge, _objectTopEdge, _objectRightEdge, _objectBottomEdge;
    static int _list;
    static bool _useBothLists;
    static ProcessCallback _processingCallback;
    static NotifyCallback _notifyCallback;
    static ListPtr _iterator;
    static double _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight;
    static double _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight;
    static int _NUM_CACHED_QUAD_TREES;
    static Ptr _cachedTreesHead;
    // A test's pairs are being tested (its callbacks may be running).
    static bool _executing;

    PixQuadTree() = default;
    // The constructor's body: the rectangle, then reset.
    void init(double X, double Y, double Width, double Height, const Ptr& parent = nullptr);

    // A node from the cache (reset over the rectangle), or a new one.
    static Ptr recycle(double X, double Y, double Width, double Height, const Ptr& parent = nullptr);
    // Lets go of every cached node.
    static void clearCache();

    // Sets the node up over the rectangle; a child starts with copies of its parent's lists.
    void reset(double X, double Y, double Width, double Height, const Ptr& parent = nullptr);
    // Loads the first set into list A and, when given, the second into list B.
    void load(const Basic& objectOrGroup1, const Basic& objectOrGroup2 = nullptr,
              NotifyCallback notifyCallback = nullptr, ProcessCallback processCallback = nullptr);
    // Inserts an object, or every object of a group (and of its sub-groups), into the list.
    void add(const Basic& objectOrGroup, int list);
    // Tests the loaded pairs; true when at least one counted.
    bool execute();
    // Returns this node, its children and their lists to the caches.
    void destroy() override;
    // Quad trees go back through their own cache only, never into the rectangle pool.
    void put() override {}

    void addObject();
    void addToList();
    bool overlapNode();

    // Throws when a test is running: its callbacks cannot start another.
    static void refuseNested();

private:
    void addMembers(const Basic& objectOrGroup);
    bool executeNode();
    Ptr child(Ptr& slot, double X, double Y);
    static void append(ListPtr& tail, const std::shared_ptr<PixObject>& object);
    Ptr self() { return sharedAs<PixQuadTree>(); }
};
