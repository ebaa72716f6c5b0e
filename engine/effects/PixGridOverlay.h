// Grids of rectangular cells in two alternating colours: as a new sprite, drawn
// over a sprite's pixels, or as a bare bitmap. By default a checkerboard of two
// light greys (the chart editor's note grid). A class of statics.
#pragma once
#include <memory>

#include "PixColor.h"

class PixSprite;
namespace displaykit {
class BitmapData;
}

class PixGridOverlay {
public:
    PixGridOverlay() = delete;

    using SpritePtr = std::shared_ptr<PixSprite>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;

    // A width or height of -1 stands for the game's. Null when the area is
    // smaller than one cell either way (or a cell is smaller than a pixel).
    static SpritePtr create(int cellWidth, int cellHeight, int width = -1, int height = -1,
                            bool alternate = true, PixColor color1 = 0xFFE7E6E6,
                            PixColor color2 = 0xFFD9D5D5);
    // Composites the grid over the top-left width x height of the sprite's
    // pixels and returns the sprite; null, and the sprite untouched, as for create.
    static SpritePtr overlay(const SpritePtr& sprite, int cellWidth, int cellHeight, int width = -1,
                             int height = -1, bool alternate = true, PixColor color1 = 0x88E7E6E6,
                             PixColor color2 = 0x88D9D5D5);
    // With alternate every row starts with the other colour than the row above
    // (a checkerboard); without, every row starts with color1 (stripes). The
    // last column and row may be partial.
    static BitmapPtr createGrid(int cellWidth, int cellHeight, int width, int height, bool alternate,
                                PixColor color1, PixColor color2);
};
