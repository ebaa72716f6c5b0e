/*
 * Drives objects along node paths in fixed time steps and checks where they go, when they finish
 * and who owns the points. A Follower ties an object to a path, so updating the object also
 * advances the path, which sets the velocity and the index of the node ahead. The tests cover the
 * walking modes, axis limits, node lists edited during a walk, snapping and list editing. Points
 * follow pool rules: those the path made go back on destroy, and those supplied by the caller do
 * not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PixObject.h"
#include "PixPath.h"
#include "PixPoint.h"

namespace {

using Nodes = PixPath::NodeList;

// The points come from the pool and the returned list holds them; nothing here puts them back.
std::shared_ptr<Nodes> nodesAt(std::initializer_list<std::pair<double, double>> points) {
    auto nodes = std::make_shared<Nodes>();
    for (auto [x, y] : points) nodes->push_back(PixPoint::get(x, y));
    return nodes;
}

// An object of 10 x 10 centred on (cx, cy), following a new path.
struct Follower {
    std::shared_ptr<PixObject> object;
    std::shared_ptr<PixPath> path = make<PixPath>();
    int completions = 0;
    std::vector<int> visited;

    // The position passed to the object is its top-left corner, so half the size is taken off the
    // centre.
    explicit Follower(double cx = 0, double cy = 0, double w = 10, double h = 10)
        : object(make<PixObject>(cx - w / 2, cy - h / 2, w, h)) {
        object->set_path(path);
        // The callback captures this, so a Follower must not be copied or moved while its path can
        // still complete.
        path->onComplete = [this](std::shared_ptr<PixPath>) { completions++; };
    }
    // Steps of 0.1 s; records each new node index headed for.
    void run(int steps) {
        for (int i = 0; i < steps; i++) {
            object->update(0.1);
            // Compared with the last entry only, so a node visited again later is recorded again,
            // while repeated steps towards one node add nothing.
            if (visited.empty() || visited.back() != path->nodeIndex) visited.push_back(path->nodeIndex);
        }
    }
};

}  // namespace

TEST(PixPath, OneNodeForwardEndsOnceAndRestoresTheObject) {
    Follower f(0, 0, 10, 20);
    f.object->set_immovable(false);
    // The node is about 141 units away and a step covers 10, so 40 further steps run well past the
    // arrival. That makes the single completion below meaningful.
    f.path->start(nodesAt({{100, 100}}), 100);
    EXPECT_TRUE(f.path->active);
    f.object->update(0.1);
    EXPECT_TRUE(f.object->immovable) << "held still against collisions while on the path";
    f.run(40);
    EXPECT_TRUE(f.path->finished);
    EXPECT_FALSE(f.path->active);
    EXPECT_EQ(f.completions, 1);
    EXPECT_EQ(f.object->velocity->x, 0);
    EXPECT_EQ(f.object->velocity->y, 0);
    EXPECT_FALSE(f.object->immovable);
    // Snapped with its centre on the node.
    EXPECT_EQ(f.object->x, 95);
    // The node's 100 less half the height of 20; x above is 100 less half the width of 10.
    EXPECT_EQ(f.object->y, 90);
}

TEST(PixPath, YoyoTurnsAtBothEnds) {
    Follower f;
    f.path->start(nodesAt({{0, 0}, {50, 0}, {100, 0}}), 100, PixPath::YOYO);
    // The object already stands on node 0, so the first step moves on before run can record it.
    f.visited.push_back(0);
    // One sweep is 100 units, or about ten steps, so 60 steps are ample for the seven entries
    // expected.
    f.run(60);
    std::vector<int> expected{0, 1, 2, 1, 0, 1, 2};
    ASSERT_GE(f.visited.size(), expected.size());
    // Only the beginning is compared, because the walk goes on and may have recorded further
    // turns.
    EXPECT_EQ(std::vector<int>(f.visited.begin(), f.visited.begin() + expected.size()), expected);
    EXPECT_GE(f.completions, 2);
    EXPECT_FALSE(f.path->finished);

    // One node: every arrival keeps index 0, flips the step and completes.
    Follower one;
    one.path->start(nodesAt({{0, 0}}), 100, PixPath::YOYO);
    one.run(3);
    EXPECT_EQ(one.path->nodeIndex, 0);
    EXPECT_EQ(one.completions, 3);
    EXPECT_TRUE(one.path->active);
}

TEST(PixPath, LoopBackwardStartsAtTheEndAndWraps) {
    Follower f(100, 0);
    // The object starts on the last node, which is also where this mode begins.
    f.path->start(nodesAt({{0, 0}, {50, 0}, {100, 0}}), 100, PixPath::LOOP_BACKWARD);
    EXPECT_EQ(f.path->nodeIndex, 2);
    f.visited.push_back(2);
    f.run(40);
    // After node 0 the index wraps to 2, and that wrap counts as a completion.
    std::vector<int> expected{2, 1, 0, 2};
    ASSERT_GE(f.visited.size(), expected.size());
    EXPECT_EQ(std::vector<int>(f.visited.begin(), f.visited.begin() + expected.size()), expected);
    EXPECT_GE(f.completions, 1);
    EXPECT_TRUE(f.path->active);
}

TEST(PixPath, BackwardWithAnAxisFlagStaysInsideTheList) {
    // The axis flag must not turn the walk forward: it starts at the last node
    // and ends at the first.
    for (int axis : {PixPath::HORIZONTAL_ONLY, PixPath::VERTICAL_ONLY}) {
        Follower f(100, 100);
        // The modes are bit flags. The nodes lie on a diagonal, so either axis alone still has a
        // distance to cover.
        f.path->start(nodesAt({{0, 0}, {50, 50}, {100, 100}}), 100, PixPath::BACKWARD | axis);
        EXPECT_EQ(f.path->nodeIndex, 2);
        f.run(60);
        EXPECT_TRUE(f.path->finished) << axis;
        EXPECT_EQ(f.path->nodeIndex, 0) << axis;
        EXPECT_EQ(f.completions, 1) << axis;
    }
}

TEST(PixPath, ANodeListShortenedOrEmptiedUnderARunningPath) {
    auto nodes = nodesAt({{0, 0}, {50, 0}, {100, 0}});
    Follower f;
    // The last argument makes the path work on this very list, which is why the edits below reach
    // it while it runs.
    f.path->start(nodes, 100, PixPath::FORWARD, false, true);
    f.run(7);
    // Seven steps cover at most 70 units: past the node at 50 but short of 100, so the path is
    // still heading for index 2.
    ASSERT_EQ(f.path->nodeIndex, 2);
    ASSERT_TRUE(f.path->active);
    // Index 2 now lies outside a list of one, and the path has to fall back to the remaining node
    // and finish there.
    nodes->resize(1);
    f.run(30);
    EXPECT_TRUE(f.path->finished);
    EXPECT_EQ(f.path->nodeIndex, 0);

    Follower g;
    auto shared = nodesAt({{0, 0}, {50, 0}});
    g.path->start(shared, 100, PixPath::LOOP_FORWARD, false, true);
    g.run(3);
    shared->clear();
    g.run(1);
    EXPECT_FALSE(g.path->active);
    // With no nodes left the path must also stop the object, which would otherwise drift on at its
    // last velocity.
    EXPECT_EQ(g.object->velocity->x, 0);
}

TEST(PixPath, DestroyReturnsOnlyThePointsThePathMade) {
    auto mine = PixPoint::get(1, 1);
    auto alsoMine = PixPoint::get(2, 2);
    auto copied = PixPoint::get(3, 3);
    auto path = make<PixPath>();
    // The list now grows to mine, alsoMine, a copy of copied, and a point made by add, in that
    // order.
    path->start(std::make_shared<Nodes>(Nodes{mine}), 100);
    // The second argument stores the caller's own point instead of a copy.
    path->addPoint(alsoMine, true);
    path->addPoint(copied);
    path->add(4, 4);
    auto made = path->tail();
    // Kept in a local so that its pool flag can still be read once the path has let go of it.
    auto copy = (*path->get_nodes())[2];
    ASSERT_NE(copy, copied);
    path->destroy();
    EXPECT_FALSE(mine->_inPool);
    EXPECT_FALSE(alsoMine->_inPool);
    EXPECT_FALSE(copied->_inPool);
    EXPECT_TRUE(copy->_inPool);
    EXPECT_TRUE(made->_inPool);
    EXPECT_EQ(path->get_nodes(), nullptr);
    EXPECT_TRUE(path->object.expired());
    mine->put();
    alsoMine->put();
    copied->put();

    // A made point handed out by remove is the caller's from then on.
    auto other = make<PixPath>();
    other->add(5, 5);
    auto removed = other->removeAt(0);
    // Gives destroy a point of its own to return, while the removed one must stay out of the pool.
    other->add(6, 6);
    other->destroy();
    EXPECT_FALSE(removed->_inPool);
    removed->put();
}

TEST(PixPath, SpeedIsAbsoluteAndZeroNeverMoves) {
    Follower f(0, 0);
    f.path->start(nodesAt({{50, 0}, {100, 0}}), -50);
    EXPECT_EQ(f.path->speed, 50);

    Follower still(0, 0);
    // A velocity set beforehand shows that a path at speed 0 does not even write zeros.
    still.object->velocity->set(7, 8);
    still.path->start(nodesAt({{50, 0}, {100, 0}}), 0);
    still.run(5);
    EXPECT_EQ(still.path->nodeIndex, 0);
    EXPECT_EQ(still.object->velocity->x, 7);
    EXPECT_EQ(still.object->velocity->y, 8);
}

TEST(PixPath, HeadingAndAxes) {
    struct Case {
        double nx, ny;
        double vx, vy, angle;
    };
    // Angles are measured clockwise from straight up with y growing downwards: right is 90, down
    // 180 and left -90.
    for (auto c : {Case{50, 0, 100, 0, 90}, Case{-50, 0, -100, 0, -90}, Case{0, 50, 0, 100, 180},
                   Case{0, -50, 0, -100, 0}}) {
        Follower f(0, 0);
        // Starting from 3 on both axes shows that the unused axis is set to 0, not just left
        // alone.
        f.object->velocity->set(3, 3);
        f.path->start(nodesAt({{c.nx, c.ny}}), 100);
        // Updating the path directly shows its own effect on the object, without the rest of the
        // object's update.
        f.path->update(0.1);
        EXPECT_EQ(f.object->velocity->x, c.vx) << c.nx << "," << c.ny;
        EXPECT_EQ(f.object->velocity->y, c.vy) << c.nx << "," << c.ny;
        EXPECT_EQ(f.path->angle, c.angle);
    }

    // Diagonal: the heading from the angle between the points, at the path's speed.
    Follower d(0, 0);
    d.path->start(nodesAt({{30, 40}}), 100);
    d.path->update(0.1);
    // Only the length and the signs are checked, with a tolerance, because this velocity is worked
    // out from an angle.
    EXPECT_NEAR(std::hypot(d.object->velocity->x, d.object->velocity->y), 100, 1.0);
    EXPECT_GT(d.object->velocity->x, 0);
    EXPECT_GT(d.object->velocity->y, 0);

    // Horizontal only: arrival on |dx| alone, only x snapped, vertical velocity left alone.
    Follower h(0, 0);
    h.object->velocity->set(0, 7);
    // The first node is 300 away in y but only 5 in x, less than the 10 units of one step, so it
    // counts as reached at once. Snapping gives x = 5 - 10 / 2 = 0.
    h.path->start(nodesAt({{5, 300}, {100, 300}}), 100, PixPath::HORIZONTAL_ONLY);
    h.path->update(0.1);
    EXPECT_EQ(h.path->nodeIndex, 1);
    EXPECT_EQ(h.object->x, 0) << "x snapped onto the node, centred";
    EXPECT_EQ(h.object->y, -5) << "y not snapped";
    EXPECT_EQ(h.object->velocity->x, 100);
    EXPECT_EQ(h.object->velocity->y, 7);
}

TEST(PixPath, AutoRotateTurnsTheObject) {
    Follower f(0, 0);
    // Any spin already present has to be cleared, or it would turn the object away from the
    // heading.
    f.object->angularVelocity = 5;
    f.path->start(nodesAt({{0, 50}}), 100, PixPath::FORWARD, true);
    f.path->update(0.1);
    EXPECT_EQ(f.object->angle, 180);
    EXPECT_EQ(f.object->angularVelocity, 0);
}

TEST(PixPath, SetNodeSnapsAndHeadsOn) {
    Follower f(0, 0, 10, 20);
    f.path->start(nodesAt({{0, 0}, {50, 60}, {100, 0}}), 100);
    // Snapping to (50, 60) puts the corner at 50 - 5 = 45 and 60 - 10 = 50, and the path then
    // heads for node 2.
    f.path->setNode(1);
    EXPECT_EQ(f.path->nodeIndex, 2);
    EXPECT_EQ(f.object->x, 45);
    EXPECT_EQ(f.object->y, 50);
    // An index below the list is clamped to 0, so the object snaps to (0, 0) and x becomes -5.
    f.path->setNode(-3);
    EXPECT_EQ(f.path->nodeIndex, 1);
    EXPECT_EQ(f.object->x, -5);
    // Without centring the corner itself lands on the node: 99 is clamped to 2, giving x = 100.
    f.path->autoCenter = false;
    f.path->setNode(99);
    EXPECT_EQ(f.object->x, 100);
    EXPECT_TRUE(f.path->finished) << "past the last node of a forward path";
    f.path->reset();
    EXPECT_TRUE(f.path->autoCenter);
    EXPECT_TRUE(f.path->finished) << "reset changes nothing else";
}

TEST(PixPath, EditingTheNodeList) {
    auto path = make<PixPath>();
    EXPECT_EQ(path->head(), nullptr);
    EXPECT_EQ(path->tail(), nullptr);
    EXPECT_EQ(path->removeAt(0), nullptr);
    path->add(0, 0)->add(1, 1)->add(2, 2);
    // An index past the end appends.
    path->addAt(9, 9, 100);
    EXPECT_EQ(path->get_nodes()->size(), 4u);
    EXPECT_EQ(path->tail()->x, 9);
    // A negative index is ignored here, whereas removeAt counts it from the end.
    path->addAt(7, 7, -1);
    EXPECT_EQ(path->get_nodes()->size(), 4u);
    path->addAt(5, 5, 0);
    EXPECT_EQ(path->head()->x, 5);

    // The x values are now 5, 0, 1, 2, 9. Removing index 4 takes 9, index 8 takes 2, and -1 takes
    // 1, leaving 5 and 0.
    auto last = path->tail();
    EXPECT_EQ(path->removeAt(4), last);
    last = path->tail();
    EXPECT_EQ(path->removeAt(8), last) << "five past the end removes the last";
    EXPECT_EQ(path->removeAt(-1)->x, 1) << "negative counts from the end";
    EXPECT_EQ(path->get_nodes()->size(), 2u);

    auto stranger = PixPoint::get();
    EXPECT_EQ(path->remove(stranger), nullptr);
    EXPECT_EQ(path->remove(path->head())->x, 5);
    stranger->put();

    // A null list keeps the current one; any other is taken itself.
    auto before = path->get_nodes();
    path->set_nodes(nullptr);
    EXPECT_EQ(path->get_nodes(), before);
    // Stays empty, so it is also the list that start finds below.
    auto mine = std::make_shared<Nodes>();
    path->set_nodes(mine);
    EXPECT_EQ(path->get_nodes(), mine);
    // Starting on an empty list leaves the path as it was.
    path->start(nullptr, 100);
    EXPECT_FALSE(path->active);
}
