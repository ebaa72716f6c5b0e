// Motion and path tweens moving an object: lengths, speeds, placement order,
// the immovable flag, and the straight and coincident configurations.
#include <gtest/gtest.h>

#include <cmath>

#include "CircularMotion.h"
#include "CubicMotion.h"
#include "LinearMotion.h"
#include "LinearPath.h"
#include "PixError.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "QuadMotion.h"
#include "QuadPath.h"
#include "TweenTestSupport.h"

namespace {
// Written to full double precision because the circle's duration, 2 * PI * 50 / 100, is compared
// with it exactly.
constexpr double PI = 3.141592653589793;

// Builds shared points from plain coordinate pairs, in order, so one list can be handed to several
// paths in a test.
std::vector<std::shared_ptr<PixPoint>> pointsOf(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<std::shared_ptr<PixPoint>> out;
    for (auto [x, y] : xy) out.push_back(make<PixPoint>(x, y));
    return out;
}

// An ease that always gives the same progress, to look at one scale.
TweenOptions at(double scale) {
    // The progress passed in is ignored. It serves for updates before the end, since a finishing
    // update sets the scale itself.
    return TweenOptions().ease([scale](double) { return scale; });
}
}  // namespace

TEST_F(TweenTest, LinearMotionLengthSpeedAndPlacement) {
    auto object = make<PixObject>(5, 5, 10, 10);
    // The last argument tells how to read the number before it: false makes it a speed, so 50
    // units at 10 per second take 5 s. Left out, as further down, the number is the duration.
    auto bySpeed = PixTween::linearMotion(object, 0, 0, 30, 40, 10, false);
    EXPECT_EQ(bySpeed->get_distance(), 50);
    EXPECT_EQ(bySpeed->duration, 5);
    // Cancelled so that the next motion is alone in moving the object.
    bySpeed->cancel();

    auto t = PixTween::linearMotion(object, 0, 0, 30, 40, 2);
    EXPECT_EQ(t->duration, 2);
    EXPECT_EQ(t->get_distance(), 50);
    manager->update(0.5);
    EXPECT_EQ(object->x, 0) << "the first update places the object at the start";
    EXPECT_EQ(object->y, 0);
    // 1 s of 2 has now run, but the object gets the place for 0.5 s: 30 * 0.25 = 7.5, not 15. Code
    // that reads the object right after an update must allow for this lag of one step.
    manager->update(0.5);
    EXPECT_EQ(object->x, 7.5) << "later ones give the position of the update before";
    manager->update(1);
    EXPECT_EQ(object->x, 30) << "the finishing update also gives the end";
    EXPECT_EQ(object->y, 40);
}

// A motion saves the object's immovable flag when it is set up, turns it on, and writes the saved
// value back when it ends or is cancelled.
TEST_F(TweenTest, MotionsHoldTheObjectImmovable) {
    auto object = make<PixObject>();
    auto t = PixTween::linearMotion(object, 0, 0, 10, 0, 1);
    EXPECT_TRUE(object->immovable);
    manager->update(1);
    EXPECT_FALSE(object->immovable) << "given back at the end";

    auto cancelled = PixTween::cubicMotion(object, 0, 0, 1, 1, 2, 2, 3, 3, 1);
    EXPECT_TRUE(object->immovable);
    cancelled->cancel();
    EXPECT_FALSE(object->immovable) << "and at cancel";

    // The second saves the true set by the first.
    auto first = PixTween::linearMotion(object, 0, 0, 10, 0, 1);
    // The first motion ends after 1 s and writes back false. This one ends after 2 s and writes
    // back the true it found, so overlapping motions leave the object immovable.
    auto second = PixTween::linearMotion(object, 0, 0, 10, 0, 2);
    manager->update(1);
    manager->update(1);
    EXPECT_TRUE(object->immovable);

    // Removal without cancel destroys without giving the flag back.
    auto plain = make<PixObject>();
    PixTween::circularMotion(plain, 0, 0, 10, 0, true, 1);
    manager->clear();
    EXPECT_TRUE(plain->immovable);
}

// The counter includes the start delay, while the eased progress does not. After 2 s counted, 1 s
// of the run has passed, so progress is 0.5 and the ease gives 1. The end point is reached and the
// counter equals the duration of 2, which finishes the motion 1 s before delay plus duration.
TEST_F(TweenTest, EarlyEaseFinishesALinearMotionBeforeItsTime) {
    auto object = make<PixObject>();
    auto t = PixTween::linearMotion(
        object, 0, 0, 10, 0, 2, true,
        TweenOptions().startDelay(1).ease([](double p) { return p >= 0.5 ? 1.0 : 2 * p; }));
    manager->update(1.5);
    EXPECT_FALSE(t->finished);
    manager->update(0.5);  // 2 s in: at the end point and past the duration
    EXPECT_EQ(t->executions, 1);
    EXPECT_EQ(object->x, 10);
}

// Each row holds start, control and end point. On a straight line the control point can push the
// curve past an end, and the way back counts too. With control 150 and end 100, x is 300t - 200t²,
// which peaks at 112.5 for t = 0.75, so the length is 112.5 + 12.5 = 125. With control -50 the
// curve first dips to -12.5, which again gives 125.
TEST_F(TweenTest, QuadraticLengths) {
    const struct {
        double c[6];
        double length;
    } cases[] = {
        {{0, 0, 100, 0, 100, 100}, 162.32252401402303},
        {{0, 0, 50, 100, 100, 0}, 147.89428575445973},
        {{0, 0, 30, 0, 100, 0}, 100},
        // Straight configurations: the path travelled along the line.
        {{0, 0, 50, 0, 100, 0}, 100},
        {{0, 0, 0, 0, 100, 0}, 100},
        {{7, 7, 7, 7, 7, 7}, 0},
        {{0, 0, 150, 0, 100, 0}, 125},
        {{0, 0, -50, 0, 100, 0}, 100 + 2 * 12.5},
        {{0, 0, 75, 75, 50, 50}, 50 * std::sqrt(2.0) * 1.25},
    };
    for (const auto& c : cases) {
        double got = QuadMotion::curveLength(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5]);
        EXPECT_NEAR(got, c.length, 1e-9) << c.c[2] << "," << c.c[3];
    }
    // The two curved lengths are compared once more without a tolerance, because the path tables
    // further down expect these exact doubles.
    EXPECT_EQ(QuadMotion::curveLength(0, 0, 100, 0, 100, 100), 162.32252401402303);
    EXPECT_EQ(QuadMotion::curveLength(0, 0, 50, 100, 100, 0), 147.89428575445973);

    auto object = make<PixObject>();
    // A straight curve of length 100 at speed 50 takes 2 s, so two steps of 1 s bring the object
    // to the end.
    auto straight = PixTween::quadMotion(object, 0, 0, 50, 0, 100, 0, 50, false);
    EXPECT_EQ(straight->duration, 2);
    manager->update(1);
    manager->update(1);
    EXPECT_EQ(object->x, 100);
}

// Half way, a quadratic weighs its points 1/4, 1/2, 1/4, so y = 100 / 2 = 50. A cubic weighs them
// 1/8, 3/8, 3/8, 1/8, so y = 37.5 + 37.5 = 75. The motion's own x and y are read, since the object
// lags by one update.
TEST_F(TweenTest, QuadAndCubicCurves) {
    auto object = make<PixObject>();
    auto quad = PixTween::quadMotion(object, 0, 0, 50, 100, 100, 0, 1, true, at(0.5));
    manager->update(0.5);
    EXPECT_EQ(quad->x, 50);
    EXPECT_EQ(quad->y, 50);
    quad->cancel();

    auto cubic = PixTween::cubicMotion(object, 0, 0, 0, 100, 100, 100, 100, 0, 1, at(0.5));
    manager->update(0.5);
    EXPECT_EQ(cubic->x, 50);
    EXPECT_EQ(cubic->y, 75);
}

TEST_F(TweenTest, CircularMotionStartsOnItsCircle) {
    auto object = make<PixObject>();
    // The circumference is 2 * PI * 50, and at speed 100 the full turn takes PI seconds.
    auto t = PixTween::circularMotion(object, 100, 100, 50, 0, true, 100, false);
    EXPECT_EQ(t->get_circumference(), 314.1592653589793);
    EXPECT_EQ(t->duration, PI);
    manager->update(0);
    EXPECT_EQ(object->x, 150) << "placed at the start point, not at (0, 0)";
    EXPECT_EQ(object->y, 100);
    // A quarter of the duration is a quarter turn, from the right of the centre to below it.
    manager->update(PI / 4);
    EXPECT_NEAR(t->x, 100, 1e-9);
    EXPECT_NEAR(t->y, 150, 1e-9) << "clockwise on screen, y down";
    t->cancel();

    // No update is run here: the start position is worked out during setup. Angle 90 lies above
    // the centre, at y = 100 - 50.
    auto above = PixTween::circularMotion(object, 100, 100, 50, 90, false, 1);
    EXPECT_NEAR(above->x, 100, 1e-9);
    EXPECT_NEAR(above->y, 50, 1e-9);
}

TEST_F(TweenTest, LinearPathTablesAndPositions) {
    auto object = make<PixObject>();
    auto corner = pointsOf({{0, 0}, {100, 0}, {100, 100}});
    auto bySpeed = PixTween::linearPath(object, corner, 50, false);
    EXPECT_EQ(bySpeed->distance, 200);
    // _pointD holds the distance travelled up to each point, and _pointT the same as a share of
    // the total: 100 / 200 = 0.5. Duration follows from the total and the speed, 200 / 50 = 4, or
    // the speed from the duration, 200 / 2 = 100.
    EXPECT_EQ(bySpeed->_pointD, (std::vector<double>{0, 100, 200}));
    EXPECT_EQ(bySpeed->_pointT, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(bySpeed->duration, 4);
    EXPECT_EQ(bySpeed->_speed, 50);
    bySpeed->cancel();
    EXPECT_EQ(PixTween::linearPath(object, corner, 2)->_speed, 100);
    manager->clear();  // leaves the object immovable

    // A fresh object is needed, or the motion would save the leftover true and the immovable check
    // below would fail.
    object = make<PixObject>();
    auto forward = PixTween::linearPath(object, corner, 1);
    std::vector<std::pair<double, double>> seen;
    for (int i = 0; i < 4; i++) {
        manager->update(0.25);
        seen.push_back({forward->x, forward->y});
    }
    // Each step covers a quarter of 200. The third lies 150 along, which is 50 into the second
    // segment.
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{50, 0}, {100, 0}, {100, 50}, {100, 100}}));
    EXPECT_EQ(object->x, 100) << "a path places the object in the same update";
    EXPECT_EQ(object->y, 100);
    EXPECT_FALSE(object->immovable);

    // Type 24 is the one-shot type with the backward flag. The scale runs 0.75, 0.5, 0.25, so the
    // distances are 150, 100 and 50 from the first point.
    auto backward = PixTween::linearPath(object, corner, 1, true, TweenOptions().type(24));
    seen.clear();
    for (int i = 0; i < 3; i++) {
        manager->update(0.25);
        seen.push_back({backward->x, backward->y});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{100, 50}, {100, 0}, {50, 0}}));

    // The scale is not clamped: 1.1 * 200 = 220 stays on the last segment and runs 20 past its
    // end.
    auto overshoot = PixTween::linearPath(object, corner, 1, true, at(1.1));
    manager->update(0.5);
    EXPECT_EQ(overshoot->_index, 1);
    EXPECT_NEAR(overshoot->x, 100, 1e-12);
    EXPECT_NEAR(overshoot->y, 120, 1e-9);
}

TEST_F(TweenTest, PathPointsAndErrors) {
    auto path = make<LinearPath>(nullptr, manager);
    // The inner catch checks the message and throws again, so that EXPECT_THROW can check the type
    // as well.
    EXPECT_THROW(
        {
            try {
                path->getPoint();
            } catch (const PixError& e) {
                EXPECT_EQ(e.message(), "No points have been added to the path yet.");
                throw;
            }
        },
        PixError);
    path->addPoint(1, 1)->addPoint(2, 2)->addPoint(3, 3);
    // Indexes wrap as the C++ remainder does, which keeps the sign: 4 % 3 is 1 and -3 % 3 is 0,
    // but -1 % 3 is -1 and gives no point.
    EXPECT_EQ(path->getPoint(4), path->points[1]);
    EXPECT_EQ(path->getPoint(-1), nullptr);
    EXPECT_EQ(path->getPoint(-3), path->points[0]);

    auto one = make<LinearPath>(nullptr, manager);
    one->addPoint(0, 0);
    try {
        // setMotion must throw here. If it returns, ADD_FAILURE reports it.
        one->setMotion(1);
        ADD_FAILURE();
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "A LinearPath must have at least 2 points to operate.");
    }
    // Neighbouring curves share an end point, so n curves need 2n + 1 points: 3, 5, 7. Four points
    // leave one over.
    auto four = make<QuadPath>(nullptr, manager);
    for (int i = 0; i < 4; i++) four->addPoint(i, 0);
    try {
        four->setMotion(1);
        ADD_FAILURE();
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(),
                  "A QuadPath must have at least 3 points to operate and number of points must be a odd.");
    }
    auto three = make<QuadPath>(nullptr, manager);
    for (int i = 0; i < 3; i++) three->addPoint(i, 0);
    three->setMotion(1);
    EXPECT_EQ(three->_numSegs, 1);
    EXPECT_EQ(three->_curveT, (std::vector<double>{0, 1}));
}

TEST_F(TweenTest, QuadPathTablesAndPositions) {
    auto object = make<PixObject>();
    // Five points make two curves of equal length, the second hanging below the line, so the
    // border between them lies at 0.5. Scale 0.25 is therefore half way along the first curve, at
    // (50, 50).
    auto wave = pointsOf({{0, 0}, {50, 100}, {100, 0}, {150, -100}, {200, 0}});
    auto t = PixTween::quadPath(object, wave, 1, true, at(0.25));
    EXPECT_EQ(t->_curveD, (std::vector<double>{147.89428575445973, 147.89428575445973}));
    EXPECT_EQ(t->_distance, 295.78857150891946);
    EXPECT_EQ(t->_curveT, (std::vector<double>{0, 0.5, 1}));
    manager->update(0.5);
    EXPECT_EQ(t->x, 50);
    EXPECT_EQ(t->y, 50);
    EXPECT_EQ(object->x, 50);

    // Adding points just marks the tables as out of date. The next setMotion rebuilds them, and
    // seven points then make three equal curves.
    t->addPoint(250, 100)->addPoint(300, 0);
    EXPECT_TRUE(t->_updateCurve);
    t->setMotion(3);
    EXPECT_EQ(t->_numSegs, 3);
    EXPECT_NEAR(t->_curveT[1], 1.0 / 3, 1e-15);
    EXPECT_NEAR(t->_curveT[2], 2.0 / 3, 1e-15);
    EXPECT_EQ(t->_curveT[3], 1);

    auto back =
        PixTween::quadPath(object, wave, 1, true, TweenOptions().type(24).ease([](double) { return 0.25; }));
    // Running backward turns the eased 0.25 into 0.75. That is half way along the second curve,
    // where x = 25 + 75 + 50 = 150 and y = -100 / 2 = -50.
    manager->update(0.5);
    EXPECT_EQ(back->_index, 1);
    EXPECT_EQ(back->x, 150);
    EXPECT_EQ(back->y, -50);
}

TEST_F(TweenTest, CoincidentPathsHoldTheObjectAtThePoint) {
    auto object = make<PixObject>();
    // The total distance is 0, so a share of it would be 0 / 0. These checks pin that the position
    // stays a real number, the shared point.
    auto same = pointsOf({{40, 60}, {40, 60}, {40, 60}});
    auto timed = PixTween::linearPath(object, same, 1);
    manager->update(0.5);
    manager->update(0.25);
    EXPECT_EQ(object->x, 40);
    EXPECT_EQ(object->y, 60);
    timed->cancel();

    // Distance 0 at speed 10 gives duration 0.
    auto fast = PixTween::linearPath(object, same, 10, false);
    EXPECT_EQ(fast->duration, 0);
    manager->update(0.1);
    EXPECT_EQ(fast->executions, 1) << "a zero-length run completes at once";
    EXPECT_EQ(object->x, 40);
    EXPECT_FALSE(object->immovable);

    // A zero-length segment inside a path is stepped over.
    auto stutter = PixTween::linearPath(object, pointsOf({{0, 0}, {0, 0}, {100, 0}}), 1);
    manager->update(0);
    EXPECT_EQ(stutter->x, 0);
    manager->update(0.5);
    EXPECT_EQ(stutter->x, 50);

    auto quadSame = PixTween::quadPath(object, same, 1);
    manager->update(0.5);
    EXPECT_EQ(quadSame->x, 40);
    EXPECT_EQ(quadSame->y, 60);
}

TEST_F(TweenTest, DestroyedPathsGiveTheirPointsBack) {
    auto object = make<PixObject>();
    auto t = PixTween::linearPath(object, pointsOf({{0, 0}, {10, 0}}), 1);
    // The handle is taken before the removal, so the point can still be looked at once the path
    // has let go of it.
    auto p = t->points[0];
    manager->remove(t);
    EXPECT_TRUE(p->_inPool);
    EXPECT_FALSE(t->_last);
    EXPECT_FALSE(t->_object);
}
