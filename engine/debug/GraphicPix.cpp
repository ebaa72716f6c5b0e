/*
 * Paints a framed emblem with a large letter P and registers it under its image name.
 */
#include "GraphicPix.h"

#include "DebugIconPainter.h"

namespace {
// This table is 12 x 12, so the frame lies on rows and columns 0 and 11 and the drawing keeps
// within 1 to 10.
const char* const PixRows[] = {
    "############", "#..........#", "#.#####....#", "#.#....#...#", "#.#....#...#", "#.#####....#",
    "#.#........#", "#.#..#.#.#.#", "#.#....#.#.#", "#.#..#..#..#", "#..........#", "############",
};
}  // namespace

GraphicPix::GraphicPix(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, PixRows);
}

const PixBitmapClass& GraphicPix::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicPix>("pix.system.debug.GraphicPix");
    return cls;
}

static const bool registered_GraphicPix =
    DebugIconPainter::registerIcon(GraphicPix::resourceName, &GraphicPix::bitmapClass);
