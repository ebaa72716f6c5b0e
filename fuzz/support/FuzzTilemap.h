// The smallest concrete tile map over the engine's base, as a game's own map
// would be: square 8-pixel tiles, one tile object per value (48, enough for
// every auto-tiling mode), values from the collide index on solid.
#pragma once
#include "PixBaseTilemap.h"

namespace fuzzsupport {

class FuzzTilemap : public PixBaseTilemap {
    PIX_CLASS(FuzzTilemap)
public:
    static constexpr int tileSize = 8;
    static constexpr int tileCount = 48;

    void cacheGraphics(int, int, const PixGraphicSource&) override {}
    void initTileObjects() override;
    void computeDimensions() override;
    void updateMap() override {}
    void setDirty(bool) override {}
    void updateTile(int) override {}
    int getTileIndexByCoords(PointPtr coord) override;
    PointPtr getTileCoordsByIndex(int index, bool midpoint) override;
    bool ray(PointPtr, PointPtr, PointPtr, double) override { return true; }

    // What a game asks of a map it loaded: every cell, the instances of a
    // value, a path across the map and the cells' collision list.
    void walk();
};

}  // namespace fuzzsupport
