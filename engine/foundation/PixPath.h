// A path that steers one object along a list of node points at a constant
// speed by setting the object's velocity every step, so that the object's own
// motion does the moving: one way (FORWARD, BACKWARD), looping (LOOP_FORWARD,
// LOOP_BACKWARD) or back and forth (YOYO), optionally on one axis only
// (HORIZONTAL_ONLY, VERTICAL_ONLY, or-ed with a direction), optionally turning
// the object towards its heading, with a callback at every end, wrap or turn.
//
// The object links itself through its `path` setter, which keeps `object`
// pointing back at it; the object updates the path before its motion while
// `active` is set. The node list may be shared with the caller (start with
// nodesAsReference, set_nodes); points the path makes itself (add, addAt,
// copies made by addPoint, addPointAt) go back to the pool on destroy, the
// caller's own points never do.
#pragma once
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "IPixDestroyable.h"
#include "PixCallback.h"
#include "PixReflectable.h"

class PixObject;
class PixPoint;

class PixPath : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixPath)
public:
    using Ptr = std::shared_ptr<PixPath>;
    using PointPtr = std::shared_ptr<PixPoint>;
    using NodeList = std::vector<PointPtr>;
    using NodeListPtr = std::shared_ptr<NodeList>;

    // Direction modes.
    static constexpr int FORWARD = 0x000000;
    static constexpr int BACKWARD = 0x000001;
    static constexpr int LOOP_FORWARD = 0x000010;
    static constexpr int LOOP_BACKWARD = 0x000100;
    static constexpr int YOYO = 0x001000;
    // Axis flags, or-ed with a direction.
    static constexpr int HORIZONTAL_ONLY = 0x010000;
    static constexpr int VERTICAL_ONLY = 0x100000;

    // Scratch for the object's reference position, shared by every path.
    static PointPtr _point;

    NodeListPtr _nodes;
    // Pixels per second, never negative.
    double speed = 0;
    // Heading of the last velocity set, in degrees: 0 up, 90 right, 180 down, -90 left.
    double angle = 0;
    // The object's centre, not its top-left corner, follows the nodes.
    bool autoCenter = true;
    bool active = false;
    // Called at each end, wrap or turn.
    PixCallback<void(Ptr)> onComplete;
    // The node the object is heading for.
    int nodeIndex = 0;
    // A one-way path has reached its last node.
    bool finished = false;
    int _mode = FORWARD;
    int _inc = 1;
    bool _autoRotate = false;
    // The object's immovable flag before the path took it over.
    std::optional<bool> _wasObjectImmovable;
    bool _firstUpdate = false;
    // The object being moved (a back-reference; the object holds the path).
    std::weak_ptr<PixObject> object;
    // The points this path took from the pool itself.
    std::unordered_set<PointPtr> _madeNodes;

    PixPath();
    // The constructor's body: a new list holding the same points, or an empty one.
    void init(const NodeListPtr& nodes = nullptr);
    void init(const NodeList& nodes);

    const NodeListPtr& get_nodes() const { return _nodes; }
    // Takes the list itself (no copy); null keeps the current list.
    const NodeListPtr& set_nodes(NodeListPtr nodes);

    // With nodes: takes the list itself (asReference) or a new list of the same
    // points; then setProperties and, when the list is not empty, restart.
    Ptr start(NodeListPtr nodes = nullptr, double speed = 100, int mode = FORWARD, bool autoRotate = false,
              bool nodesAsReference = false);
    Ptr setProperties(double speed = 100, int mode = FORWARD, bool autoRotate = false);
    // Runs again from the first node of the mode's direction.
    Ptr restart();
    // Snaps the object onto the node (index clamped into the list) and heads on from there.
    Ptr setNode(int index);
    // Ends the path and stops the object.
    Ptr cancel();
    Ptr reset();

    Ptr add(double x, double y);
    // A negative index adds nothing; an index past the end appends.
    Ptr addAt(double x, double y, int index);
    Ptr addPoint(const PointPtr& node, bool asReference = false);
    Ptr addPointAt(const PointPtr& node, int index, bool asReference = false);
    // The first entry that is this very point, taken out; null when none is.
    PointPtr remove(const PointPtr& node);
    // An index at or past the last removes the last; a negative one counts from the end.
    PointPtr removeAt(int index);
    PointPtr head() const;
    PointPtr tail() const;

    // One step of steering towards the current node.
    virtual void update(double elapsed);
    void destroy() override;

    // Moves on to the next node by the mode's rules, snapping the object onto
    // the node it leaves; returns the node now aimed at, or null.
    PointPtr advancePath(bool snap = true);
    void calculateVelocity(const PointPtr& node, bool horizontalOnly, bool verticalOnly);
    void onEnd();

private:
    // The direction bit that decides (the first of BACKWARD, LOOP_FORWARD,
    // LOOP_BACKWARD, YOYO the mode has), else FORWARD.
    int direction() const;
    int size() const { return _nodes ? static_cast<int>(_nodes->size()) : 0; }
    PointPtr nodeAt(int index) const { return index >= 0 && index < size() ? (*_nodes)[index] : nullptr; }
    PointPtr madePoint(double x, double y);
    void computeReference(PixObject& o) const;
    // The node list, made anew when destroy dropped it.
    NodeList& list();
    void insertAt(PointPtr point, int index);
    Ptr self() { return sharedAs<PixPath>(); }
};
