/*
 * Covers a single object: its initial state and construction order, velocity and position
 * integration, screen and world queries, health and reset, the path link, pooled parts and access
 * by field name. The fixture replaces the static game size and main camera, which calls without a
 * camera argument fall back on, and restores them afterwards. The motion tests come in two kinds:
 * tables with round numbers that can be checked by hand, and a bit-for-bit comparison with a step
 * written out in the test.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "PixCamera.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixPath.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixReflect.h"
#include "PixVelocity.h"

namespace {

// A 1280 x 720 game with one main camera at zoom 1.
class PixObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        savedCamera = PixG::camera;
        PixG::width = 1280;
        PixG::height = 720;
        camera = make<PixCamera>(0, 0, 1280, 720, 1);
        PixG::camera = camera;
    }
    void TearDown() override {
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        PixG::camera = savedCamera;
    }
    int savedWidth = 0, savedHeight = 0;
    std::shared_ptr<PixCamera> savedCamera, camera;
};

// Records the order of the virtual calls construction makes.
class RecordingObject : public PixObject {
public:
    std::vector<std::string> calls;
    // Starts as true so that a false result proves that set_x ran and found no last point yet.
    bool lastExistedAtSetX = true;
    double set_x(double v) override {
        calls.push_back("x");
        // An override of set_x must cope with a null last, because construction calls it before
        // initVars has made the point.
        lastExistedAtSetX = last != nullptr;
        return PixObject::set_x(v);
    }
    double set_y(double v) override { return calls.push_back("y"), PixObject::set_y(v); }
    double set_width(double v) override { return calls.push_back("w"), PixObject::set_width(v); }
    double set_height(double v) override { return calls.push_back("h"), PixObject::set_height(v); }
    void initVars() override {
        calls.push_back("initVars");
        PixObject::initVars();
    }
};

}  // namespace

TEST(PixVelocityTest, ComputeVelocityTable) {
    struct Case {
        double v, a, d, max, e, expected;
    };
    // Drag takes 30 * 0.5 = 15 off 100 and leaves 85, but it stops at 0 instead of turning 10 into
    // -5. Any acceleration switches drag off: 100 + 50 * 0.5 = 125 despite a drag of 1000. The
    // maximum caps both signs, and a maximum of 0 means no limit.
    const Case cases[] = {
        {100, 0, 30, 0, 0.5, 85},     {10, 0, 30, 0, 0.5, 0},       {-10, 0, 30, 0, 0.5, 0},
        {-100, 0, 30, 0, 0.5, -85},   {100, 50, 1000, 0, 0.5, 125}, {100, 50, 0, 110, 0.5, 110},
        {-200, 0, 0, 110, 0.5, -110}, {0, 0, 0, 110, 0.5, 0},       {50, 0, 0, 0, 1, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixVelocity::computeVelocity(c.v, c.a, c.d, c.max, c.e), c.expected)
            << c.v << " " << c.a << " " << c.d << " " << c.max;
    // NaN counts as non-zero: a NaN drag stops the object, a NaN acceleration spreads.
    EXPECT_EQ(PixVelocity::computeVelocity(5, 0, NAN, 0, 1), 0);
    EXPECT_TRUE(std::isnan(PixVelocity::computeVelocity(5, NAN, 0, 0, 1)));
}

TEST_F(PixObjectTest, NewObjectHasTheInitialValues) {
    auto o = make<PixObject>();
    EXPECT_EQ(o->pixType, 1);
    EXPECT_EQ(o->last->x, 0);
    EXPECT_EQ(o->last->y, 0);
    EXPECT_EQ(o->scrollFactor->x, 1);
    EXPECT_EQ(o->scrollFactor->y, 1);
    EXPECT_EQ(o->maxVelocity->x, 10000);
    EXPECT_EQ(o->maxVelocity->y, 10000);
    // One hex digit for each side, so new objects collide on all four.
    EXPECT_EQ(o->allowCollisions, 0x1111);
    EXPECT_EQ(o->health, 1);
    EXPECT_EQ(o->mass, 1);
    EXPECT_EQ(o->maxAngular, 10000);
    EXPECT_TRUE(o->moves);
    EXPECT_TRUE(o->collisonXDrag);
    EXPECT_FALSE(o->pixelPerfectRender.has_value());
    EXPECT_TRUE(o->get_solid());

    auto p = make<PixObject>(3, 4, 10, 20);
    EXPECT_EQ(p->last->x, 3);
    EXPECT_EQ(p->last->y, 4);
    EXPECT_EQ(p->get_width(), 10);
    EXPECT_EQ(p->get_height(), 20);
}

TEST_F(PixObjectTest, ConstructionRunsTheSettersBeforeInitVars) {
    auto o = make<RecordingObject>(1, 2, 3, 4);
    // The setters run before initVars, so an override of one must not count on anything that
    // initVars creates.
    EXPECT_EQ(o->calls, (std::vector<std::string>{"x", "y", "w", "h", "initVars"}));
    EXPECT_FALSE(o->lastExistedAtSetX);
}

TEST_F(PixObjectTest, PixelPerfectPositionFollowsTheDefault) {
    // The default is a static read when an object is made, so it is restored for later tests.
    const bool saved = PixObject::defaultPixelPerfectPosition;
    PixObject::defaultPixelPerfectPosition = false;
    EXPECT_FALSE(make<PixObject>()->pixelPerfectPosition);
    PixObject::defaultPixelPerfectPosition = true;
    EXPECT_TRUE(make<PixObject>()->pixelPerfectPosition);
    PixObject::defaultPixelPerfectPosition = saved;
}

TEST_F(PixObjectTest, MotionIntegratesWithTheMeanVelocity) {
    struct Case {
        const char* what;
        double v, a, d, max, e, expectedV, expectedMove;
    };
    // An object moves by the mean of its old and new velocity. With drag alone, 100 falls to 75
    // within 0.5 seconds and the mean 87.5 gives 43.75 pixels. At the limit, 9990 becomes 10000
    // rather than 10090, so the move is 9995. With no time elapsed the velocity is still clamped,
    // from 20000 to 10000, but nothing moves.
    const Case cases[] = {
        {"constant acceleration", 0, 10, 0, 10000, 1, 10, 5},
        {"drag alone", 100, 0, 50, 10000, 0.5, 75, 43.75},
        {"drag stops at 0", -10, 0, 100, 10000, 1, 0, -5},
        {"acceleration wins over drag", 0, 10, 1000, 10000, 1, 10, 5},
        {"limit", 9990, 100, 0, 10000, 1, 10000, 9995},
        {"no limit", 9990, 100, 0, 0, 1, 10090, 10040},
        {"elapsed 0 clamps only", 20000, 0, 0, 10000, 0, 10000, 0},
    };
    for (const auto& c : cases) {
        for (int axis = 0; axis < 2; ++axis) {
            auto o = make<PixObject>(100, 200);
            // Returns a reference, so the same lines can both set and read x or y of any of the
            // points.
            auto pick = [axis](const PixObject::PointPtr& p) -> double& { return axis ? p->y : p->x; };
            pick(o->velocity) = c.v;
            pick(o->acceleration) = c.a;
            pick(o->drag) = c.d;
            pick(o->maxVelocity) = c.max;
            o->update(c.e);
            EXPECT_DOUBLE_EQ(pick(o->velocity), c.expectedV) << c.what << " axis " << axis;
            EXPECT_DOUBLE_EQ((axis ? o->y - 200 : o->x - 100), c.expectedMove) << c.what << " axis " << axis;
            // The other axis has no velocity and must stay exactly where it was.
            EXPECT_EQ(axis ? o->x : o->y, axis ? 100 : 200) << c.what;
            EXPECT_EQ(o->last->x, 100);
            EXPECT_EQ(o->last->y, 200);
        }
    }
}

// Every channel (x, y and the angle) ends on the very bits of the mean-velocity
// step written out in full, signed zeros, caps and non-finite values included.
TEST_F(PixObjectTest, MotionStepsToTheBitsOfTheFullStepInEveryChannel) {
    struct Case {
        double position, v, a, d, max;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {-0.0, 0, 0, 0, 10000},   {5, -0.0, 0, 0, 10000},    {-0.0, -0.0, 0, 30, 10000},
        {1, 0, 0, -30, 10000},    {-0.0, 0, 0, nan, 10000},  {0.3, 37.3, 0, 0, 10000},
        {0.3, -37.3, 0, 0, 20},   {0.3, 37.3, 0, 0, 0},      {0.3, 37.3, 0, 0, -5},
        {0.3, 20, 0, 0, 20},      {0.3, -20, 0, 0, 20},      {2, inf, 0, 0, 0},
        {2, nan, 0, 0, 10000},    {2, 5, 2, 0, 10000},       {2, 5, 0, 3, 10000},
        {2, 0, 0, 0, nan},        {2, 7, 0, 0, nan},         {inf, 1, 0, 0, 10000},
    };
    // Half of the velocity change is added before the move and half after it, which gives the mean
    // velocity for the move. The steps have to stay in this order: adding half twice may round
    // differently from assigning the new velocity directly, and the comparison is exact.
    auto fullStep = [](double& position, double& v, double a, double d, double max, double e) {
        const double half = 0.5 * (PixVelocity::computeVelocity(v, a, d, max, e) - v);
        v += half;
        const double delta = v * e;
        v += half;
        position = position + delta;
    };
    // Compared as bits because == takes -0.0 and 0.0 for equal and finds NaN unequal to itself.
    auto bits = [](double value) { return std::bit_cast<uint64_t>(value); };
    // Besides a normal step, an elapsed time of zero and a negative one must give the same bits as
    // well.
    for (const double e : {1 / 120.0, 0.0, -0.5}) {
        for (const Case& c : cases) {
            // x, y and the angle get identical inputs, so a single reference result serves all
            // three channels.
            auto o = make<PixObject>(c.position, c.position);
            o->velocity->set(c.v, c.v);
            o->acceleration->set(c.a, c.a);
            o->drag->set(c.d, c.d);
            o->maxVelocity->set(c.max, c.max);
            o->set_angle(c.position);
            o->angularVelocity = c.v;
            o->angularAcceleration = c.a;
            o->angularDrag = c.d;
            o->maxAngular = c.max;
            o->update(e);
            double position = c.position, v = c.v;
            fullStep(position, v, c.a, c.d, c.max, e);
            const std::string what = std::to_string(c.position) + " " + std::to_string(c.v) + " " +
                                     std::to_string(c.a) + " " + std::to_string(c.d) + " " +
                                     std::to_string(c.max) + " over " + std::to_string(e);
            for (double got : {o->x, o->y, o->angle}) EXPECT_EQ(bits(got), bits(position)) << what;
            for (double got : {o->velocity->x, o->velocity->y, o->angularVelocity})
                EXPECT_EQ(bits(got), bits(v)) << what;
        }
    }
}

TEST_F(PixObjectTest, AngularMotionAndMovesFlag) {
    auto o = make<PixObject>();
    o->angularAcceleration = 10;
    o->update(1);
    EXPECT_DOUBLE_EQ(o->angularVelocity, 10);
    // The angle follows the same rule as the position: 0 to 10 degrees a second averages 5.
    EXPECT_DOUBLE_EQ(o->angle, 5);

    auto still = make<PixObject>(5, 5);
    still->velocity->set(100, 100);
    // With moves off, update leaves position and velocity alone but still does its bookkeeping:
    // last takes the current position and the contact flags move on to wasTouching.
    still->set_moves(false);
    still->touching = PixObject::DOWN;
    // Changes x after construction, so that last being 7 afterwards can only come from update.
    still->set_x(7);
    still->update(1);
    EXPECT_EQ(still->x, 7);
    EXPECT_EQ(still->velocity->x, 100);
    EXPECT_EQ(still->last->x, 7);
    EXPECT_EQ(still->wasTouching, PixObject::DOWN);
    EXPECT_EQ(still->touching, PixObject::NONE);
}

TEST_F(PixObjectTest, ScreenPositionFloorsBeforeTheScroll) {
    auto o = make<PixObject>(-0.5, 10.7);
    o->pixelPerfectPosition = true;
    auto p = o->getScreenPosition();
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, 10);
    camera->scroll->set(0.25, 100);
    o->getScreenPosition(p);
    // The position is floored first and the scroll subtracted afterwards: -1 - 0.25 = -1.25.
    // Flooring the difference, -0.75, would give -1.
    EXPECT_EQ(p->x, -1.25);
    EXPECT_EQ(p->y, -90);
    o->scrollFactor->set(0, 0);
    o->getScreenPosition(p);
    // A scroll factor of 0 cancels the scroll, but the position is still floored.
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, 10);
    o->pixelPerfectPosition = false;
    o->getScreenPosition(p);
    EXPECT_EQ(p->x, -0.5);
    // The point was handed out by the call without an argument and belongs to the caller, who
    // returns it to the pool.
    p->put();
}

TEST_F(PixObjectTest, PointAndRectangleQueries) {
    auto o = make<PixObject>(10, 20, 30, 40);
    auto given = PixPoint::get();
    // A point that is passed in is filled and returned itself, so no second one has to be given
    // back.
    EXPECT_EQ(o->getMidpoint(given), given);
    EXPECT_EQ(given->x, 25);
    EXPECT_EQ(given->y, 40);
    auto pos = o->getPosition();
    EXPECT_EQ(pos->x, 10);
    EXPECT_EQ(pos->y, 20);
    auto r = o->getHitbox();
    EXPECT_EQ(r->x, 10);
    EXPECT_EQ(r->y, 20);
    EXPECT_EQ(r->width, 30);
    EXPECT_EQ(r->height, 40);
    given->put();
    pos->put();
    r->put();
}

TEST_F(PixObjectTest, OnScreenIsStrictAtTheEdges) {
    struct Case {
        double x, y, w, h;
        bool expected;
    };
    // Sharing an edge with the view is not enough: x 1280 begins where the view ends, while (1279,
    // 719) still shows one pixel.
    const Case cases[] = {
        {-5, 0, 10, 10, true},    // straddles the left edge
        {-10, 0, 10, 10, false},  // right edge on the view's left edge
        {1280, 0, 10, 10, false}, {1279, 719, 10, 10, true}, {0, 720, 10, 10, false}, {0, -10, 10, 10, false},
    };
    for (const auto& c : cases) {
        auto o = make<PixObject>(c.x, c.y, c.w, c.h);
        o->pixelPerfectPosition = false;
        EXPECT_EQ(o->isOnScreen(), c.expected) << c.x << "," << c.y;
        // Naming the main camera must give the same answer as leaving the argument out.
        EXPECT_EQ(o->isOnScreen(camera), c.expected);
    }
}

TEST_F(PixObjectTest, PixelPerfectRenderFallsBackToTheCamera) {
    auto o = make<PixObject>();
    camera->pixelPerfectRender = true;
    EXPECT_TRUE(o->isPixelPerfectRender());
    // The object's own setting wins over the camera's in both directions; clearing it with nullopt
    // hands the decision back to the camera.
    o->set_pixelPerfectRender(false);
    EXPECT_FALSE(o->isPixelPerfectRender(camera));
    camera->pixelPerfectRender = false;
    o->set_pixelPerfectRender(true);
    EXPECT_TRUE(o->isPixelPerfectRender());
    o->set_pixelPerfectRender(std::nullopt);
    EXPECT_FALSE(o->isPixelPerfectRender());
}

TEST_F(PixObjectTest, WorldBounds) {
    auto& b = PixG::worldBounds;
    // Saved as four numbers because set changes the shared rectangle in place; a second pointer to
    // it would change along with it.
    const double sx = b->x, sy = b->y, sw = b->width, sh = b->height;
    b->set(0, 0, 100, 100);
    // Being partly inside is enough, as this object reaches to 110. The next three share just an
    // edge with the bounds and count as outside.
    EXPECT_TRUE(make<PixObject>(90, 90, 20, 20)->inWorldBounds());
    EXPECT_FALSE(make<PixObject>(100, 0, 20, 20)->inWorldBounds());
    EXPECT_FALSE(make<PixObject>(-20, 0, 20, 20)->inWorldBounds());
    EXPECT_FALSE(make<PixObject>(0, 100, 20, 20)->inWorldBounds());
    b->set(sx, sy, sw, sh);
}

TEST_F(PixObjectTest, ScreenCenter) {
    auto o = make<PixObject>(1, 2, 100, 50);
    EXPECT_EQ(o->screenCenter(PixAxes::X), o);
    // (1280 - 100) / 2 = 590, and for y below (720 - 50) / 2 = 335. The axis that is not named
    // keeps its value.
    EXPECT_EQ(o->x, 590);
    EXPECT_EQ(o->y, 2);
    o->screenCenter(PixAxes::Y);
    EXPECT_EQ(o->y, 335);
    auto b = make<PixObject>(0, 0, 100, 50);
    b->screenCenter();
    EXPECT_EQ(b->x, 590);
    EXPECT_EQ(b->y, 335);
}

TEST_F(PixObjectTest, HurtKillsAtZero) {
    auto o = make<PixObject>();
    o->health = 3;
    o->hurt(2);
    EXPECT_TRUE(o->alive);
    o->hurt(1);
    // 3 - 2 - 1 reaches exactly 0, which is already enough to kill.
    EXPECT_EQ(o->health, 0);
    EXPECT_FALSE(o->alive);
    EXPECT_FALSE(o->exists);
    auto k = make<PixObject>();
    k->health = 5;
    k->kill();
    // kill does not touch the health, so a revived object still has its old value.
    EXPECT_EQ(k->health, 5);
}

TEST_F(PixObjectTest, ResetClearsContactsAndVelocityAndRevives) {
    auto o = make<PixObject>(1, 1);
    o->touching = PixObject::LEFT;
    o->wasTouching = PixObject::UP;
    o->velocity->set(3, 4);
    o->acceleration->set(5, 6);
    o->set_angle(30);
    o->kill();
    // Reset moves last together with the position, so the jump to (50, 60) does not count as
    // movement in a later collision. Acceleration and angle are kept on purpose of the contract
    // checked below: just contacts, velocity and the alive and exists flags start afresh.
    o->reset(50, 60);
    EXPECT_EQ(o->touching, 0);
    EXPECT_EQ(o->wasTouching, 0);
    EXPECT_EQ(o->x, 50);
    EXPECT_EQ(o->y, 60);
    EXPECT_EQ(o->last->x, 50);
    EXPECT_EQ(o->last->y, 60);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->velocity->y, 0);
    EXPECT_EQ(o->acceleration->x, 5);
    EXPECT_EQ(o->angle, 30);
    EXPECT_TRUE(o->alive);
    EXPECT_TRUE(o->exists);
}

TEST_F(PixObjectTest, SolidMapsToAllowCollisions) {
    auto o = make<PixObject>();
    o->set_solid(false);
    EXPECT_EQ(o->allowCollisions, PixObject::NONE);
    EXPECT_FALSE(o->get_solid());
    o->set_allowCollisions(PixObject::UP);
    // One allowed side is enough to be solid. Setting solid to true then opens all sides, so a
    // one-way setup such as UP is lost.
    EXPECT_TRUE(o->get_solid());
    o->set_solid(true);
    EXPECT_EQ(o->allowCollisions, PixObject::ANY);
    EXPECT_EQ(PixObject::WALL, 0x0011);
    EXPECT_EQ(PixObject::CEILING, PixObject::UP);
    EXPECT_EQ(PixObject::FLOOR, PixObject::DOWN);
}

TEST_F(PixObjectTest, PathLinksBackAndUnlinks) {
    auto o = make<PixObject>();
    auto p = make<PixPath>();
    auto q = make<PixPath>();
    o->set_path(p);
    // The path refers back through a weak pointer, since the object already owns the path and two
    // owning pointers would keep each other alive.
    EXPECT_EQ(p->object.lock(), o);
    // Setting the same path again must keep the link; unlinking the old path after linking the new
    // one would clear it here.
    o->set_path(p);
    EXPECT_EQ(p->object.lock(), o);
    o->set_path(q);
    // A replaced path forgets the object, so a path never points to an object that no longer
    // follows it.
    EXPECT_EQ(p->object.lock(), nullptr);
    EXPECT_EQ(q->object.lock(), o);
    o->set_path(nullptr);
    EXPECT_EQ(q->object.lock(), nullptr);
    EXPECT_EQ(o->path, nullptr);
}

TEST_F(PixObjectTest, DestroyReturnsThePooledPoints) {
    auto o = make<PixObject>();
    // These extra references keep the point and the rectangle reachable after destroy has nulled
    // the fields, so their pool state can still be read.
    auto velocity = o->velocity;
    auto rect = o->_rect;
    o->destroy();
    EXPECT_FALSE(o->exists);
    EXPECT_EQ(o->velocity, nullptr);
    EXPECT_EQ(o->acceleration, nullptr);
    EXPECT_EQ(o->drag, nullptr);
    EXPECT_EQ(o->maxVelocity, nullptr);
    EXPECT_EQ(o->scrollFactor, nullptr);
    EXPECT_EQ(o->last, nullptr);
    EXPECT_EQ(o->_point, nullptr);
    EXPECT_EQ(o->_rect, nullptr);
    EXPECT_TRUE(velocity->_inPool);
    EXPECT_TRUE(rect->_inPool);
    o->destroy();  // a second destroy finds nothing to give back
    // The debug text must also work after destroy, when velocity is null.
    EXPECT_NE(o->toString().find("velocity"), std::string::npos);
}

TEST_F(PixObjectTest, FieldsByNameGoThroughTheSetters) {
    auto o = make<RecordingObject>();
    // Drops the calls recorded during construction, so that the list holds just what the access by
    // name causes.
    o->calls.clear();
    EXPECT_TRUE(PixReflect::setField(*o, "x", 12.5));
    EXPECT_EQ(o->x, 12.5);
    EXPECT_EQ(o->calls, std::vector<std::string>{"x"});
    // Follows the dotted path: reads velocity from the object, then sets y on that point.
    EXPECT_TRUE(PixReflect::setPath(Dynamic(std::static_pointer_cast<PixReflectable>(o)), "velocity.y", 3.0));
    EXPECT_EQ(o->velocity->y, 3);
    EXPECT_EQ(PixReflect::getField(*o, "width").asFloat(), 0);
}

TEST_F(PixObjectTest, DebugText) {
    auto o = make<PixObject>(1, 2, 3, 4);
    // The velocity part is taken from the point's own toString, so this test does not fix the
    // format of points.
    EXPECT_EQ(o->toString(),
              "(x: 1 | y: 2 | w: 3 | h: 4 | visible: true | velocity: " + o->velocity->toString() + ")");
}
