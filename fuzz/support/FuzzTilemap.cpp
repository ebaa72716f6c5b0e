/*
 * Backs a tile map with one collision object per tile value and converts between world points and
 * cell indices, which run row by row from the map's x and y. The two conversions share
 * widthInTiles, so an index is only meaningful for the current map width. walk then exercises a
 * loaded map through its cells, instances, data and paths, and finishes by changing one cell.
 */
#include "FuzzTilemap.h"

#include "PixClass.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"

namespace fuzzsupport {

const PixClass& FuzzTilemap::staticClass() {
    static const PixClass& cls =
        PixClass::define<FuzzTilemap>("fuzz.FuzzTilemap").extends<PixBaseTilemap>().build();
    return cls;
}

void FuzzTilemap::initTileObjects() {
    // Clearing first keeps a repeated call from appending a second set, so a tile's position in
    // the list stays equal to its value.
    _tileObjects.clear();
    for (int i = 0; i < tileCount; i++) {
        auto tile = make<PixObject>();
        tile->setSize(tileSize, tileSize);
        tile->set_allowCollisions(i >= _collideIndex ? ANY : NONE);
        _tileObjects.push_back(tile);
    }
}

void FuzzTilemap::computeDimensions() {
    // Widening to double before multiplying keeps the product out of int range limits.
    width = double(widthInTiles) * tileSize;
    height = double(heightInTiles) * tileSize;
}

int FuzzTilemap::getTileIndexByCoords(PointPtr coord) {
    // Flooring sends a point just left of the map to column -1, which is rejected below, where
    // truncation would give column 0. With x and y at 0 and 5 columns, point (17, 9) gives column
    // 2, row 1 and index 7.
    const int column = PixNumber::floorInt((coord->x - x) / tileSize);
    const int row = PixNumber::floorInt((coord->y - y) / tileSize);
    if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return -1;
    return row * widthInTiles + column;
}

FuzzTilemap::PointPtr FuzzTilemap::getTileCoordsByIndex(int index, bool midpoint) {
    const double half = midpoint ? 0.5 : 0;
    // Without columns, the remainder and division below would divide by zero.
    if (widthInTiles <= 0) return PixPoint::get();
    return PixPoint::get(x + ((index % widthInTiles) + half) * tileSize,
                         y + ((index / widthInTiles) + half) * tileSize);
}

void FuzzTilemap::walk() {
    const int cells = widthInTiles * heightInTiles;
    for (int i = 0; i < cells; i++) (void)getTileByIndex(i);
    (void)getTileInstances(1);
    (void)getData(true);
    // A path needs two distinct cells as its ends.
    if (cells > 1) {
        (void)computePathDistance(0, cells - 1, DIAGONAL_WIDE);
        (void)findPath(getTileCoordsByIndex(0, true), getTileCoordsByIndex(cells - 1, true));
    }
    // The edit comes last, so the queries above see the map as it was loaded.
    if (cells > 0) setTileByIndex(cells / 2, 1, true);
}

}  // namespace fuzzsupport
