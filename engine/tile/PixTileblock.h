// A fixed, solid rectangle with a private transparent canvas of its size: it
// does not update itself and never moves, so it serves as a wall in
// collisions. Covering the canvas with tiles from a tile sheet is to come.
#pragma once
#include "PixSprite.h"

class PixTileblock : public PixSprite {
    PIX_CLASS(PixTileblock)
public:
    // The sprite whose frames are the tiles; none until the first fill.
    std::shared_ptr<PixSprite> tileSprite;

    PixTileblock() = default;
    // At (X, Y) with a transparent canvas of Width × Height of its own;
    // inactive, immovable and not moving.
    void init(int X = 0, int Y = 0, int Width = 0, int Height = 0);
    void destroy() override;
};
