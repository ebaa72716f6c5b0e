// Object overlap and separation: the pushes and velocity exchanges of
// separate over a table of pairs, one-way sides, the sideways carry of a
// moving platform, the touching flags, point and object overlap tests in world
// and screen space, groups, tile maps, and the facade's collide in a running game.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreTestSupport.h"
#include "PixBaseTilemap.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTypedGroup.h"

namespace {

using Obj = std::shared_ptr<PixObject>;
using Basic = std::shared_ptr<PixBasic>;

constexpr int L = PixObject::LEFT, R = PixObject::RIGHT, U = PixObject::UP, D = PixObject::DOWN;

// One side of a pair: where it was at the start of the step and where it is now.
struct Body {
    // The table rows fill these fields by position, so a new field belongs at the end and needs a
    // default.
    double lastX, lastY, x, y;
    double w = 10, h = 10;
    double vx = 0, vy = 0;
    bool immovable = false;
    double mass = 1;
    double elasticity = 0;
    int allow = PixObject::ANY;
};

// Builds the object as it stands after a step without running one. The difference between x, y and
// last is the movement that separation works from, while the velocity is only a value to be
// exchanged, since nothing here calls update.
Obj body(const Body& b) {
    auto o = make<PixObject>(b.x, b.y, b.w, b.h);
    o->last->set(b.lastX, b.lastY);
    o->velocity->set(b.vx, b.vy);
    o->set_immovable(b.immovable);
    o->mass = b.mass;
    o->elasticity = b.elasticity;
    o->set_allowCollisions(b.allow);
    return o;
}

// An object that did not move in this step.
Obj still(double x, double y, double w = 10, double h = 10) { return body({x, y, x, y, w, h}); }

// State of one side after the call. touching is the exact mask, so a stray extra flag fails the
// row as well.
struct Expect {
    double x, y, vx, vy;
    int touching;
};

// a and b are passed to separate in this order, which is why the floor appears on either side in
// different rows.
struct SeparateCase {
    const char* name;
    Body a, b;
    bool separated;
    Expect ea, eb;
};

// Its top edge is at 14, so an object 10 high that rests on it has y 4. Being immovable, it leaves
// the whole push to the other side.
const Body FLOOR{0, 14, 0, 14, 100, 10, 0, 0, true};

}  // namespace

// The depth follows from the edges: an object 10 high that fell from 0 to 10 has its bottom at 20,
// and the floor's top at 14 makes that 6 deep. The limit is both movements plus SEPARATE_BIAS,
// here 10 + 0 + 4 = 14, so 6 is corrected to y 4, while the row that is 20 deep stays as it was
// and gets no flags. With elasticity 0.5 the speed of 300 comes back as -150.
TEST(PixObjectSeparation, SeparateTable) {
    // Two movable objects share the push equally: boxes at 2 and 11 overlap by 1 and end at 1.5
    // and 11.5. Mass changes the velocities but not this split, as the row with masses 4 and 1
    // shows (-0.5 and 9.5). The direction comes from the movement since last, not from velocity:
    // the pair that moved by 5 each stays put although its velocities differ. The rising object
    // would meet the platform's underside, which its allowed sides (U) leave out.
    const SeparateCase cases[] = {
        {"falling 10, ends 6 deep in a floor: pushed back 6, takes the floor's velocity",
         {0, 0, 0, 10, 10, 10, 0, 300},
         FLOOR,
         true,
         {0, 4, 0, 0, D},
         {0, 14, 0, 0, U}},
        {"elasticity 0.5 at 300 bounces at -150",
         {0, 0, 0, 10, 10, 10, 0, 300, false, 1, 0.5},
         FLOOR,
         true,
         {0, 4, 0, -150, D},
         {0, 14, 0, 0, U}},
        {"the floor first: the object is pushed the other way round",
         FLOOR,
         {0, 0, 0, 10, 10, 10, 0, 300, false, 1, 0.5},
         true,
         {0, 14, 0, 0, U},
         {0, 4, 0, -150, D}},
        {"20 deep after a move of 10 (more than 10 + 0 + 4): not separated",
         {0, 0, 0, 10, 10, 10, 0, 300},
         {0, 0, 0, 0, 100, 30, 0, 0, true},
         false,
         {0, 10, 0, 300, 0},
         {0, 0, 0, 0, 0}},
        {"equal masses head-on at 100 and -50 leave with 25 each",
         {0, 0, 2, 0, 10, 10, 100, 0},
         {13, 0, 11, 0, 10, 10, -50, 0},
         true,
         {1.5, 0, 25, 0, R},
         {11.5, 0, 25, 0, L}},
        {"elasticity 1 exchanges the velocities",
         {0, 0, 2, 0, 10, 10, 100, 0, false, 1, 1},
         {13, 0, 11, 0, 10, 10, -50, 0, false, 1, 1},
         true,
         {1.5, 0, -50, 0, R},
         {11.5, 0, 100, 0, L}},
        {"masses 4 and 1 at 0 and -100 both leave with -25",
         {0, 0, 0, 0, 10, 10, 0, 0, false, 4},
         {12, 0, 9, 0, 10, 10, -100, 0, false, 1},
         true,
         {-0.5, 0, -25, 0, R},
         {9.5, 0, -25, 0, L}},
        {"a one-way platform stops an object landing from above",
         {0, 0, 0, 10, 10, 10, 0, 300},
         {0, 14, 0, 14, 100, 10, 0, 0, true, 1, 0, U},
         true,
         {0, 4, 0, 0, D},
         {0, 14, 0, 0, U}},
        {"a one-way platform lets an object rising from below through",
         {0, 112, 0, 105, 10, 10, 0, -420},
         {0, 100, 0, 100, 100, 10, 0, 0, true, 1, 0, U},
         false,
         {0, 105, 0, -420, 0},
         {0, 100, 0, 0, 0}},
        {"two immovable objects are never separated and get no flags",
         {0, 0, 0, 10, 10, 10, 0, 300, true},
         FLOOR,
         false,
         {0, 10, 0, 300, 0},
         {0, 14, 0, 0, 0}},
        {"overlapping objects that moved by the same amount are left alone",
         {0, 0, 5, 5, 10, 10, 300, 300},
         {3, 3, 8, 8, 10, 10, -10, -10},
         false,
         {5, 5, 300, 300, 0},
         {8, 8, -10, -10, 0}},
        {"an object hitting a wall on its right side from the left",
         {0, 0, 5, 0, 10, 10, 300, 0},
         {12, -50, 12, -50, 10, 100, 0, 0, true},
         true,
         {2, 0, 0, 0, R},
         {12, -50, 0, 0, L}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each row, because separate changes position, velocity and flags in
        // place.
        Obj a = body(c.a), b = body(c.b);
        EXPECT_EQ(PixObject::separate(a, b), c.separated);
        // Pairs each object with its expected state, so that both sides go through the same five
        // checks.
        const std::pair<const Obj*, const Expect*> sides[] = {{&a, &c.ea}, {&b, &c.eb}};
        for (const auto& [o, e] : sides) {
            EXPECT_DOUBLE_EQ((*o)->x, e->x);
            EXPECT_DOUBLE_EQ((*o)->y, e->y);
            EXPECT_DOUBLE_EQ((*o)->velocity->x, e->vx);
            EXPECT_DOUBLE_EQ((*o)->velocity->y, e->vy);
            // Printed in hex because each side has its own hex digit in the mask.
            EXPECT_EQ((*o)->touching, e->touching) << std::hex << (*o)->touching;
        }
    }
}

TEST(PixObjectSeparation, ComputeOverlapSignsLimitAndSweptBoxes) {
    // Moving left into an object: a negative overlap, LEFT on the mover.
    Obj a = body({12, 0, 7, 0}), b = still(0, 0);
    // b's right edge is at 10 and a stands at 7, so the overlap is 7 - 10 = -3. Subtracting a
    // signed overlap from the first object's position clears it: 7 - (-3) = 10.
    EXPECT_DOUBLE_EQ(PixObject::computeOverlapX(a, b), -3);
    EXPECT_EQ(a->touching, L);
    EXPECT_EQ(b->touching, R);

    // 20 deep: refused with the check, measured without it.
    Obj deep = body({0, 0, 0, 10}), floor = body({0, 0, 0, 0, 100, 30});
    // The bottom is at 20 and the floor's top at 0; a move of 10 allows 14. A refused overlap
    // leaves the flags alone as well, which the next check relies on.
    EXPECT_EQ(PixObject::computeOverlapY(deep, floor), 0);
    EXPECT_EQ(deep->touching, 0);
    EXPECT_DOUBLE_EQ(PixObject::computeOverlapY(deep, floor, false), 20);
    EXPECT_EQ(deep->touching, D);

    // The limit follows SEPARATE_BIAS: 6 deep after a move of 1 passes only with a bias of 5.
    const double bias = PixObject::SEPARATE_BIAS;
    Obj sink = body({0, 3, 0, 4}), ground = still(0, 8, 100, 10);
    // The bottom is at 14 and the ground's top at 8, so the depth is 6. The limit is 1 + 0 + 4 = 5
    // at first and 1 + 0 + 5 = 6 with the larger bias; a depth equal to the limit is accepted.
    EXPECT_EQ(PixObject::computeOverlapY(sink, ground), 0);
    PixObject::SEPARATE_BIAS = 5;
    EXPECT_DOUBLE_EQ(PixObject::computeOverlapY(sink, ground), 6);
    PixObject::SEPARATE_BIAS = bias;

    // The x test uses the previous y: an object that fell beside a wall's top
    // corner in the same step is no side hit.
    Obj faller = body({0, -20, 3, -5}), wall = still(12, 0, 10, 100);
    EXPECT_EQ(PixObject::computeOverlapX(faller, wall), 0);
    EXPECT_EQ(faller->touching, 0);

    // A swept box catches an object that passed through within the step.
    Obj bullet = body({0, 0, 30, 0, 4, 4}), target = still(10, 0, 4, 4);
    // The box swept from 0 to 34 covers the target at 10 to 14, though the final box at 30 does
    // not touch it. The overlap is measured from the final position: 30 + 4 - 10 = 24.
    EXPECT_DOUBLE_EQ(PixObject::computeOverlapX(bullet, target, false), 24);
}

// The rider's bottom is at 101 after the step and the platform's top at 100, so the y correction
// returns it to 90. The carry is part of that y correction and adds the platform's sideways
// movement, 3 - 0, to the rider's x: 10 becomes 13. The x pass finds nothing, because at their
// previous y the two only shared an edge.
TEST(PixObjectSeparation, MovingPlatformCarriesARidingObjectSideways) {
    // The rows set the rider's drag flag, two platform flags and the argument order. Both orders
    // are listed because either argument may be the platform.
    struct Case {
        const char* name;
        bool drag, platformActive, platformMoves, platformFirst;
        double expectedX;
    };
    const Case cases[] = {
        {"carried by the platform's 3 pixels", true, true, true, false, 13},
        {"platform first: the same carry", true, true, true, true, 13},
        {"no carry without collisonXDrag", false, true, true, false, 10},
        {"no carry by an inactive platform", true, false, true, false, 10},
        {"no carry by an inactive platform, platform first", true, false, true, true, 10},
        {"no carry by a platform that does not move", true, true, false, false, 10},
        {"no carry by a platform that does not move, platform first", true, true, false, true, 10},
        {"no carry without collisonXDrag, platform first", false, true, true, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resting on the platform under gravity: 1 pixel down this step.
        Obj rider = body({10, 90, 10, 91, 10, 10, 0, 60});
        rider->collisonXDrag = c.drag;
        // 180 pixels a second is 3 pixels in a step of 1/60 second, in line with the move from 0
        // to 3.
        Obj platform = body({0, 100, 3, 100, 100, 10, 180, 0, true});
        platform->set_active(c.platformActive);
        // x and last still differ by 3 with moves off, so it is the flag itself that stops the
        // carry.
        platform->set_moves(c.platformMoves);
        EXPECT_TRUE(c.platformFirst ? PixObject::separate(platform, rider)
                                    : PixObject::separate(rider, platform));
        EXPECT_DOUBLE_EQ(rider->y, 90);
        // The rider takes the platform's vertical velocity, 0, even in the rows without a carry.
        EXPECT_DOUBLE_EQ(rider->velocity->y, 0);
        EXPECT_DOUBLE_EQ(rider->x, c.expectedX);
        EXPECT_EQ(platform->x, 3) << "the immovable platform stays";
    }

    // Two movable objects get no carry.
    Obj top = body({10, 90, 10, 91}), bottom = body({0, 100, 3, 100, 100, 10});
    EXPECT_TRUE(PixObject::separateY(top, bottom));
    EXPECT_DOUBLE_EQ(top->x, 10);
}

TEST(PixObjectSeparation, AnXCorrectionPreventsTheYCorrectionOfThePair) {
    // Moving diagonally into a box's left side: x removes the overlap first.
    Obj a = body({0, 0, 4, 4, 10, 10, 240, 240}), b = still(12, 6, 10, 10);
    EXPECT_TRUE(PixObject::separate(a, b));
    // The x overlap is 14 - 12 = 2. Both objects are movable, so a gives up only half of it and
    // goes from 4 to 3.
    EXPECT_DOUBLE_EQ(a->x, 3);
    EXPECT_DOUBLE_EQ(a->y, 4) << "no y correction once x has separated them";
    // D is missing, which shows that the y pass found no contact: after the x push the boxes share
    // only an edge.
    EXPECT_EQ(a->touching, R);
}

TEST(PixObjectSeparation, TouchingFlagsWithoutMovingAnything) {
    // 16 deep after a move of 10: too deep for separate, still a contact.
    Obj a = body({0, 20, 0, 30, 10, 10, 0, 300}), floor = still(0, 14, 100, 10);
    floor->set_immovable(true);
    // The contact comes from the path of the step: the box swept from 20 to 40 meets the floor at
    // 14 to 24, while the final box at 30 is already below it.
    EXPECT_TRUE(PixObject::updateTouchingFlags(a, floor)) << "no depth limit and no immovable test";
    EXPECT_DOUBLE_EQ(a->y, 30);
    EXPECT_DOUBLE_EQ(a->velocity->y, 300);
    EXPECT_EQ(a->touching, D);
    EXPECT_EQ(floor->touching, U);

    Obj s1 = still(0, 0), s2 = still(5, 5);
    // The boxes overlap by 5, but neither object moved, so there is no direction to derive a side
    // from and no flag is set.
    EXPECT_FALSE(PixObject::updateTouchingFlags(s1, s2));
    EXPECT_EQ(s1->touching | s2->touching, 0);
}

TEST(PixObjectSeparation, IsTouchingAndJustTouched) {
    auto o = make<PixObject>(0, 0, 10, 10);
    o->touching = R;
    // WALL combines LEFT and RIGHT, and one matching bit is enough.
    EXPECT_TRUE(o->isTouching(PixObject::WALL));
    o->touching = L;
    EXPECT_TRUE(o->isTouching(PixObject::WALL));
    EXPECT_FALSE(o->isTouching(D));

    o->touching = D;
    o->wasTouching = 0;
    EXPECT_TRUE(o->justTouched(D));
    o->update(0);  // the next step: the contact moves into wasTouching
    // update has cleared touching, so the flag is set again by hand, as a separation after the
    // update would do.
    o->touching |= D;
    EXPECT_TRUE(o->isTouching(D));
    EXPECT_FALSE(o->justTouched(D)) << "only the first step of a contact";
    // A combined mask gets no fresh start from its other sides: D was touched in the step before,
    // so D | R is not new either.
    EXPECT_FALSE(o->justTouched(D | R));
}

namespace {
// A 1280 x 720 main camera scrolled by (100, 50).
class PixObjectOverlapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen-space calls below mostly pass no camera and then use this static one, so the
        // fixture replaces it and puts the old one back.
        savedCamera = PixG::camera;
        camera = make<PixCamera>(0, 0, 1280, 720, 1);
        camera->scroll->set(100, 50);
        PixG::camera = camera;
    }
    void TearDown() override { PixG::camera = savedCamera; }
    std::shared_ptr<PixCamera> savedCamera, camera;
};
}  // namespace

TEST_F(PixObjectOverlapTest, OverlapsPointCountsTheLeftAndTopEdgesOnly) {
    auto o = make<PixObject>(10, 20, 30, 40);
    struct Case {
        double px, py;
        bool inside;
    };
    // The right edge is 10 + 30 = 40 and the bottom edge 20 + 40 = 60. Both are outside while the
    // left and top edges are inside, so two objects side by side never both claim a point on their
    // common edge.
    const Case cases[] = {{10, 20, true},  {39.99, 59.99, true}, {40, 30, false},
                          {20, 60, false}, {9.99, 30, false},    {20, 19.99, false}};
    for (const auto& c : cases)
        EXPECT_EQ(o->overlapsPoint(PixPoint::get(c.px, c.py)), c.inside) << c.px << "," << c.py;
    EXPECT_FALSE(make<PixObject>(10, 20, 0, 40)->overlapsPoint(PixPoint::get(10, 30)))
        << "width 0 holds no point";

    // Screen space: the point is taken through the scroll, the object through its
    // scroll factor; with a factor of 1 both move alike.
    EXPECT_TRUE(o->overlapsPoint(PixPoint::get(10, 20), true));
    EXPECT_FALSE(o->overlapsPoint(PixPoint::get(40, 30), true));
    o->scrollFactor->set(0, 0);
    // The point lands at (110 - 100, 70 - 50) = (10, 20), exactly on the pinned object's corner.
    // The next two points land at x 9.9 and at x 40, just before the left edge and on the excluded
    // right edge.
    EXPECT_TRUE(o->overlapsPoint(PixPoint::get(110, 70), true)) << "pinned to the screen at (10, 20)";
    EXPECT_FALSE(o->overlapsPoint(PixPoint::get(109.9, 70), true));
    EXPECT_FALSE(o->overlapsPoint(PixPoint::get(140, 70), true));

    auto weak = PixPoint::weak(0, 0);
    // Counted after the weak point has left the pool, so a growth of exactly one means that this
    // point came back and that temporary points taken inside the call balance out.
    const int before = PixPoint::get_pool()->get_length();
    o->overlapsPoint(weak, true);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before + 1) << "a weak point goes back";
}

TEST_F(PixObjectOverlapTest, OverlapsObjectsInWorldAndScreenSpace) {
    auto big = make<PixObject>(0, 0, 100, 100);
    EXPECT_TRUE(big->overlaps(make<PixObject>(99, 99, 10, 10)));
    EXPECT_FALSE(big->overlaps(make<PixObject>(100, 0, 10, 10))) << "sharing an edge is no overlap";
    EXPECT_FALSE(make<PixObject>(5, 5)->overlaps(make<PixObject>(5, 5))) << "two empty objects";
    // Size 0 does not rule an object out: its position is still compared with the other's edges.
    // Two empty objects at the same place fail because neither lies strictly inside the other.
    EXPECT_TRUE(big->overlaps(make<PixObject>(50, 50))) << "an empty object strictly inside";
    EXPECT_TRUE(make<PixObject>(50, 50)->overlaps(big));
    EXPECT_FALSE(big->overlaps(make<PixBasic>())) << "a basic object has no place";

    // A HUD object pinned to the screen meets the world object under it on screen only.
    auto hud = make<PixObject>(0, 0, 10, 10);
    hud->scrollFactor->set(0, 0);
    auto world = make<PixObject>(105, 55, 10, 10);
    EXPECT_FALSE(hud->overlaps(world));
    // On screen the world object is at (105 - 100, 55 - 50) = (5, 5), inside the pinned 10 by 10
    // box. In world space the two are far apart.
    EXPECT_TRUE(hud->overlaps(world, true));
    EXPECT_TRUE(world->overlaps(hud, true));
    auto other = make<PixCamera>(0, 0, 1280, 720, 1);
    EXPECT_FALSE(hud->overlaps(world, true, other)) << "an unscrolled camera keeps them apart";

    // Makes sure that the pool holds at least one point. With an empty pool the call would create
    // a new point and put it back, and the length would grow by one without a leak.
    PixPoint::get()->put();
    const int before = PixPoint::get_pool()->get_length();
    hud->overlaps(world, true);
    EXPECT_EQ(PixPoint::get_pool()->get_length(), before) << "the other side's screen point goes back";
}

TEST_F(PixObjectOverlapTest, OverlapsAtTestsTheObjectAtAnotherPosition) {
    auto o = make<PixObject>(0, 0, 10, 10);
    auto target = make<PixObject>(50, 50, 10, 10);
    EXPECT_FALSE(o->overlaps(target));
    // The test box ends at 55 and the target begins at 50; from x 40 it would end at exactly 50,
    // which does not count.
    EXPECT_TRUE(o->overlapsAt(45, 45, target));
    EXPECT_FALSE(o->overlapsAt(40, 45, target)) << "touching edges";
    EXPECT_EQ(o->x, 0) << "the object stays where it is";

    // Screen space at (x, y), with the object's own pixel snapping and scroll factor.
    o->scrollFactor->set(0, 0);
    o->pixelPerfectPosition = true;
    // The target is at (-50, 0) on screen.
    EXPECT_TRUE(o->overlapsAt(-59, 0.5, target, true));
    EXPECT_FALSE(o->overlapsAt(-59.5, 0.5, target, true)) << "floored to -60: ends where the target begins";
    o->pixelPerfectPosition = false;
    // Without snapping the box ends at -49.5, half a pixel past that edge. The same call gave
    // false above, so the snapping of the tested object decides the result.
    EXPECT_TRUE(o->overlapsAt(-59.5, 0.5, target, true));
}

TEST_F(PixObjectOverlapTest, OverlapsWithAGroupIgnoresExistsAndRecurses) {
    auto o = make<PixObject>(0, 0, 10, 10);
    auto group = make<PixGroup>();
    group->add(make<PixObject>(500, 500, 10, 10));
    EXPECT_FALSE(o->overlaps(group));
    auto near = group->add(make<PixObject>(5, 5, 10, 10));
    near->set_exists(false);
    EXPECT_TRUE(o->overlaps(group)) << "exists is not looked at";
    // Removing a member leaves a null slot in the group, so the walk over the members has to step
    // over it.
    group->remove(near);
    EXPECT_FALSE(o->overlaps(group)) << "an empty slot is skipped";

    auto inner = make<PixGroup>();
    inner->add(make<PixObject>(5, 5, 10, 10));
    group->add(inner);
    EXPECT_TRUE(o->overlaps(group)) << "a nested group";
    // From (495, 495) the box reaches 505 and meets the member at (500, 500), which the object's
    // real position at 0 does not.
    EXPECT_TRUE(o->overlapsAt(495, 495, group)) << "every member at the test position";
    EXPECT_FALSE(o->overlapsAt(300, 300, group));
}

namespace {
// A tile map of one solid tile where the map stands, recording how it is asked.
class OneTileMap : public PixBaseTilemap {
public:
    Obj tile;
    std::vector<std::string> calls;

    // The base part is set up first; size and tile build on it.
    void init() {
        PixBaseTilemap::init();
        setSize(20, 20);
        tile = make<PixObject>(0, 0, 20, 20);
        // The callback separates the tile and the object, not the map and the object, so the tile
        // itself must be immovable or it would take half of the push.
        tile->set_immovable(true);
    }
    // Stands in for a real map's tile lookup: notes the request, moves the tile to where the map
    // is asked to be, tests the two boxes and passes the pair on if they overlap. Without a
    // callback the overlap alone is the answer; with one, the callback's result is.
    bool overlapsWithCallback(ObjectPtr object, OverlapCallback callback, bool flip,
                              PointPtr position) override {
        // Builds texts such as "callback flip" or "none at 95", where the number is the x of the
        // requested position.
        calls.push_back(std::string(callback ? "callback" : "none") + (flip ? " flip" : "") +
                        (position ? " at " + std::to_string(int(position->x)) : ""));
        const double tx = position ? position->x : x;
        const double ty = position ? position->y : y;
        tile->setPosition(tx, ty);
        // last follows the position so that the tile counts as still. Otherwise moving it into
        // place would look like movement in this step and distort the overlap's direction and
        // limit.
        tile->last->set(tx, ty);
        if (!(object->x + object->get_width() > tx && object->x < tx + 20 &&
              object->y + object->get_height() > ty && object->y < ty + 20))
            return false;
        if (!callback) return true;
        // flip keeps the caller's order: separate(object, map) sets it, and the callback then
        // receives the object first.
        return flip ? callback(object, tile) : callback(tile, object);
    }
};
}  // namespace

TEST(PixBaseTilemapTest, BaseIsKindThreeAndThrowsForObjects) {
    // Created by name, which also checks that the class is registered and can be made without
    // arguments.
    const PixClass* cls = PixClass::byName("pix.tile.PixBaseTilemap");
    ASSERT_NE(cls, nullptr);
    auto map = std::dynamic_pointer_cast<PixBaseTilemap>(cls->create());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->pixType, 3);
    EXPECT_TRUE(map->immovable);
    EXPECT_FALSE(map->moves);

    auto o = make<PixObject>(0, 0, 10, 10);
    // Runs the call and insists on a PixError with this exact text, so an error from somewhere
    // else does not pass.
    auto expectMessage = [](const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const PixError& e) {
            EXPECT_EQ(e.message(), "overlapsWithCallback must be implemented");
        }
    };
    // Overlap, overlap at a position, separation and flag updating all end in
    // overlapsWithCallback, whichever side the map is on.
    expectMessage([&] { o->overlaps(map); });
    expectMessage([&] { o->overlapsAt(5, 5, map); });
    expectMessage([&] { map->overlaps(make<PixBaseTilemap>()); });
    expectMessage([&] { PixObject::separate(o, map); });
    expectMessage([&] { PixObject::updateTouchingFlags(map, o); });
    auto group = make<PixGroup>();
    // The order of these steps matters: the group asks nothing while it is empty or holds just a
    // basic object, and throws once a real object has joined.
    EXPECT_FALSE(map->overlaps(group)) << "an empty group asks nothing";
    group->add(make<PixBasic>());
    EXPECT_FALSE(map->overlaps(group)) << "a basic object without a place overlaps no tile";
    group->add(o);
    expectMessage([&] { map->overlaps(group); });
    EXPECT_FALSE(PixObject::separate(make<PixBaseTilemap>(), map)) << "two immovable maps: nothing asked";
}

TEST(PixBaseTilemapTest, PairsWithATileMapAreTheTileMapsToSeparate) {
    auto map = make<OneTileMap>();
    map->setPosition(0, 14);

    // Falling into the map from above, the map second: flipped parameters.
    Obj faller = body({0, 0, 0, 10, 10, 10, 0, 300});
    EXPECT_TRUE(PixObject::separate(faller, map));
    // Two requests, because separate asks once for x and once for y. The x pass changes nothing,
    // since the faller moved only vertically.
    EXPECT_EQ(map->calls, (std::vector<std::string>{"callback flip", "callback flip"}));
    // The map begins at y 14 and the faller's bottom is at 20, so it goes back 6, just as from a
    // plain floor.
    EXPECT_DOUBLE_EQ(faller->y, 4);
    EXPECT_EQ(faller->touching, D);

    // The map first: not flipped.
    map->calls.clear();
    Obj other = body({0, 0, 0, 10, 10, 10, 0, 300});
    EXPECT_TRUE(PixObject::separateY(map, other));
    // separateY runs a single axis, hence a single request.
    EXPECT_EQ(map->calls, (std::vector<std::string>{"callback"}));
    EXPECT_DOUBLE_EQ(other->y, 4);

    // Overlap tests reach the map with no callback; overlapsAt shifts the map by the opposite offset.
    map->calls.clear();
    auto o = make<PixObject>(100, 100, 10, 10);
    EXPECT_FALSE(o->overlaps(map));
    EXPECT_TRUE(o->overlapsAt(5, 20, map));
    // Testing the object at x 5 instead of 100 is the same as moving the map by +95: the tile then
    // covers 95 to 115 and meets the object at 100 to 110. The object itself is not moved.
    EXPECT_EQ(map->calls, (std::vector<std::string>{"none", "none at 95"}));
    auto group = make<PixGroup>();
    group->add(make<PixObject>(5, 20, 4, 4));
    EXPECT_TRUE(map->overlaps(group));
}

namespace {
// Adds nothing to the shared game fixture; it gives these tests a suite of their own.
class CollideTest : public coretest::GameTest {};
}  // namespace

TEST_F(CollideTest, CollideSeparatesRealPairsAndNotifiesOnlyThem) {
    start();
    auto state = current();
    // One step at 60 updates a second moves it 10 pixels into the floor's top 6.
    auto player = state->add(make<PixObject>(0, 0, 10, 10));
    // 600 pixels a second is 10 pixels in a step of 1/60 second, which puts the player's bottom at
    // 20.
    player->velocity->set(0, 600);
    auto floor = state->add(make<PixObject>(-50, 14, 200, 10));
    floor->set_immovable(true);
    auto crate1 = state->add(make<PixObject>(500, 500, 10, 10));
    auto crate2 = state->add(make<PixObject>(505, 505, 10, 10));
    crate1->set_immovable(true);
    crate2->set_immovable(true);

    frame(17);
    // An ASSERT, because the numbers below hold only after exactly one step; a second one would
    // already have the player at 20.
    ASSERT_NEAR(player->y, 10, 1e-9);
    std::vector<std::pair<PixBasic*, PixBasic*>> notified;
    auto notify = [&notified](Basic a, Basic b) { notified.emplace_back(a.get(), b.get()); };

    EXPECT_FALSE(PixG::collide(crate1, crate2, notify)) << "overlapping immovables: nothing separates";
    EXPECT_TRUE(notified.empty());

    // With two nulls the whole state is checked against itself. The overlapping crates are part of
    // it too, but the callback is still called just once, for the pair that was separated.
    EXPECT_TRUE(PixG::collide(nullptr, nullptr, notify)) << "the whole state";
    ASSERT_EQ(notified.size(), 1u);
    // Either order is accepted, so the test does not depend on which member the state visits
    // first.
    EXPECT_TRUE((notified[0] == std::pair<PixBasic*, PixBasic*>{player.get(), floor.get()}) ||
                (notified[0] == std::pair<PixBasic*, PixBasic*>{floor.get(), player.get()}));
    EXPECT_NEAR(player->y, 4, 1e-9);
    EXPECT_EQ(player->velocity->y, 0);
    EXPECT_TRUE(player->justTouched(PixObject::FLOOR));
    EXPECT_TRUE(floor->isTouching(PixObject::CEILING));

    // Under gravity it sinks a little each step and stands on the floor again.
    player->acceleration->set(0, 600);
    frame(17);
    // The velocity rises from 0 to 10 in the step, and the mean of 5 over 1/60 second moves the
    // player about 0.083 pixels into the floor.
    EXPECT_GT(player->y, 4);
    notified.clear();
    EXPECT_TRUE(PixG::collide(player, floor, notify));
    EXPECT_EQ(notified.size(), 1u);
    EXPECT_NEAR(player->y, 4, 1e-9);
    EXPECT_TRUE(player->isTouching(PixObject::DOWN));
    // The update in this frame moved the earlier DOWN flag into wasTouching, so the contact is no
    // longer new.
    EXPECT_FALSE(player->justTouched(PixObject::DOWN)) << "the contact goes on";

    // Resting without moving: no relative motion, so nothing separates.
    player->acceleration->set(0, 0);
    frame(17);
    notified.clear();
    EXPECT_FALSE(PixG::collide(player, floor, notify));
    EXPECT_TRUE(notified.empty());
}
