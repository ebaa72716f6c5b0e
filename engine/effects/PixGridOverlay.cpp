#include "PixGridOverlay.h"

#include "PixG.h"
#include "PixMake.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

namespace {
// The area as create and overlay take it; false when it holds no whole cell.
bool resolveArea(int cellWidth, int cellHeight, int& width, int& height) {
    if (width == -1) width = PixG::width;
    if (height == -1) height = PixG::height;
    // A cell below one pixel would never advance the grid's loops.
    if (cellWidth < 1 || cellHeight < 1) return false;
    return width >= cellWidth && height >= cellHeight;
}
}  // namespace

PixGridOverlay::SpritePtr PixGridOverlay::create(int cellWidth, int cellHeight, int width, int height,
                                                 bool alternate, PixColor color1, PixColor color2) {
    if (!resolveArea(cellWidth, cellHeight, width, height)) return nullptr;
    BitmapPtr grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
    auto sprite = make<PixSprite>(0, 0);
    sprite->set_pixels(grid);
    sprite->dirty = true;
    return sprite;
}

PixGridOverlay::SpritePtr PixGridOverlay::overlay(const SpritePtr& sprite, int cellWidth, int cellHeight,
                                                  int width, int height, bool alternate, PixColor color1,
                                                  PixColor color2) {
    if (!resolveArea(cellWidth, cellHeight, width, height)) return nullptr;
    BitmapPtr grid = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2);
    // A sprite without pixels has nothing to draw over.
    if (BitmapPtr pixels = sprite ? sprite->get_pixels() : nullptr)
        pixels->copyPixels(*grid, displaykit::Rectangle(0, 0, width, height), displaykit::Point(0, 0),
                           nullptr, nullptr, true);
    return sprite;
}

PixGridOverlay::BitmapPtr PixGridOverlay::createGrid(int cellWidth, int cellHeight, int width, int height,
                                                     bool alternate, PixColor color1, PixColor color2) {
    auto grid = std::make_shared<displaykit::BitmapData>(width, height, true);
    if (cellWidth < 1 || cellHeight < 1) return grid;
    const uint32_t c1 = color1, c2 = color2;
    uint32_t c = c1;  // the colour of the next cell
    uint32_t r = c1;  // the colour the current row started with
    // Wide enough that the step past the last row or column cannot wrap.
    for (int64_t y = 0; y <= height; y += cellHeight) {
        if (y > 0) {
            if (alternate && c == r)
                c = c == c1 ? c2 : c1;
            else if (!alternate && c != r)
                c = c == c2 ? c1 : c2;
        }
        for (int64_t x = 0; x <= width; x += cellWidth) {
            if (x == 0) r = c;
            grid->fillRect(displaykit::Rectangle(double(x), double(y), cellWidth, cellHeight), c);
            c = c == c1 ? c2 : c1;
        }
    }
    return grid;
}
