// Tile queries, the distance map, paths and their simplifications, and the
// overlap tests of a tile map.
#include <gtest/gtest.h>

#include "PixCamera.h"
#include "PixG.h"
#include "PixRect.h"
#include "PixTypedGroup.h"
#include "TileTestSupport.h"

using tiletest::errorOf;
using tiletest::TestTilemap;

namespace {
// Short aliases keep the expected distance tables below aligned with the map's rows. Solid and
// unvisited are separate marks, so a table can tell a wall from a cell the search never reached.
constexpr int S = PixBaseTilemap::SOLID;
constexpr int U = PixBaseTilemap::UNVISITED;

// 5 × 4 cells of 10 pixels; 1 is solid.
const char* const WALLS =
    "0,0,0,0,0\n"
    "0,1,1,1,0\n"
    "0,0,0,1,0\n"
    "1,1,0,0,0";

// A null entry becomes "none" instead of being skipped, so a test can see which slot of a list was
// emptied as well as which points remain.
std::vector<std::string> coords(const PixBaseTilemap::PointList& points) {
    std::vector<std::string> out;
    for (const auto& p : points)
        out.push_back(p ? PixNumber::toString(p->x) + "," + PixNumber::toString(p->y) : "none");
    return out;
}

PixBaseTilemap::PointList pointsOf(const std::vector<std::pair<double, double>>& xy) {
    PixBaseTilemap::PointList points;
    for (auto [x, y] : xy) points.push_back(PixPoint::get(x, y));
    return points;
}
}  // namespace

TEST(PixBaseTilemapQueryTest, QueriesOfTheBaseEndInTheirHooksErrors) {
    auto map = make<PixBaseTilemap>();
    // The error is expected here, and the same 2 × 1 map stays in use for the calls below.
    EXPECT_EQ(errorOf([&] { map->loadMapFromArray({0, 0}, 2, 1); }), "cacheGraphics must be implemented");
    auto p = PixPoint::get(1, 1);
    auto points = pointsOf({{0, 0}, {1, 1}});
    // Each row pairs a call with the hook whose error it must end in. The three point queries
    // share one name because each has to turn its point into a cell index before anything else can
    // fail.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"getTileIndexByCoords", [&] { map->findPath(p, p); }},
        {"getTileIndexByCoords", [&] { map->tileAtPointAllowsCollisions(p); }},
        {"getTileIndexByCoords", [&] { map->overlapsPoint(p); }},
        {"getTileCoordsByIndex",
         [&] {
             PixBaseTilemap::PointList out;
             map->walkPath({0, 1}, 1, out);
         }},
        {"ray", [&] { map->raySimplifyPath(points); }},
        {"overlapsWithCallback", [&] { map->overlapsAt(3, 4, make<PixObject>()); }},
    };
    for (const auto& [hook, call] : calls) EXPECT_EQ(errorOf(call), hook + " must be implemented");
}

TEST(PixBaseTilemapQueryTest, InstancesAndBounds) {
    auto map = make<TestTilemap>()->load(WALLS);
    // Indices run row by row, so with five columns the cell in column 1 of row 1 is 1 * 5 + 1 = 6.
    // The list comes back in ascending order, and a value found nowhere gives nullopt, not an
    // empty list.
    EXPECT_EQ(map->getTileInstances(1), (std::vector<int>{6, 7, 8, 13, 15, 16}));
    EXPECT_EQ(map->getTileInstances(5), std::nullopt);
    map->loadMapFromArray({1, 0}, 2, 2);
    EXPECT_EQ(map->getTileInstances(0), (std::vector<int>{1, 2, 3})) << "cells past the data read as 0";

    map->setPosition(10, 20);
    auto bounds = map->getBounds();
    EXPECT_EQ(bounds->toString(), PixRect::get(10, 20, 20, 20)->toString());
    auto mine = PixRect::get();
    // A rectangle passed in is filled and handed back itself, so the result and the argument are
    // the same object.
    EXPECT_EQ(map->getBounds(mine), mine);
    EXPECT_EQ(mine->width, 20);
    EXPECT_EQ(mine->y, 20);
}

TEST(PixBaseTilemapQueryTest, DistanceMapLayerByLayer) {
    auto map = make<TestTilemap>()->load(WALLS);
    const std::vector<int> full = {0, 1, 2, 3, 4,  //
                                   1, S, S, S, 5,  //
                                   2, 3, 4, S, 6,  //
                                   S, S, 5, 6, 7};
    // Stopping at cell 19 still gives the complete table, because 19 holds the largest distance,
    // 7, and nothing is left to visit after it.
    EXPECT_EQ(map->computePathDistance(0, 19, 0), full);
    EXPECT_EQ(map->computePathDistance(0, 12, 0, false), full) << "without a stop every reachable cell";

    // The end's layer is [4, 12]: the stop skips the rest of it.
    auto toTwelve = map->computePathDistance(0, 12, 0);
    ASSERT_TRUE(toTwelve);
    EXPECT_EQ((*toTwelve)[9], 5) << "4 was expanded before 12";
    EXPECT_EQ((*toTwelve)[17], U);
    auto toFour = map->computePathDistance(0, 4, 0);
    ASSERT_TRUE(toFour);
    EXPECT_EQ((*toFour)[4], 4);
    EXPECT_EQ((*toFour)[9], U);
    EXPECT_EQ((*toFour)[12], 4);
    EXPECT_EQ((*toFour)[17], U);

    auto same = map->computePathDistance(2, 2, 0);
    ASSERT_TRUE(same);
    // Of 20 cells, 6 are solid and one is the start, which leaves 13 unvisited.
    EXPECT_EQ(std::count(same->begin(), same->end(), U), 13) << "only the start visited";
    EXPECT_EQ((*same)[2], 0);

    // A solid start is not refused at this level: 7 gets 0, steps up to 2, then goes left through
    // 1 to 0, giving 3. It is findPath that turns solid ends away.
    auto fromSolid = map->computePathDistance(7, 0, 0);
    ASSERT_TRUE(fromSolid);
    EXPECT_EQ((*fromSolid)[7], 0);
    EXPECT_EQ((*fromSolid)[2], 1);
    EXPECT_EQ((*fromSolid)[0], 3);

    map->load("0,0,1\n1,1,1\n0,0,0");
    EXPECT_EQ(map->computePathDistance(0, 8, 2), std::nullopt) << "walled in";
    // The map has 9 cells, so 9 is the first index past the end.
    EXPECT_EQ(map->computePathDistance(0, 9, 2), std::nullopt) << "off the map";
    EXPECT_EQ(map->computePathDistance(-1, 0, 2), std::nullopt);
}

TEST(PixBaseTilemapQueryTest, DiagonalPolicies) {
    // The last argument picks the diagonal policy: 0 allows none, 1 allows all between open cells,
    // and 2 allows one only if neither cell beside the step is solid. Here the step from 0 to 4
    // passes between solid 1 and 3.
    auto map = make<TestTilemap>()->load("0,1,0\n1,0,0\n0,0,0");
    EXPECT_EQ(map->computePathDistance(0, 4, 0), std::nullopt) << "no diagonal steps";
    EXPECT_EQ(map->computePathDistance(0, 4, 1)->at(4), 1) << "between two solid cells";
    EXPECT_EQ(map->computePathDistance(0, 4, 2), std::nullopt) << "not past a solid corner";

    map->load("0,1,0\n0,0,0");
    EXPECT_EQ(map->computePathDistance(0, 4, 1)->at(4), 1);
    // Solid cell 1 rules out the direct step, so the route is 0, 3, 4.
    EXPECT_EQ(map->computePathDistance(0, 4, 2)->at(4), 2);
    // Under policy 2 the route is 3, 4, 5, 2, three steps; under policy 1 the step from 4 to 2 is
    // allowed and makes it two.
    EXPECT_EQ(map->computePathDistance(3, 5, 2, false)->at(2), 3)
        << "not up-right from 4 past the solid corner";
    EXPECT_EQ(map->computePathDistance(3, 5, 1, false)->at(2), 2);
    const std::vector<int> wide = {0, 1, 2, 1, 1, 2};
    map->load("0,0,0\n0,0,0");
    EXPECT_EQ(map->computePathDistance(0, 5, 2), wide);
    EXPECT_EQ(map->computePathDistance(0, 5, 1), wide);
    EXPECT_EQ(map->computePathDistance(0, 5, 0), (std::vector<int>{0, 1, 2, 1, 2, 3}));
}

TEST(PixBaseTilemapQueryTest, WalkBackFromTheEnd) {
    auto map = make<TestTilemap>()->load(WALLS);
    auto distances = map->computePathDistance(0, 19, 0);
    PixBaseTilemap::PointList points;
    // The walk starts at the given cell and goes to lower distances, so the points come out end
    // first, as cell centres: cell 19 is column 4, row 3, hence 45,35.
    map->walkPath(*distances, 19, points);
    EXPECT_EQ(coords(points),
              (std::vector<std::string>{"45,35", "45,25", "45,15", "45,5", "35,5", "25,5", "15,5", "5,5"}));
    // Diagonals are walked when they lead down, in their fixed order.
    points.clear();
    map->load("0,0\n0,0");
    // Cell 3 holds 1, and both straight neighbours hold 5, so only the diagonal to cell 0 leads
    // down.
    map->walkPath({0, 5, 5, 1}, 3, points);
    EXPECT_EQ(coords(points), (std::vector<std::string>{"15,15", "5,5"}));
    points.clear();
    map->walkPath({S, 1, 3, S}, 2, points);
    EXPECT_EQ(coords(points), (std::vector<std::string>{"5,15", "15,5"}))
        << "up-right; then no lower neighbour";
    points.clear();
    // Cell 0 is the lowest neighbour of 3, but the walk takes the first lower one in its order,
    // not the lowest, and so goes up to cell 1 first.
    map->walkPath({0, 1, 2, 3}, 3, points);
    EXPECT_EQ(coords(points), (std::vector<std::string>{"15,15", "15,5", "5,5"})) << "up before the diagonal";
    points.clear();
    map->walkPath({0, 1, 4, 2}, 7, points);
    EXPECT_EQ(points.size(), 1u) << "a cell off the map ends the walk";
}

TEST(PixBaseTilemapQueryTest, FindPathFromStartToEnd) {
    auto map = make<TestTilemap>()->load(WALLS);
    auto raw = map->findPath(PixPoint::get(2, 3), PixPoint::get(47, 38), false);
    ASSERT_TRUE(raw);
    // The outer cell centres 5,5 and 45,35 give way to the exact points asked for; those between
    // stay centres.
    EXPECT_EQ(coords(*raw),
              (std::vector<std::string>{"2,3", "15,5", "25,5", "35,5", "45,5", "45,15", "45,25", "47,38"}));
    auto simple = map->findPath(PixPoint::get(2, 3), PixPoint::get(47, 38));
    // 25,5 and 35,5 lie on the top run and 45,15 on the right-hand one, so they go. 15,5 stays
    // because the line from 2,3 reaches it at a slant.
    EXPECT_EQ(coords(*simple), (std::vector<std::string>{"2,3", "15,5", "45,5", "45,25", "47,38"}));

    EXPECT_EQ(map->findPath(PixPoint::get(15, 15), PixPoint::get(47, 38)), std::nullopt) << "solid start";
    EXPECT_EQ(map->findPath(PixPoint::get(2, 3), PixPoint::get(35, 25)), std::nullopt) << "solid end";

    auto one = map->findPath(PixPoint::get(3, 3), PixPoint::get(7, 8));
    EXPECT_EQ(coords(*one), std::vector<std::string>{"7,8"}) << "one cell: the end point";

    // Weak points go back to the pool, the end last.
    auto start = PixPoint::weak(2, 3), end = PixPoint::weak(47, 38);
    map->findPath(start, end);
    // The pool hands back the most recently returned point first, so these two checks depend on
    // their order.
    EXPECT_EQ(PixPoint::get(), end);
    EXPECT_EQ(PixPoint::get(), start);

    map->load("0,0\n1,0");
    auto diagonal = map->findPath(PixPoint::get(5, 5), PixPoint::get(15, 15), false, false, 1);
    EXPECT_EQ(coords(*diagonal), (std::vector<std::string>{"5,5", "15,15"}));
    auto around = map->findPath(PixPoint::get(5, 5), PixPoint::get(15, 15), false, false, 2);
    EXPECT_EQ(coords(*around), (std::vector<std::string>{"5,5", "15,5", "15,15"}));

    auto unreachable = make<TestTilemap>()->load("0,1,0\n0,1,0");
    EXPECT_EQ(unreachable->findPath(PixPoint::get(5, 5), PixPoint::get(25, 15)), std::nullopt);
}

TEST(PixBaseTilemapQueryTest, RaySimplificationDropsWhatTheRaySeesPast) {
    auto map = make<TestTilemap>()->load(WALLS);
    auto clear = map->findPath(PixPoint::get(2, 3), PixPoint::get(47, 38), true, true);
    EXPECT_EQ(coords(*clear), (std::vector<std::string>{"2,3", "47,38"}));
    // Rays run after the straight runs are thinned out, hence no ray to 35,5 or 45,15. They start
    // at the path's end, since the list is still end first at that stage.
    EXPECT_EQ(map->calls, (std::vector<std::string>{"index of 2,3", "index of 47,38", "ray 47,38 45,25",
                                                    "ray 47,38 45,5", "ray 47,38 15,5", "ray 47,38 2,3"}));

    // From the end the ray cannot reach the left half of the top row.
    map->calls.clear();
    // The ray from 47,38 gets as far as 45,5 but not 15,5, so 45,5 is kept and becomes the next
    // origin. From there y is 5, no longer above 30, and the rest is clear.
    map->rayAnswer = [](const PixObject::PointPtr& s, const PixObject::PointPtr& e) {
        return !(s->y > 30 && e->x < 40);
    };
    auto blocked = map->findPath(PixPoint::get(2, 3), PixPoint::get(47, 38), true, true);
    EXPECT_EQ(coords(*blocked), (std::vector<std::string>{"2,3", "45,5", "47,38"}));
    EXPECT_EQ(map->calls.back(), "ray 45,5 2,3");

    auto points = pointsOf({{0, 0}, {1, 1}});
    points.insert(points.begin() + 1, nullptr);
    map->calls.clear();
    map->raySimplifyPath(points);
    EXPECT_EQ(map->calls, std::vector<std::string>{"ray 0,0 1,1"}) << "removed entries skipped";
}

TEST(PixBaseTilemapQueryTest, SimplifyRemovesPointsOnStraightRuns) {
    auto map = make<TestTilemap>();
    struct Case {
        std::vector<std::pair<double, double>> path;
        std::vector<std::string> kept;
    };
    // Dropped points leave a null in their slot, so indices do not shift. A middle point goes when
    // its steps in and out have the same ratio, as with 2,1 between 0,0 and 4,2. In rows two and
    // three it also goes at a turn, where its neighbours share x 0 or y 0.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 1}, {2, 2}}, {"0,0", "none", "2,2"}},
        {{{0, 0}, {5, 5}, {0, 10}}, {"0,0", "none", "0,10"}},
        {{{0, 0}, {5, 5}, {10, 0}}, {"0,0", "none", "10,0"}},
        {{{0, 0}, {2, 1}, {3, 3}}, {"0,0", "2,1", "3,3"}},
        {{{0, 0}, {0, 0}, {3, 3}}, {"0,0", "0,0", "3,3"}},  // 0 / 0 equals nothing
        {{{0, 0}, {2, 1}, {4, 2}, {5, 5}, {6, 8}}, {"0,0", "none", "4,2", "none", "6,8"}},
        {{{0, 0}, {1, 2}}, {"0,0", "1,2"}},
    };
    for (const auto& c : cases) {
        auto points = pointsOf(c.path);
        map->simplifyPath(points);
        EXPECT_EQ(coords(points), c.kept);
    }
    PixBaseTilemap::PointList none;
    map->simplifyPath(none);
    EXPECT_TRUE(none.empty());
}

TEST(PixBaseTilemapQueryTest, OverlapsOfObjectsAndGroups) {
    auto map = make<TestTilemap>()->load(WALLS);
    auto inWall = make<PixObject>(12, 12, 4, 4);
    auto inOpen = make<PixObject>(2, 2, 4, 4);
    EXPECT_TRUE(map->overlaps(inWall));
    EXPECT_FALSE(map->overlaps(inOpen));
    // The same object gave false just above at its own place; only the position passed in changes
    // the answer.
    EXPECT_TRUE(map->overlapsAt(12, 12, inOpen));
    EXPECT_EQ(map->calls.back(), "overlapsWithCallback at");

    auto group = make<PixGroup>();
    EXPECT_FALSE(map->overlaps(group)) << "an empty group";
    group->add(inOpen);
    EXPECT_FALSE(map->overlaps(group));
    EXPECT_TRUE(map->overlapsAt(12, 12, group));
    group->add(inWall);
    EXPECT_TRUE(map->overlaps(group)) << "any member";
}

// Separate fixture for the test that reads and moves the shared PixG::camera.
class PixBaseTilemapPointTest : public tiletest::GameTest {};

TEST_F(PixBaseTilemapPointTest, PointsInWorldAndScreenSpace) {
    auto map = make<TestTilemap>()->load(WALLS);
    auto p = PixPoint::get(5, 15);
    EXPECT_FALSE(map->overlapsPoint(p)) << "cell 5 is open";
    EXPECT_TRUE(map->tileAtPointAllowsCollisions(PixPoint::get(15, 15)));
    EXPECT_FALSE(map->tileAtPointAllowsCollisions(PixPoint::get(-5, 5))) << "before the first cell";
    EXPECT_FALSE(map->tileAtPointAllowsCollisions(PixPoint::get(5, 45))) << "past the last cell";

    auto camera = make<PixCamera>(0, 0, 100, 100);
    camera->scroll->set(-10, 0);
    // The scroll is subtracted from the screen point: 5 - (-10) = 15, which puts 15,15 in solid
    // cell 6.
    EXPECT_TRUE(map->overlapsPoint(p, true, camera)) << "moved by the scroll into cell 6";
    EXPECT_EQ(p->x, 5) << "the caller's point stays";

    // With no camera passed, PixG::camera supplies the scroll. Setting it back to 0 must flip the
    // answer, as 5,15 is then in open cell 5 again.
    PixG::camera->scroll->set(-10, 0);
    EXPECT_TRUE(map->overlapsPoint(p, true));
    PixG::camera->scroll->set(0, 0);
    EXPECT_FALSE(map->overlapsPoint(p, true));

    auto weak = PixPoint::weak(5, 15);
    map->overlapsPoint(weak, true);
    EXPECT_EQ(PixPoint::get(), weak) << "a weak point goes back to the pool";
}

TEST(PixBaseTilemapQueryTest, NoWidthMeansNoColumns) {
    auto map = make<TestTilemap>();
    // Loading with zero columns succeeds; the error comes only once a query has to divide by the
    // width.
    map->loadMapFromArray({0, 0}, 0, 2);
    EXPECT_EQ(errorOf([&] { map->computePathDistance(0, 1, 0); }), "Division by zero");
    PixBaseTilemap::PointList points;
    EXPECT_EQ(errorOf([&] { map->walkPath({1, 0}, 0, points); }), "Division by zero");
}
