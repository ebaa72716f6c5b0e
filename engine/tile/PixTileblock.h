// A fixed, solid rectangle covered with tiles taken at random from a tile
// sheet, with a chosen share of empty places. It owns a transparent canvas of
// its size and a second sprite, tileSprite, whose frames are the tiles and
// which is stamped onto the canvas. It does not update itself and never
// moves, so it also serves as a wall in collisions.
#pragma once
#include <memory>

#include "PixGraphicSource.h"
#include "PixSprite.h"

class PixTileFrames;

class PixTileblock : public PixSprite {
    PIX_CLASS(PixTileblock)
public:
    using Ptr = std::shared_ptr<PixTileblock>;

    // The sprite whose frames are the tiles; made on the first fill and reused.
    std::shared_ptr<PixSprite> tileSprite;

    PixTileblock() = default;
    // At (X, Y) with a transparent canvas of Width × Height of its own;
    // inactive, immovable and not moving.
    void init(int X = 0, int Y = 0, int Width = 0, int Height = 0);
    void destroy() override;

    // Cuts the tile graphic into tiles (a width of 0 is the graphic's height,
    // capped at its width; a height of 0 the tile width, capped at the
    // graphic's height) and fills the block with them. Nothing happens when
    // there is no graphic or the graphic cache cannot resolve it.
    Ptr loadTiles(const PixGraphicSource& tileGraphic, int tileWidth = 0, int tileHeight = 0,
                  int empties = 0);
    // Fills the block anew: it grows to the next whole number of tiles when
    // needed (never shrinks), then each place gets a random tile with the
    // chance frames / (frames + empties), else stays transparent.
    Ptr loadFrames(const std::shared_ptr<PixTileFrames>& tileFrames, int empties = 0);
    // Stamps that frame of the tiles at one tile place; nothing before a fill.
    void setTile(int x, int y, int index);
};
