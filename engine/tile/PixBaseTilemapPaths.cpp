// Tile queries and path search over the distance map: diagonal policies, walking
// back, and straight-run and ray simplification.
#include <cstdint>

#include "PixBaseTilemap.h"
#include "PixPoint.h"
#include "PixRect.h"

std::optional<std::vector<int>> PixBaseTilemap::getTileInstances(int tile) const {
    std::vector<int> cells;
    // The product is taken in 64 bits, since two large int sizes could overflow 32.
    const int64_t count = static_cast<int64_t>(widthInTiles) * heightInTiles;
    for (int64_t i = 0; i < count; i++)
        if (cellAt(static_cast<int>(i)) == tile) cells.push_back(static_cast<int>(i));
    // Callers get no value, rather than an empty list, when the tile does not occur.
    if (cells.empty()) return std::nullopt;
    return cells;
}

PixObject::RectPtr PixBaseTilemap::getBounds(RectPtr bounds) {
    if (!bounds) bounds = PixRect::get();
    bounds->set(x, y, get_width(), get_height());
    return bounds;
}

// The search numbers the cells outwards from the start, then walkPath goes down those numbers from
// the end. The points therefore run from end to start until the last loop turns them round.
std::optional<PixBaseTilemap::PointList> PixBaseTilemap::findPath(PointPtr start, PointPtr end, bool simplify,
                                                                  bool raySimplify, int diagonalPolicy) {
    auto giveBack = [&] {
        start->putWeak();
        end->putWeak();
    };
    const int startIndex = getTileIndexByCoords(start);
    const int endIndex = getTileIndexByCoords(end);
    if (getTileCollisions(cellAt(startIndex)) > 0 || getTileCollisions(cellAt(endIndex)) > 0) {
        giveBack();
        return std::nullopt;
    }
    std::optional<std::vector<int>> distances =
        computePathDistance(startIndex, endIndex, diagonalPolicy, true);
    if (!distances) {
        giveBack();
        return std::nullopt;
    }
    PointList points;
    walkPath(*distances, endIndex, points);
    // The walk began at the end cell, so the back of the list is the start. Both ends take the
    // exact positions asked for in place of tile coordinates, and this comes before simplifying so
    // that lines are judged from the real ends. When both ends lie in one cell the list has a
    // single point, which finally holds the end position.
    points.back()->copyFrom(start);
    points.front()->copyFrom(end);

    if (simplify) simplifyPath(points);
    if (raySimplify) raySimplifyPath(points);

    PointList path;
    path.reserve(points.size());
    // The simplifying passes set dropped points to null instead of erasing them, so nulls are
    // skipped here.
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it) path.push_back(*it);
    return path;
}

// A breadth-first search in layers: the start gets 0, its open neighbours 1, theirs 2, and so on.
// A diagonal step costs the same as a straight one. There is no value when the end is never
// reached.
std::optional<std::vector<int>> PixBaseTilemap::computePathDistance(int startIndex, int endIndex,
                                                                    int diagonalPolicy, bool stopOnEnd) {
    const int w = widthInTiles;
    const int h = heightInTiles;
    columnOf(startIndex);  // a map of width 0 has no columns
    const int64_t count = static_cast<int64_t>(w) * h;
    // Neither end is checked by the search itself; a cell off the map has no path.
    if (startIndex < 0 || startIndex >= count || endIndex < 0 || endIndex >= count) return std::nullopt;

    std::vector<int> distances(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) distances[i] = getTileCollisions(cellAt(i)) != 0 ? SOLID : UNVISITED;
    distances[startIndex] = 0;

    int distance = 1;
    std::vector<int> frontier{startIndex};
    std::vector<int> layer;
    bool found = false;
    // A cell is numbered at the moment it is queued, so it enters the frontier at most once and
    // keeps its lowest distance. Solid cells are not UNVISITED and are passed over.
    auto take = [&](int target) {
        if (distances[target] == UNVISITED) {
            distances[target] = distance;
            frontier.push_back(target);
        }
    };
    auto open = [&](int cell) { return distances[cell] != SOLID; };

    while (!frontier.empty()) {
        // After the swap the frontier still holds the previous layer; without the clear those
        // cells would be expanded again.
        layer.swap(frontier);
        frontier.clear();
        for (int c : layer) {
            if (c == endIndex) {
                found = true;
                if (stopOnEnd) {
                    // Emptying the frontier ends the outer loop as well as this one. Cells not yet
                    // reached stay UNVISITED, which is enough for walking back from the end.
                    frontier.clear();
                    break;
                }
            }
            const int row = c / w, column = c % w;
            const bool up = row > 0, down = row<h - 1, left = column> 0, right = column < w - 1;
            if (up) take(c - w);
            if (right) take(c + 1);
            if (down) take(c + w);
            if (left) take(c - 1);
            if (diagonalPolicy == DIAGONAL_NONE) continue;
            // The wide policy allows a diagonal step only if both straight cells beside it are not
            // solid: going up and right needs c - w and c + 1 open. Other diagonal policies look
            // at the target cell alone.
            const bool wide = diagonalPolicy == DIAGONAL_WIDE;
            if (up && right && (!wide || (open(c - w) && open(c + 1)))) take(c - w + 1);
            if (down && right && (!wide || (open(c + w) && open(c + 1)))) take(c + w + 1);
            if (down && left && (!wide || (open(c + w) && open(c - 1)))) take(c + w - 1);
            if (up && left && (!wide || (open(c - w) && open(c - 1)))) take(c - w - 1);
        }
        distance++;
    }
    if (!found) return std::nullopt;
    return distances;
}

// Each step goes to a strictly smaller distance, so the walk must end: from 3 by way of 2 and 1 to
// 0 gives four points. Straight neighbours are listed before diagonal ones, and after a search
// without diagonals a straight one always fits first.
void PixBaseTilemap::walkPath(const std::vector<int>& data, int start, PointList& points) {
    const int w = widthInTiles;
    const int h = heightInTiles;
    const int size = static_cast<int>(data.size());
    int c = start;
    for (;;) {
        points.push_back(getTileCoordsByIndex(c, true));
        if (c < 0 || c >= size || data[c] == 0) return;
        const int row = rowOf(c), column = columnOf(c);
        const bool up = row > 0, down = row<h - 1, left = column> 0, right = column < w - 1;
        // The flags stop a step from wrapping round a row. On a map 10 wide, cell 10 is in column
        // 0 and c - 1 is cell 9, a valid index but at the far end of the row above.
        const int candidates[8][2] = {
            {up, c - w},
            {right, c + 1},
            {down, c + w},
            {left, c - 1},
            {up && right, c - w + 1},
            {right && down, c + w + 1},
            {down && left, c + w - 1},
            {left && up, c - w - 1},
        };
        int next = -1;
        for (const auto& [allowed, n] : candidates)
            if (allowed && n >= 0 && n < size && data[n] >= 0 && data[n] < data[c]) {
                next = n;
                break;
            }
        if (next < 0) return;
        c = next;
    }
}

// Drops a point when the slope from the last kept point equals the slope to the next one. With (0,
// 0), (16, 16) and (32, 32) both ratios are 1, so the middle point goes. The loop bounds keep the
// first and last points.
void PixBaseTilemap::simplifyPath(PointList& points) {
    if (points.empty()) return;
    PointPtr last = points[0];
    for (size_t i = 1; i + 1 < points.size(); i++) {
        const PointPtr node = points[i];
        const PointPtr& next = points[i + 1];
        if (!node || !next || !last) continue;
        // A ratio that is not a number differs from every other one.
        if (last->x == next->x || last->y == next->y ||
            (node->x - last->x) / (node->y - last->y) == (node->x - next->x) / (node->y - next->y))
            points[i] = nullptr;
        else
            last = node;
    }
}

void PixBaseTilemap::raySimplifyPath(PointList& points) {
    if (points.empty()) return;
    // Walk on from the last point kept: while the ray from it reaches a point,
    // the point before that one is not needed.
    PointPtr source = points[0];
    int previous = -1;
    for (int i = 1; i < static_cast<int>(points.size()); i++) {
        const PointPtr node = points[i];
        if (!node) continue;
        // With points A, B, C, D: A reaches C, so B is dropped; A does not reach D, so C stays and
        // becomes the new source. Nulls left by simplifyPath were skipped above, so both passes
        // can run in turn.
        if (ray(source, node, _point, 1)) {
            if (previous >= 0) points[previous] = nullptr;
        } else if (previous >= 0) {
            source = points[previous];
        }
        previous = i;
    }
}
