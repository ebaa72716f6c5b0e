// Path search and rays over a 100 × 100 tile map: a walled map whose path
// snakes through gaps in every tenth column, searched corner to corner with
// and without ray simplification, the distance map of the whole map, and the
// ray simplification of a long staircase across an open map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "PixBaseTilemap.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"

namespace {
constexpr int SIZE = 100;
constexpr double TILE = 10;

// The least a concrete map needs for paths: square tiles from (0, 0), value 0
// open and 1 solid, and a ray that samples the segment every half tile.
class BenchTilemap : public PixBaseTilemap {
    PIX_CLASS(BenchTilemap)
public:
    void cacheGraphics(int, int, const PixGraphicSource&) override {}
    void initTileObjects() override {
        _tileObjects.clear();
        for (int i = 0; i < 2; i++) {
            auto tile = make<PixObject>(0, 0, TILE, TILE);
            tile->set_allowCollisions(i == 0 ? NONE : ANY);
            _tileObjects.push_back(tile);
        }
    }
    void computeDimensions() override {
        width = widthInTiles * TILE;
        height = heightInTiles * TILE;
    }
    void updateMap() override {}
    void setDirty(bool) override {}
    void updateTile(int) override {}
    int getTileIndexByCoords(PointPtr p) override {
        return PixNumber::floorInt(p->y / TILE) * widthInTiles + PixNumber::floorInt(p->x / TILE);
    }
    PointPtr getTileCoordsByIndex(int index, bool midpoint) override {
        const double half = midpoint ? TILE / 2 : 0;
        return PixPoint::get((index % widthInTiles) * TILE + half, (index / widthInTiles) * TILE + half);
    }
    bool ray(PointPtr start, PointPtr end, PointPtr, double resolution) override {
        const double dx = end->x - start->x, dy = end->y - start->y;
        const int steps = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) / (TILE / 2 * resolution)));
        for (int s = 0; s <= steps; s++) {
            const double t = steps ? static_cast<double>(s) / steps : 0;
            const int column = PixNumber::floorInt((start->x + dx * t) / TILE);
            const int row = PixNumber::floorInt((start->y + dy * t) / TILE);
            if (getTileCollisions(getTile(column, row)) != NONE) return false;
        }
        return true;
    }
};

const PixClass& BenchTilemap::staticClass() {
    static const PixClass& cls =
        PixClass::define<BenchTilemap>("bench.BenchTilemap").extends<PixBaseTilemap>().build();
    return cls;
}

// Walls down every tenth column, open alternately at the bottom and the top.
std::shared_ptr<BenchTilemap> walledMap() {
    std::vector<int> cells(SIZE * SIZE, 0);
    for (int column = 9; column < SIZE - 1; column += 10) {
        const bool openAtBottom = (column / 10) % 2 == 0;
        for (int row = 0; row < SIZE; row++)
            if (openAtBottom ? row < SIZE - 2 : row > 1) cells[row * SIZE + column] = 1;
    }
    auto map = make<BenchTilemap>();
    map->loadMapFromArray(cells, SIZE, SIZE);
    return map;
}

void giveBack(std::optional<PixBaseTilemap::PointList>& path) {
    if (path)
        for (auto& p : *path) p->put();
}

void FindPathThroughWalls(benchmark::State& state) {
    startEngineStatics();
    auto map = walledMap();
    const bool raySimplify = state.range(0) != 0;
    size_t points = 0;
    for (auto _ : state) {
        auto path = map->findPath(PixPoint::get(5, 5), PixPoint::get(995, 995), true, raySimplify);
        points = path ? path->size() : 0;
        giveBack(path);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(FindPathThroughWalls)->Arg(0)->Arg(1)->ArgName("raySimplify");

void DistanceMapOfTheWholeMap(benchmark::State& state) {
    startEngineStatics();
    auto map = walledMap();
    for (auto _ : state) benchmark::DoNotOptimize(map->computePathDistance(0, SIZE * SIZE - 1, 2, false));
}
BENCHMARK(DistanceMapOfTheWholeMap);

// A staircase of about 200 points corner to corner across an open map: every
// ray starts at the first corner and reaches across the map.
void RaySimplifyAcrossTheMap(benchmark::State& state) {
    startEngineStatics();
    auto map = make<BenchTilemap>();
    map->loadMapFromArray(std::vector<int>(SIZE * SIZE, 0), SIZE, SIZE);
    auto staircase = map->findPath(PixPoint::get(5, 5), PixPoint::get(995, 995), false, false, 0);
    for (auto _ : state) {
        PixBaseTilemap::PointList points = *staircase;
        map->raySimplifyPath(points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = static_cast<double>(staircase->size());
    giveBack(staircase);
}
BENCHMARK(RaySimplifyAcrossTheMap);
}  // namespace

BENCHMARK_MAIN();
