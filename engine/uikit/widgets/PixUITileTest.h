// A grid of square tiles in two colours for trying out layouts: one bitmap
// pixel per tile, scaled up to the tile size, so a large grid stays cheap.
#pragma once
#include "PixPoint.h"
#include "PixUISprite.h"

class PixUITileTest : public PixUISprite {
    PIX_CLASS(PixUITileTest)
public:
    using Ptr = std::shared_ptr<PixUITileTest>;

    int tileWidth = 0;
    int tileHeight = 0;
    int _tilesWide = 2;
    int _tilesTall = 2;
    PixColor _color1 = 0;
    PixColor _color2 = 0;
    // An odd tile size goes down to the even number below it.
    bool floorToEven = false;
    // When 1 or more, the tile size goes down to a multiple of it.
    int baseTileSize = -1;

    // The default colours carry no alpha byte, so they are transparent.
    void init(double X, double Y, int TileWidth, int TileHeight, int TilesWide, int TilesTall,
              PixColor Color1 = 0x808080, PixColor Color2 = 0xC4C4C4, bool FloorToEven = false);

    int get_widthInTiles() const { return _tilesWide; }
    int get_heightInTiles() const { return _tilesTall; }
    void makeTiles(int TileWidth, int TileHeight, int TilesWide, int TilesTall, PixColor Color1 = 0xFF808080,
                   PixColor Color2 = 0xFFC4C4C4);
    // The square tile size for a grid of w x h pixels.
    PixPoint::Ptr constrain(double w, double h) const;
    // Rebuilds the grid at its own tile size and counts; w and h are not used.
    void resize(double w, double h) override;
};
