/*
 * Paints a round clock face from eleven rows of eleven characters, and registers the bitmap class
 * during static initialisation.
 */
#include "GraphicWatch.h"

#include "DebugIconPainter.h"

namespace {
const char* const WatchRows[] = {
    "...#####...", "..#.....#..", ".#...#...#.", "#....#....#", "#....#....#", "#....###..#",
    "#.........#", "#.........#", ".#.......#.", "..#.....#..", "...#####...",
};
}  // namespace

// The two size arguments are unnamed because they are ignored; only transparency and fill colour
// reach the base.
GraphicWatch::GraphicWatch(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, WatchRows);
}

const PixBitmapClass& GraphicWatch::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicWatch>("pix.system.debug.GraphicWatch");
    return cls;
}

static const bool registered_GraphicWatch =
    DebugIconPainter::registerIcon(GraphicWatch::resourceName, &GraphicWatch::bitmapClass);
